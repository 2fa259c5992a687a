/*
 * Checks the BMP and plane-file code, from its byte helpers up to the prompts that save and view
 * pictures. Expected bytes are worked out by hand, while round trips compare whole screens:
 * Picture() first, then a save, a cleared screen, a load and Difference(). File names are DOS
 * names on a drive mapped to a temporary folder, where the tests also read, damage or replace the
 * files directly. Answers to prompts are queued with Reply before the call that reads them.
 */
#include "output/image_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/output_fixture.h"
#include "platform/graphics.h"
#include "platform/platform.h"

namespace velka {
namespace {

using testing::OutputTest;

// Red is in the lowest byte, then green, then blue. The components used here stay within 0 to 63.
int32_t Packed(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// Appending one value at a time keeps zero bytes, which would end a string literal.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

uint32_t Le32(const std::string& s, size_t at) {
  // Each char goes through uint8_t first, since a signed char from 0x80 up would spread its sign
  // over the higher bytes. The top byte is widened to uint32_t so that its shift by 24 stays out
  // of an int's sign bit.
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 | static_cast<uint8_t>(s[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}
uint32_t Le16(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8;
}

TEST(BmpColourTable, EntriesAreBlueGreenRedTimesFourAndWhiteIsFull) {
  struct Case {
    int r, g, b;
    std::string entry;
  };
  // Components are multiplied by four, so 63 normally becomes 252 (0xFC). Only when all three are
  // 63 do they become 0xFF; with blue at 62 the entry falls back to 0xF8, 0xFC, 0xFC.
  const std::vector<Case> cases = {
      {63, 63, 63, Bytes({0xFF, 0xFF, 0xFF, 0x00})},
      {63, 63, 62, Bytes({0xF8, 0xFC, 0xFC, 0x00})},
      {10, 20, 30, Bytes({0x78, 0x50, 0x28, 0x00})},
      {0, 0, 0, Bytes({0, 0, 0, 0})},
      {63, 0, 0, Bytes({0x00, 0x00, 0xFC, 0x00})},
  };
  for (const Case& c : cases) {
    uint8_t entry[4];
    BmpColourEntry(Packed(c.r, c.g, c.b), entry);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(entry), 4), c.entry) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(BmpHeaderBytes, DescribeA640By480FourBitPictureWithThePalette) {
  // This test does not use the fixture, so it clears the global settings itself, here and again at
  // its end.
  ClearSettings();
  for (int i = 0; i < 16; ++i) Settings.Palette[i] = Packed(i, 2 * i, 3 * i);
  uint8_t raw[kBmpHeaderBytes];
  BmpHeader(raw);
  const std::string h(reinterpret_cast<char*>(raw), sizeof raw);
  EXPECT_EQ(h.substr(0, 2), "BM");
  // 118 header bytes + 640 x 480 / 2 pixel bytes. The 118 are 14 + 40 + 16 palette entries of 4
  // bytes.
  EXPECT_EQ(Le32(h, 2), 153718u);
  EXPECT_EQ(Le32(h, 6), 0u);
  EXPECT_EQ(Le32(h, 10), 118u);
  EXPECT_EQ(Le32(h, 14), 40u);
  EXPECT_EQ(Le32(h, 18), 640u);
  // A positive height means that the rows are stored from the bottom of the picture upward.
  EXPECT_EQ(Le32(h, 22), 480u);
  EXPECT_EQ(Le16(h, 26), 1u);
  EXPECT_EQ(Le16(h, 28), 4u);
  EXPECT_EQ(Le32(h, 30), 0u);
  EXPECT_EQ(Le32(h, 34), 153600u);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(h.substr(54 + 4 * i, 4), Bytes({12 * i, 8 * i, 4 * i, 0})) << "entry " << i;
  ClearSettings();
}

TEST(PictureNames, AnswersBecomeUpperCaseShortBaseNames) {
  // The name part is cut at its first dot and then to eight characters, while dots in the folder
  // part are left alone. An answer that ends in a colon or backslash has no name part and gives an
  // empty result.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"spec.xyz", "SPEC"},     {"spec", "SPEC"},         {"verylongname.bmp", "VERYLONG"},
      {"a.b.c", "A"},           {"pics\\one.x", "PICS\\ONE"}, {"..\\up", "..\\UP"},
      {"", ""},                 {"c:", ""},               {"dir\\", ""},
  };
  for (const auto& [answer, base] : cases) EXPECT_EQ(PictureBaseName(answer), base) << answer;
}

class ImageFiles : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    // The last saved name outlives a single test, so it is forgotten here; otherwise the prompt
    // text would depend on which tests ran before.
    ForgetLastSavedBmpName();
    // Set after the base SetUp, which clears the settings. Every component stays within 0 to 63:
    // index 15 is red 60, green 3, blue 15.
    for (int i = 0; i < 16; ++i) Settings.Palette[i] = Packed(4 * i, 63 - 4 * i, i);
  }
};

TEST_F(ImageFiles, TheBottomLeftPixelPairIsTheFirstPixelByte) {
  Paint(0, 479, 3);
  Paint(1, 479, 12);
  Paint(639, 0, 7);
  std::string error;
  ASSERT_EQ(WriteScreenBmp("PAIR.BMP", &error), 0) << error;
  const std::string file = folder_.Read("PAIR.BMP");
  ASSERT_EQ(file.size(), 153718u);
  // The left pixel is the high nibble: colours 3 and 12 make 0x3C. Byte 118 is the first after the
  // header.
  EXPECT_EQ(static_cast<uint8_t>(file[118]), 0x3C);
  EXPECT_EQ(static_cast<uint8_t>(file[119]), 0x00);
  EXPECT_EQ(static_cast<uint8_t>(file[153717]), 0x07);  // top row, last pair
  EXPECT_EQ(file.substr(54, 4), Bytes({0, 252, 0, 0}));  // index 0: red 0, green 63, blue 0
}

TEST_F(ImageFiles, TheSavePromptUpperCasesCutsAndRemembersTheName) {
  PaintPattern();
  const std::string before = Picture();
  Reply("spec.xyz");
  EXPECT_EQ(SaveScreenBmp(), "SPEC");
  EXPECT_TRUE(folder_.Has("SPEC.BMP"));
  // Text row 30 covers pixel rows 464 to 479, so the picture is compared above it and the message
  // row separately.
  EXPECT_EQ(Difference(Picture(), before, 0, 463), "") << "the prompt row's pixels come back";
  EXPECT_NE(Difference(Picture(), before, 464, 479), "") << "row 30 is cleared after the write";
  EXPECT_EQ(RowText(30), " Saved SPEC.BMP") << "and says what was saved";
  // Nothing has been saved yet, so the place of the name is empty and two spaces stand together.
  // The next prompt shows SPEC there.
  EXPECT_NE(Transcript().find(" Last Saved  FileName spec.xyz"), std::string::npos) << Transcript();
  // An empty answer saves nothing and leaves the remembered name as it was.
  Reply("");
  EXPECT_EQ(SaveScreenBmp(), "");
  EXPECT_NE(Transcript().find(" Last Saved SPEC FileName "), std::string::npos) << Transcript();
  EXPECT_EQ(LastSavedBmpName(), "SPEC");
  EXPECT_TRUE(KeysUsed());
}

TEST_F(ImageFiles, ASavedPictureShowsAgainPixelForPixel) {
  PaintPattern();
  const std::string before = Picture();
  std::string error;
  ASSERT_EQ(WriteScreenBmp("ROUND.BMP", &error), 0) << error;
  // Clearing the screen means that the pixels compared below can only come from the file. The
  // lower-case name must still find ROUND.BMP.
  Pc().graphics->Clear(0);
  ASSERT_EQ(ShowBmpFile("round.bmp", &error), 0) << error;
  EXPECT_EQ(Difference(Picture(), before), "");
}

TEST_F(ImageFiles, AFailedSaveSaysSoAndKeepsThePicture) {
  PaintPattern();
  const std::string before = Picture();
  // The folder in the answer does not exist, and a save must not create it.
  Reply("nofolder\\pic");
  EXPECT_EQ(SaveScreenBmp(), "");
  EXPECT_NE(RowText(30).find("cannot write"), std::string::npos) << RowText(30);
  EXPECT_FALSE(folder_.Has("nofolder"));
}

TEST_F(ImageFiles, BadPictureFilesDrawNothingAndSayWhy) {
  PaintPattern();
  std::string error;
  ASSERT_EQ(WriteScreenBmp("GOOD.BMP", &error), 0);
  const std::string good = folder_.Read("GOOD.BMP");
  std::string wide = good;
  // Byte 18 is the low byte of the width: 640 is 0x0280, and 0x81 in its place makes 0x0281. Byte
  // 28 below is the number of bits per pixel, 4 in a good file.
  wide[18] = static_cast<char>(0x81);  // width 641
  std::string deep = good;
  deep[28] = 8;
  folder_.Write("CUT.BMP", good.substr(0, 100000));
  folder_.Write("TEXT.BMP", "hello, this is not a picture at all");
  folder_.Write("WIDE.BMP", wide);
  folder_.Write("DEEP.BMP", deep);
  std::filesystem::create_directory(folder_ / "DIR.BMP");
  // Opening a FIFO to read would wait for a writer, and /dev/zero has no end, so both must be
  // refused without reading them as pictures.
  ASSERT_EQ(mkfifo((folder_ / "PIPE.BMP").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder_ / "ZEROS.BMP");
  const std::string before = Picture();
  struct Case {
    const char* name;
    int status;
    const char* says;
  };
  // Status -1 means that there is no such file, and -2 that it exists but cannot be used.
  for (const Case& c : std::vector<Case>{{"CUT.BMP", -2, "cut short"},
                                         {"TEXT.BMP", -2, "not a BMP"},
                                         {"WIDE.BMP", -2, "not a 640 x 480"},
                                         {"DEEP.BMP", -2, "not a 640 x 480"},
                                         {"DIR.BMP", -2, "cannot be read"},
                                         {"PIPE.BMP", -2, "cannot be read"},
                                         {"ZEROS.BMP", -2, "cannot be read"},
                                         {"NONE.BMP", -1, "not found"}}) {
    // Without this, the message of the previous case could satisfy the check of this one.
    error.clear();
    EXPECT_EQ(ShowBmpFile(c.name, &error), c.status) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(Difference(Picture(), before), "") << c.name;
  }
}

TEST_F(ImageFiles, ThePlaneFilesHoldTheirHeaderAndThePlanesRows) {
  PaintPattern();
  ASSERT_EQ(SavePlanes("SHOT", 0, 479, 15), 0);
  for (int p = 0; p < 4; ++p) {
    const std::string file = folder_.Read("SHOT.vg" + std::to_string(p + 1));
    // A plane is 480 rows of 80 bytes, which is 38400, after a 7-byte header. The header's last
    // two bytes, low byte first, are 0x9600, the same 38400.
    ASSERT_EQ(file.size(), 7u + 38400u) << p;
    EXPECT_EQ(file.substr(0, 7), Bytes({0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x96}));
    for (int offset : {0, 1, 1234, 38399})
      EXPECT_EQ(static_cast<uint8_t>(file[7 + offset]), screen_.Vga().Memory().PlaneByte(p, offset)) << p;
  }
  EXPECT_EQ(SavePlanes("", 0, 479, 15), 0);
  // Bit p of the mask selects plane p, whose file ends in p + 1: bits 2 and 8 are planes 1 and 3,
  // so only vg2 and vg4 are written.
  ASSERT_EQ(SavePlanes("TWO", 0, 479, 2 | 8), 0);
  EXPECT_FALSE(folder_.Has("TWO.vg1"));
  EXPECT_TRUE(folder_.Has("TWO.vg2"));
  EXPECT_FALSE(folder_.Has("TWO.vg3"));
  EXPECT_TRUE(folder_.Has("TWO.vg4"));
}

TEST_F(ImageFiles, PlanesLoadBackAndBadPlaneFilesLeaveTheScreen) {
  PaintPattern();
  const std::string before = Picture();
  ASSERT_EQ(SavePlanes("SHOT", 0, 479, 15), 0);
  Pc().graphics->Clear(0);
  // LoadPlanes gives 1 when the files are missing, 0 when they were loaded and -1 when a file is
  // there but unusable.
  EXPECT_EQ(LoadPlanes("NOTHING", 15), 1);
  EXPECT_EQ(LoadPlanes("shot", 15), 0);
  EXPECT_EQ(Difference(Picture(), before), "");

  const std::string plane3 = folder_.Read("SHOT.vg3");
  struct Case {
    std::string contents;
    const char* says;
  };
  // Only the third file is bad and the other three are whole, yet the picture must stay blank: no
  // plane may reach the screen before all the requested files have passed. The second case keeps
  // the full length, so only its first byte is at fault.
  for (const Case& c : std::vector<Case>{{plane3.substr(0, 1000), "not a whole plane file"},
                                         {"\xFE" + plane3.substr(1), "not a plane file"},
                                         {"", "not a plane file"}}) {
    folder_.Write("SHOT.vg3", c.contents);
    Pc().graphics->Clear(0);
    const std::string blank = Picture();
    EXPECT_EQ(LoadPlanes("SHOT", 15), -1);
    EXPECT_EQ(Difference(Picture(), blank, 0, 463), "") << "only the message row changes";
    EXPECT_NE(RowText(30).find(c.says), std::string::npos) << RowText(30);
  }
  // The name has to be free before a directory, and later a FIFO, can take it.
  std::filesystem::remove(folder_ / "SHOT.vg3");
  std::filesystem::create_directory(folder_ / "SHOT.vg3");
  EXPECT_EQ(LoadPlanes("SHOT", 15), -1);
  std::filesystem::remove(folder_ / "SHOT.vg3");
  ASSERT_EQ(mkfifo((folder_ / "SHOT.vg3").c_str(), 0600), 0);
  EXPECT_EQ(LoadPlanes("SHOT", 15), -1) << "a FIFO is not waited on";
  EXPECT_NE(RowText(30).find("SHOT.vg3 cannot be read"), std::string::npos) << RowText(30);
  // Bit 4 is left out of the mask, so the FIFO still standing at SHOT.vg3 does not matter.
  EXPECT_EQ(LoadPlanes("SHOT", 1 | 2 | 8), 0) << "plane 3's file is not asked for";
}

TEST_F(ImageFiles, ViewListsShowsAndPutsTheScreenBack) {
  PaintPattern();
  const std::string pattern = Picture();
  std::string error;
  ASSERT_EQ(WriteScreenBmp("FIRST.BMP", &error), 0);
  folder_.Write("SECOND.BMP", "x");
  Pc().graphics->Clear(0);
  Paint(5, 5, 9);
  const std::string current = Picture();

  // The star lists the pictures and the prompt asks again; the empty second answer then leaves.
  // SECOND.BMP is listed although its content is no picture.
  Reply("*");
  Reply("");
  EXPECT_EQ(ViewBmp(), "");
  EXPECT_NE(Transcript().find("FIRST.BMP     SECOND.BMP"), std::string::npos) << Transcript();
  EXPECT_EQ(Difference(Picture(), current), "") << "the empty answer loads the TMP planes back";
  for (const char* name : {"TMP.vg1", "TMP.vg2", "TMP.vg3", "TMP.vg4"}) EXPECT_TRUE(folder_.Has(name)) << name;

  // The extension typed is dropped, so first.txt opens FIRST.BMP. The base name is returned only
  // when the picture was shown.
  Reply("first.txt");
  EXPECT_EQ(ViewBmp(), "FIRST");
  EXPECT_EQ(Difference(Picture(), pattern), "");

  Reply("second");
  EXPECT_EQ(ViewBmp(), "");
  EXPECT_NE(RowText(30).find("SECOND.BMP is not a BMP picture"), std::string::npos) << RowText(30);
  EXPECT_TRUE(KeysUsed());
}

}  // namespace
}  // namespace velka
