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

TEST_F(LayoutAxes, TheVerticalRegionHasATimeLineWithTicksEveryTwentyRows) {
  Pc().graphics->Clear(0);
  Layout.left_edge = 16;
  Layout.top_row = 16;
  Layout.base_row = 336;
  DrawVerticalAxes();
  for (int y = 16; y <= 336; ++y) EXPECT_EQ(PixelInPlanes(14, y), 15) << y;
  for (int y = 336; y >= 16; y -= 20)
    for (int x = 8; x <= 14; ++x) EXPECT_EQ(PixelInPlanes(x, y), 15) << y;
  EXPECT_EQ(PixelInPlanes(8, 326), 0);
  EXPECT_EQ(PixelInPlanes(14, 337), 0);
  EXPECT_EQ(PixelInPlanes(16, 200), 0);
}

}  // namespace
}  // namespace velka
