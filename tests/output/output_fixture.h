// Output tests on the scripted PC with the emulated screen: keys, speaker,
// text grid and the VGA planes, the settings block cleared, and drive C:
// mapped to a fresh folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/emulated/emulated_screen.h"
#include "platform/temp_folder.h"
#include "settings/settings.h"
#include "support/fake_pc.h"

namespace velka::testing {

class OutputTest : public FakePcTest {
 protected:
  void SetUp() override {
    FakePcTest::SetUp();
    ClearSettings();
    ASSERT_TRUE(screen_.Install(Pc()));
    ASSERT_FALSE(folder_.path().empty());
    Pc().dos.MapDrive('C', folder_.path());
    Pc().printer.SetTarget(folder_ / "LPT1.PRN");
  }
  void TearDown() override {
    screen_.Uninstall();
    ClearSettings();
    FakePcTest::TearDown();
  }
  // Straight from the planes, beside the register path the code uses.
  int Pixel(int x, int y) const { return screen_.Vga().Memory().PixelAt(x, y); }
  void Paint(int x, int y, int colour) { screen_.Vga().Memory().SetPixelAt(x, y, colour); }
  // Every pixel of the screen as one index per byte, rows top to bottom.
  std::string Picture() const {
    std::string all(640 * 480, '\0');
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) all[y * 640 + x] = static_cast<char>(Pixel(x, y));
    return all;
  }
  // "" when the pictures agree in rows first_row..last_row, else the first
  // pixel that differs.
  static std::string Difference(const std::string& a, const std::string& b, int first_row = 0, int last_row = 479) {
    for (int y = first_row; y <= last_row; ++y)
      for (int x = 0; x < 640; ++x)
        if (a[y * 640 + x] != b[y * 640 + x])
          return "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(a[y * 640 + x]) +
                 " then " + std::to_string(b[y * 640 + x]);
    return "";
  }
  // A picture with every colour in many places.
  void PaintPattern() {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) Paint(x, y, (x * 7 + y * 3 + (x * y) % 5) & 15);
  }

  EmulatedScreen screen_;
  test::TempFolder folder_;
};

}  // namespace velka::testing
