// Grid dots and marks raise a pixel's colour only: a dot never covers a
// level higher than its own colour.
#include <gtest/gtest.h>

#include "analysis/frame_schedule.h"
#include "display/layout.h"
#include "display/overlays.h"
#include "display/screen_fixture.h"
#include "display/video.h"

namespace velka {
namespace {

class GridMarks : public test::ScreenTest {
 protected:
  void SetUp() override {
    test::ScreenTest::SetUp();
    Settings.YSIZE = 224;
    Settings.GRIDX = 8;
    Settings.GRIDY = 32;
    Settings.GRIDC = 5;
    Layout = LayoutGeometry{};
    Layout.base_row = 400;
    Layout.column_height = 224;
  }
  void TearDown() override {
    Layout = LayoutGeometry{};
    ColumnX = 0;
    test::ScreenTest::TearDown();
  }
  // Column x of the band, all of it in one level.
  void FillColumn(int x, int level) {
    for (int y = Layout.base_row - 223; y <= Layout.base_row; ++y) PutPixel(x, y, level);
  }
};

TEST_F(GridMarks, AGridDotSetsItsColourOnlyOverALowerLevel) {
  struct Case {
    int level, expected;
  } cases[] = {{9, 9}, {2, 5}, {5, 5}, {0, 5}, {15, 15}};
  Settings.GRID = 1;
  for (const Case& c : cases) {
    FillColumn(15, c.level);
    ColumnX = 16;  // a multiple of GRIDX: the dots go into column 15
    DrawGridAndMarks();
    for (int r = 32; r <= 224; r += 32) EXPECT_EQ(ReadPixel(15, 400 - r + 1), c.expected) << "level " << c.level;
    // Between the grid rows nothing changes.
    EXPECT_EQ(ReadPixel(15, 400 - 16 + 1), c.level);
    EXPECT_EQ(ReadPixel(15, 400), c.level);
  }
}

TEST_F(GridMarks, NoGridOffTheStepOrWhenSwitchedOff) {
  FillColumn(16, 2);
  FillColumn(15, 2);
  Settings.GRID = 1;
  ColumnX = 17;  // not a multiple of 8
  DrawGridAndMarks();
  EXPECT_EQ(ReadPixel(16, 400 - 31), 2);
  Settings.GRID = 0;
  ColumnX = 16;
  DrawGridAndMarks();
  EXPECT_EQ(ReadPixel(15, 400 - 31), 2);
}

TEST_F(GridMarks, MarksAreRaisedToTheMarkColourAndZeroMeansSeven) {
  Settings.MARK = 1;
  Settings.MARK1 = 10;
  Settings.MARK2 = 50;
  Settings.MARK3 = 100;
  Settings.MARK4 = 200;
  Settings.MARKC = 0;
  EXPECT_EQ(MarkColour(), 7);
  FillColumn(20, 2);
  ColumnX = 21;  // marks go into every column, not only on the grid step
  DrawGridAndMarks();
  for (int height : {10, 50, 100, 200}) EXPECT_EQ(ReadPixel(20, 400 - height + 1), 7) << height;
  EXPECT_EQ(ReadPixel(20, 400 - 11 + 1), 2);
  // Over a higher level the mark leaves the pixel alone.
  FillColumn(20, 9);
  DrawGridAndMarks();
  EXPECT_EQ(ReadPixel(20, 400 - 10 + 1), 9);
  Settings.MARKC = 12;
  EXPECT_EQ(MarkColour(), 12);
  DrawGridAndMarks();
  EXPECT_EQ(ReadPixel(20, 400 - 10 + 1), 12);
}

TEST_F(GridMarks, TheStripGridStaysInsideTheStripJustDrawn) {
  Settings.GRID = 1;
  Settings.GRIDY = 25;
  Layout.base_row = 200;
  Layout.column_height = 100;
  for (int y = 101; y <= 199; ++y) PutPixel(24, y, 1);
  ColumnX = 24;
  DrawStripGrid();
  // Pixel j of a strip column is at base - j, j = 1..99: dots at j = 25, 50, 75.
  for (int j : {25, 50, 75}) EXPECT_EQ(ReadPixel(24, 200 - j), 5) << j;
  EXPECT_EQ(ReadPixel(24, 200 - 100), 0);  // the row above the strip is left alone
  EXPECT_EQ(ReadPixel(24, 200 - 24), 1);
}

}  // namespace
}  // namespace velka
