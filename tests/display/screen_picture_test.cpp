// Text, lines and a spectrogram column drawn on the emulated screen, saved as
// a PNG and compared pixel for pixel with a picture the test builds itself.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/colour_map.h"
#include "display/screen_fixture.h"
#include "display/video.h"
#include "platform/headless/screenshot.h"
#include "platform/unifont_reference.h"

namespace velka {
namespace {

using ScreenPicture = test::ScreenTest;

// The expected picture: colour indexes, drawn by plain rules.
struct IndexPicture {
  std::vector<int> index = std::vector<int>(640 * 480, 0);
  void Set(int x, int y, int c) {
    if (x >= 0 && x < 640 && y >= 0 && y < 480) index[y * 640 + x] = c;
  }
  void Glyph(int x, int y, char32_t code, int colour) {
    uint8_t rows[16];
    ASSERT_TRUE(test::UnifontGlyph(code, rows));
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c)
        if ((rows[r] >> (7 - c)) & 1) Set(x + c, y + r, colour);
  }
};

TEST_F(ScreenPicture, ScreenshotMatchesAnIndependentlyBuiltPicture) {
  // A palette of sixteen distinct colours, 6-bit components.
  int palette[16][3];
  for (int i = 0; i < 16; ++i) {
    palette[i][0] = (i * 4) % 64;
    palette[i][1] = 63 - i * 3;
    palette[i][2] = (i * 11) % 64;
    SetPaletteEntry(i, palette[i][0], palette[i][1], palette[i][2]);
  }
  Graphics& g = *Pc().graphics;
  IndexPicture expected;

  g.Clear(0);
  g.FillBox(0, 96, 639, 447, 4);
  for (int y = 96; y <= 447; ++y)
    for (int x = 0; x < 640; ++x) expected.Set(x, y, 4);

  g.Line(0, 448, 639, 448, 15);  // the white line under the band
  for (int x = 0; x < 640; ++x) expected.Set(x, 448, 15);
  g.Line(32, 449, 32, 456, 15);  // a time tick
  for (int y = 449; y <= 456; ++y) expected.Set(32, y, 15);
  g.Line(500, 100, 560, 160, 13);  // 45 degrees
  for (int i = 0; i <= 60; ++i) expected.Set(500 + i, 100 + i, 13);
  g.Box(600, 420, 700, 500, 6);  // mostly off screen: the top and left sides show
  for (int x = 600; x < 640; ++x) expected.Set(x, 420, 6);
  for (int y = 420; y < 480; ++y) expected.Set(600, y, 6);

  // Text in a cell with its background, and a caption in the graphics font.
  const std::string cell_text = "Hz";
  for (size_t i = 0; i < cell_text.size(); ++i) {
    g.DrawCell(2, 3 + static_cast<int>(i), static_cast<uint8_t>(cell_text[i]), 11, 1);
    const int x0 = (2 + static_cast<int>(i)) * 8;
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c) expected.Set(x0 + c, 16 + r, 1);
    expected.Glyph(x0, 16, static_cast<char32_t>(cell_text[i]), 11);
  }
  g.DrawText(40, 300, "ms", 12);
  expected.Glyph(40, 300, U'm', 12);
  expected.Glyph(48, 300, U's', 12);
  g.DrawCell(30, 80, 0xFB, 14, 0);  // the check mark in the last cell
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 8; ++c) expected.Set(632 + c, 464 + r, 0);
  expected.Glyph(632, 464, 0x221A, 14);

  // A spectrogram column through the register path, levels 0..15 twice.
  int16_t levels[33];
  for (int i = 1; i <= 32; ++i) levels[i] = static_cast<int16_t>((i - 1) % 16);
  DrawColumn(203, 400, levels, 32);
  for (int i = 1; i <= 32; ++i) expected.Set(203, 400 - (i - 1), (i - 1) % 16);

  const std::string path = testing::TempDir() + "/velka_screen_picture.png";
  std::string error;
  ASSERT_TRUE(SaveScreenshot(path, &error)) << error;  // the screen installed in Pc()
  RgbPicture picture;
  ASSERT_TRUE(ReadPng(path, &picture, &error)) << error;
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  int wrong = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const int* c = palette[expected.index[y * 640 + x]];
      for (int k = 0; k < 3; ++k) {
        const int want = static_cast<int>(std::lround(c[k] * 255.0 / 63.0));
        const int got = picture.rgb[(y * 640 + x) * 3 + k];
        if (got != want && ++wrong <= 10) ADD_FAILURE() << "pixel " << x << "," << y << " component " << k << ": " << got << " != " << want;
      }
    }
  EXPECT_EQ(wrong, 0);
  std::remove(path.c_str());
}

TEST(Screenshot, NoScreenInstalledGivesAMessage) {
  Graphics* installed = Pc().graphics;
  Pc().graphics = nullptr;
  std::string error;
  EXPECT_FALSE(SaveScreenshot(testing::TempDir() + "/none.png", &error));
  EXPECT_FALSE(error.empty());
  Pc().graphics = installed;
}

TEST(Screenshot, UnwritablePathGivesAMessage) {
  EmulatedVga vga;
  vga.SetMode();
  std::string error;
  EXPECT_FALSE(SaveScreenshot(vga, "/nonexistent-folder/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace velka
