// The scales beside the strip and vertical layouts.
#include <gtest/gtest.h>

#include "display/layout.h"
#include "display/overlays.h"
#include "display/screen_fixture.h"

namespace velka {
namespace {

class LayoutAxes : public test::ScreenTest {
 protected:
  void TearDown() override {
    Layout = LayoutGeometry{};
    test::ScreenTest::TearDown();
  }
};

TEST_F(LayoutAxes, StripScalesStandAtTheLeftEndOfTheStripsOnThePage) {
  Pc().graphics->Clear(0);
  Settings.StripMode = 2;
  Layout.left_edge = 15;
  Layout.base_row = 200;  // the second strip is being drawn
  DrawStripAxes();
  for (int base : {100, 200}) {
    for (int x = 5; x <= 11; ++x) EXPECT_EQ(PixelInPlanes(x, base - 1), 15) << base;
    for (int y = base - 1; y >= base - 99; y -= 10)
      for (int x = 8; x <= 11; ++x) EXPECT_EQ(PixelInPlanes(x, y), 15) << y;
    EXPECT_EQ(PixelInPlanes(8, base - 6), 0);
    EXPECT_EQ(PixelInPlanes(5, base - 11), 0);
  }
  EXPECT_EQ(PixelInPlanes(11, 299), 0);  // the third strip has not started
  EXPECT_EQ(PixelInPlanes(12, 99), 0);
  // The full-width strip has no scale.
  Pc().graphics->Clear(0);
  Settings.StripMode = 1;
  DrawStripAxes();
  EXPECT_EQ(PixelInPlanes(11, 99), 0);
}

TEST_F(LayoutAxes, TheVerticalTimeScaleIsUnderTheRegionAndItsMoveStep) {
  Pc().graphics->Clear(0);
  Layout.left_edge = 40;
  Layout.top_row = 100;
  Layout.base_row = 300;
  Layout.scroll_step = 16;
  Layout.lines = 120;
  DrawVerticalAxes();
  // The line at 300 + 16 + 10 from x 40 to 40 + 120; ticks at 40, 60, ...
  // 160 down to 300 + 16 + 16.
  for (int x = 40; x <= 160; ++x) EXPECT_EQ(PixelInPlanes(x, 326), 15) << x;
  EXPECT_EQ(PixelInPlanes(39, 326), 0);
  EXPECT_EQ(PixelInPlanes(161, 326), 0);
  for (int x = 40; x <= 160; x += 20) {
    for (int y = 326; y <= 332; ++y) EXPECT_EQ(PixelInPlanes(x, y), 15) << x << "," << y;
    EXPECT_EQ(PixelInPlanes(x, 333), 0) << x;
    EXPECT_EQ(PixelInPlanes(x, 325), 0) << x;
  }
  EXPECT_EQ(PixelInPlanes(50, 330), 0);
  // Nothing beside or inside the region.
  for (int y = 100; y <= 316; ++y) EXPECT_EQ(PixelInPlanes(38, y), 0) << y;
}

}  // namespace
}  // namespace velka
