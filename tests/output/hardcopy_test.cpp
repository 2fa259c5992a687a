/*
 * Prints known screens through the LaserJet, video printer and print-screen paths and compares the
 * bytes that reach the printer file. Pixels are painted straight into the VGA planes, a printing
 * function runs, and the file is read back from the temporary folder and examined at computed
 * offsets. Direct calls pass the levels and darkness themselves, while PrintHardcopy takes them
 * from a key queued beforehand with Press. What the user is told is checked in text row 30.
 */
#include "output/hardcopy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/colour_map.h"
#include "output/output_fixture.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

namespace velka {
namespace {

const std::string kEsc = "\x1b";
// Seven bytes long; with the 240 data bytes it announces, each raster row takes 247 bytes of the
// stream.
const std::string kRowStart = kEsc + "*b240W";
const std::string kLaserJetStart = kEsc + "E" + kEsc + "*t300R" + kEsc + "&a0H" + kEsc + "&a0V" + kEsc + "*r1A";
const std::string kLaserJetEnd = kEsc + "*rB" + kEsc + "E";
// 24 start bytes + 3200 rows of 247 + 6 end bytes. The 3200 rows are the 640 screen columns, five
// rows each, and 240 bytes are 1920 dots, four for each of the 480 screen rows.
constexpr size_t kLaserJetBytes = 790430;

class Hardcopy : public testing::OutputTest {
 protected:
  std::string Printed() { return folder_.Read("LPT1.PRN"); }
  // Raster row n (0-based, in the order sent) of a LaserJet stream.
  static std::string RasterRow(const std::string& stream, size_t n) {
    // substr throws when the offset lies past the end, so tests that reach far into the stream
    // assert its size first.
    return stream.substr(kLaserJetStart.size() + n * 247 + 7, 240);
  }
};

TEST_F(Hardcopy, ABlankScreenIsABlankLaserJetPage) {
  ASSERT_TRUE(PrintLaserJet(16, 0));
  const std::string stream = Printed();
  ASSERT_EQ(stream.size(), kLaserJetBytes);
  EXPECT_EQ(stream.substr(0, kLaserJetStart.size()), kLaserJetStart);
  EXPECT_EQ(stream.substr(stream.size() - kLaserJetEnd.size()), kLaserJetEnd);
  int rows = 0;
  for (size_t n = 0; n < 3200; ++n) {
    const size_t at = kLaserJetStart.size() + n * 247;
    // A row counts only if both its command and its data are right. Adding up the matches reports
    // one number instead of up to 3200 failures.
    rows += stream.substr(at, 7) == kRowStart && RasterRow(stream, n) == std::string(240, '\0');
  }
  EXPECT_EQ(rows, 3200);
}

TEST_F(Hardcopy, TheRightEdgeComesFirstAndTheTopRowLeadsEachRasterRow) {
  // The page is the screen turned on its side: column 639 makes raster rows 0 to 4, and two pixels
  // one above the other share a byte, the upper one in the high nibble. Colour 15 above colour 0
  // therefore gives 0xF0.
  Paint(639, 0, 15);
  Paint(639, 1, 0);
  Paint(0, 479, 15);  // the last cell of the last column sent
  ASSERT_TRUE(PrintLaserJet(12, 0));  // key "2"
  const std::string stream = Printed();
  ASSERT_EQ(stream.size(), kLaserJetBytes);
  for (size_t row = 0; row < 5; ++row) {
    EXPECT_EQ(static_cast<uint8_t>(RasterRow(stream, row)[0]), 0xF0) << row;
    EXPECT_EQ(RasterRow(stream, row).substr(1), std::string(239, '\0')) << row;
  }
  EXPECT_EQ(RasterRow(stream, 5), std::string(240, '\0')) << "column 638";
  // Screen row 479 is the low nibble of byte 239, the last of the raster row, hence 0x0F.
  EXPECT_EQ(static_cast<uint8_t>(RasterRow(stream, 3199)[239]), 0x0F);
}

TEST_F(Hardcopy, DarknessShiftsTheLevelsOfTheCells) {
  struct Case {
    int colour, levels, darkness;
    std::vector<int> rows;  // the pattern of each raster row
  };
  // The level is the colour plus the darkness: colour 9 at +1 is level 10, and colour 1 at -1 is
  // level 0, which leaves no dots.
  const std::vector<Case> cases = {
      {1, 12, -1, {0, 0, 0, 0, 0}},             // key "1": colour 1 prints white
      {15, 12, -1, {15, 15, 15, 15, 15}},       // key "1": colour 15 is level 14, black
      {15, 16, 0, {15, 15, 15, 15, 15}},        // key "0"
      {8, 16, 0, {0, 7, 15, 7, 0}},             // level 8 of 16
      {9, 12, 1, {3, 7, 15, 7, 2}},             // key "3": colour 9 is level 10 of 12
      {0, 12, 1, {0, 0, 0, 0, 0}},              // the background never prints
      {15, 16, 5, {15, 15, 15, 15, 15}},        // darkness limited to +3, level limited to 16
  };
  for (const Case& c : cases) {
    Pc().graphics->Clear(0);
    Paint(639, 0, c.colour);
    Paint(639, 1, c.colour);
    ASSERT_TRUE(PrintLaserJet(c.levels, c.darkness));
    const std::string stream = Printed();
    for (size_t row = 0; row < 5; ++row) {
      const int byte = static_cast<uint8_t>(RasterRow(stream, row)[0]);
      // Both pixels of the byte have the same colour, so its two nibbles are equal: pattern 7
      // gives 7 * 17 = 119, or 0x77.
      EXPECT_EQ(byte, c.rows[row] * 17) << "colour " << c.colour << " levels " << c.levels << " darkness "
                                        << c.darkness << " row " << row + 1;
    }
  }
}

TEST(VideoPrinterGrayMaps, TheFourKeysGiveTheirMaps) {
  struct Case {
    int levels, darkness;
    std::vector<int> grays;
  };
  // With 12 levels the darkness slides one ramp along by a colour: colour 5 gets gray 5, 7 or 8 at
  // -1, 0 and +1. Colour 0 stays at gray 0 in each map, and the top is capped at 15.
  const std::vector<Case> cases = {
      {16, 1, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15}},
      {12, -1, {0, 0, 0, 0, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15}},
      {12, 0, {0, 0, 0, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15}},
      {12, 1, {0, 0, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15, 15}},
      {16, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {16, 9, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15}},  // limited to +1
  };
  for (const Case& c : cases) {
    int gray[16];
    VideoPrinterGrays(c.levels, c.darkness, gray);
    EXPECT_EQ(std::vector<int>(gray, gray + 16), c.grays) << c.levels << " " << c.darkness;
  }
}

TEST_F(Hardcopy, TheVideoPrinterSendsEvenRowsThenOddRows) {
  Paint(0, 0, 14);
  Paint(1, 0, 15);
  Paint(2, 0, 1);
  Paint(638, 1, 1);
  Paint(639, 479, 7);
  ASSERT_TRUE(PrintP71U(16, 1));  // key "0"
  const std::string stream = Printed();
  // 5 header bytes, then 640 x 480 pixels at two to a byte, which is 153600.
  ASSERT_EQ(stream.size(), 153605u);
  // The length is passed because the header contains zero bytes, where a plain C string would end.
  EXPECT_EQ(stream.substr(0, 5), std::string("\x1b\x00\x01\xF0\x00", 5));
  EXPECT_EQ(static_cast<uint8_t>(stream[5]), 0xFF) << "colours 14 and 15 are both gray 15";
  EXPECT_EQ(static_cast<uint8_t>(stream[6]), 0x20) << "colour 1 is gray 2";
  // The 240 even rows of 320 bytes come first, so row 1 begins at 5 + 76800. Its byte 319 holds
  // pixels 638 and 639, the left one in the high nibble.
  EXPECT_EQ(static_cast<uint8_t>(stream[5 + 240 * 320 + 319]), 0x20) << "row 1 starts the second field";
  EXPECT_EQ(static_cast<uint8_t>(stream[153604]), 0x08) << "row 479 ends it";
}

TEST_F(Hardcopy, TheDarknessKeyChoosesOrEndsTheHardcopy) {
  PaintPattern();
  const std::string before = Picture();
  for (int key : {int{key::kEsc}, int{'x'}, int{'5'}, int{'9'}}) {
    Press(key);
    PrintHardcopy(kLaserJet);
    EXPECT_FALSE(folder_.Has("LPT1.PRN")) << key;
    EXPECT_EQ(Difference(Picture(), before), "") << key;
  }
  // One tone for each of the four calls above.
  EXPECT_EQ(Tones().size(), 4u);
  EXPECT_EQ(Tones()[0].first, 2000);
  EXPECT_NE(Transcript().find(" Darkness (0:16 grays   12 grays  1:light  2:normal  3:dark  ESC:quit) "),
            std::string::npos);

  // Key "3" on the LaserJet: 12 levels, darkness +1; colour 9 is level 10.
  Pc().graphics->Clear(0);
  Paint(639, 0, 9);
  Press('3');
  PrintHardcopy(kLaserJet);
  std::string stream = Printed();
  ASSERT_EQ(stream.size(), kLaserJetBytes);
  EXPECT_EQ(static_cast<uint8_t>(RasterRow(stream, 0)[0]), 0x30);
  EXPECT_EQ(RowText(30), " Printed to " + folder_ / "LPT1.PRN");

  Press('1');
  PrintHardcopy(kVideoPrinter);
  stream = Printed();
  // This is the size of one video printer page alone, so the print replaced the LaserJet page in
  // the file instead of being added to it.
  ASSERT_EQ(stream.size(), 153605u);
  EXPECT_EQ(static_cast<uint8_t>(stream[5 + 319]), 0x0A) << "key 1: colour 9 is gray 10";

  PrintHardcopy(kNoPrinter);
  EXPECT_TRUE(KeysUsed());
}

TEST_F(Hardcopy, ThePrintScreenServiceSendsTheTextAndAFormFeed) {
  ApplyColourMap(3);
  // The palette in force is copied before the service runs, because Settings is global and must be
  // found unchanged afterwards.
  int32_t palette[16];
  std::copy(Settings.Palette, Settings.Palette + 16, palette);
  Pc().text.PrintAt(1, 1, "FIRST ROW", 15);
  Pc().text.PrintAt(3, 5, "third", 15);
  PrintHardcopy(kPrintScreen);
  // Leading blanks are sent and trailing ones are not: text at column 5 follows four spaces, and
  // an empty row is a bare line end. All 30 rows go out before the form feed.
  std::string expected = "FIRST ROW\r\n\r\n    third\r\n";
  for (int r = 4; r <= 30; ++r) expected += "\r\n";
  expected += "\f\r\n";
  EXPECT_EQ(Printed(), expected);
  EXPECT_EQ(RowText(30), " Printed to " + folder_ / "LPT1.PRN");
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Settings.Palette[i], palette[i]) << "the palette comes back, " << i;
}

TEST_F(Hardcopy, APrinterFileThatCannotBeWrittenIsSaidOnOneLine) {
  // The target's folder does not exist, so the printer file cannot be created.
  Pc().printer.SetTarget(folder_ / "missing/LPT1.PRN");
  EXPECT_FALSE(PrintLaserJet(16, 0));
  EXPECT_NE(RowText(30).find("cannot open printer file"), std::string::npos) << RowText(30);
  Press('2');
  PrintHardcopy(kVideoPrinter);  // and the next one is tried again
  EXPECT_NE(RowText(30).find("cannot open printer file"), std::string::npos) << RowText(30);
}

}  // namespace
}  // namespace velka
