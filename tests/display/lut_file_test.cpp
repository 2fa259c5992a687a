#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "display/colour_map.h"
#include "display/screen_fixture.h"
#include "platform/platform.h"
#include "platform/temp_folder.h"

namespace velka {
namespace {

class LutFile : public test::ScreenTest {
 protected:
  void SetUp() override {
    test::ScreenTest::SetUp();
    ASSERT_FALSE(folder.path().empty());
    Pc().dos.Reset();
    Pc().dos.MapDrive('C', folder.path());
    ApplyColourMap(1);  // grey ramp: index d is grey 4d, 0 black, 15 white
  }
  void TearDown() override {
    Pc().dos.Reset();
    test::ScreenTest::TearDown();
  }
  // Palette copy and adapter register of one index.
  int32_t Copy(int index) const { return Settings.Palette[index]; }
  int32_t Register(int index) const {
    const DacColour& c = screen.Vga().Dac().Colour(index);
    return c.red + 256 * c.green + 65536 * c.blue;
  }
  static int32_t Grey(int g) { return g + 256 * g + 65536 * g; }
  test::TempFolder folder;
};

TEST_F(LutFile, MissingFileChangesNothing) {
  EXPECT_FALSE(LoadLutFile("C:\\NOMAP.lut"));
  for (int i = 1; i < 15; ++i) {
    EXPECT_EQ(Copy(i), Grey(4 * i));
    EXPECT_EQ(Register(i), Grey(4 * i));
  }
}

TEST_F(LutFile, SixteenNumbersByCommasAndLineEnds) {
  std::string text;
  for (int k = 0; k < 16; ++k) text += std::to_string(k + 256 * (63 - k) + 65536 * (2 * k)) + (k % 3 == 0 ? "\r\n" : ",");
  folder.Write("MYMAP.LUT", text);
  EXPECT_TRUE(LoadLutFile("C:\\mymap.lut"));
  for (int k = 0; k < 16; ++k) {
    const int32_t packed = k + 256 * (63 - k) + 65536 * (2 * k);
    EXPECT_EQ(Copy(k), packed) << k;
    EXPECT_EQ(Register(k), packed) << k;
  }
}

TEST_F(LutFile, ShortFileKeepsTheColoursNotRead) {
  folder.Write("SHORT.lut", " 63 , 16128\n4128768\n");  // red, green, blue
  EXPECT_TRUE(LoadLutFile("SHORT.lut"));
  EXPECT_EQ(Copy(0), 63);
  EXPECT_EQ(Copy(1), 63 * 256);
  EXPECT_EQ(Copy(2), 63 * 65536);
  for (int i = 3; i < 15; ++i) EXPECT_EQ(Copy(i), Grey(4 * i)) << i;
  EXPECT_EQ(Copy(15), Grey(63));
}

TEST_F(LutFile, ValuesAreNotLimitedButTheAdapterKeepsSixBits) {
  folder.Write("WIDE.lut", "100,1.5,2.5\r\n");
  EXPECT_TRUE(LoadLutFile("WIDE.lut"));
  EXPECT_EQ(Copy(0), 100);
  EXPECT_EQ(Register(0), 100 & 63);
  EXPECT_EQ(Copy(1), 2);  // halves round to even
  EXPECT_EQ(Copy(2), 2);
}

TEST_F(LutFile, TextThatIsNotANumberEndsTheTable) {
  folder.Write("BAD.lut", "1,2,blue,4\r\n");
  EXPECT_TRUE(LoadLutFile("BAD.lut"));
  EXPECT_EQ(Copy(0), 1);
  EXPECT_EQ(Copy(1), 2);
  EXPECT_EQ(Copy(2), Grey(8));
  EXPECT_EQ(Copy(3), Grey(12));
}

TEST_F(LutFile, NumbersAreSeparatedAsNumericInputSeparatesThem) {
  struct Case {
    std::string text;
    std::vector<int32_t> read;  // entries 0.. read; the others keep map 1
  };
  const Case cases[] = {
      {"0 16128 4128768\r\n", {0, 16128, 4128768}},  // blanks end a number
      {"1 ,2\t3\r\n\r\n  4\n", {1, 2, 3, 4}},
      {"5,,6", {5, 0, 6}},      // an empty item between commas is 0
      {"7,\r\n8,", {7, 8}},    // a comma before the line end only separates
      {"9\x1A" "10", {9}},      // Ctrl-Z ends the text
      {std::string("11\0" "12", 5), {11}},  // so does a NUL byte
      {"13,x14,15", {13}},      // and a byte that cannot start a number
      {"-1,+2,.5E1", {-1, 2, 5}},
  };
  for (const Case& c : cases) {
    ApplyColourMap(1);
    folder.Write("SEP.LUT", c.text);
    EXPECT_TRUE(LoadLutFile("SEP.LUT"));
    for (int i = 0; i < 16; ++i) {
      const int32_t want = i < static_cast<int>(c.read.size()) ? c.read[i]
                           : i == 15                          ? Grey(63)
                           : i == 0                           ? Grey(0)
                                                              : Grey(4 * i);
      EXPECT_EQ(Copy(i), want) << "file \"" << c.text << "\" index " << i;
    }
  }
}

}  // namespace
}  // namespace velka

namespace velka {
namespace {

class LutFileRefusals : public LutFile {};

// A name that is not a regular file is not read: the palette stays and the
// message names what it is; a missing file says nothing.
TEST_F(LutFileRefusals, NotAFileChangesNothingAndSaysWhy) {
  std::filesystem::create_directory(folder / "DIR.lut");
  std::filesystem::create_symlink("/dev/zero", folder / "ZERO.lut");
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"DIR.lut", "DIR.lut is a folder, not a file: not read"},
      {"ZERO.lut", "ZERO.lut is a device, not a file: not read"},
      {"NONE.lut", ""},
  };
  for (const Case& c : cases) {
    std::string message = "left over";
    EXPECT_FALSE(LoadLutFile(c.name, &message)) << c.name;
    EXPECT_EQ(message, c.message);
    for (int i = 1; i < 15; ++i) EXPECT_EQ(Copy(i), Grey(4 * i)) << c.name;
  }
}

}  // namespace
}  // namespace velka
