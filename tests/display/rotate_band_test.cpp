// The smart-pause rotation of the wrapped band.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/frame_schedule.h"
#include "display/layout.h"
#include "display/layout_fixture.h"
#include "settings/settings.h"

namespace velka {
namespace {

class RotateBandTest : public test::LayoutTest {
 protected:
  // Column x of rows 0..479 in a colour of its own (1..15), row by row shifted
  // so that rows differ too.
  void PaintColumns() {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) screen.Vga().Memory().SetPixelAt(x, y, Colour(x, y));
  }
  static int Colour(int x, int y) { return (x + y / 50) % 15 + 1; }
};

TEST_F(RotateBandTest, OldestColumnsMoveToTheLeftEdge) {
  SetUpLayout();
  const int base = 400, top = 176, c = 200;
  PaintColumns();
  ColumnX = c;
  RotateBand(base, top, c, 639, 0);
  for (int y = top; y <= base; ++y) {
    for (int x = 0; x < 640 - c; ++x) ASSERT_EQ(PixelInPlanes(x, y), Colour(x + c, y)) << x << "," << y;
    for (int x = 640 - c; x < 640; ++x) ASSERT_EQ(PixelInPlanes(x, y), Colour(x - (640 - c), y)) << x << "," << y;
  }
  for (int x = 0; x < 640; ++x) {
    EXPECT_EQ(PixelInPlanes(x, top - 1), Colour(x, top - 1));
    EXPECT_EQ(PixelInPlanes(x, base + 1), Colour(x, base + 1));
  }
  EXPECT_EQ(ColumnX, 0);
}

TEST_F(RotateBandTest, NarrowBandRotatesInsideItsEdgesAndErasesTheMarker) {
  Settings.XORG = 96;
  Settings.XSIZE = 512;
  Settings.BACKC = 4;
  SetUpLayout();
  const int base = 400, top = 176, l = 96, r = 607, c = 300;
  PaintColumns();
  RotateBand(base, top, c, r, 0);
  const int newest = r - c + 1;  // columns c..r now start at l
  for (int y = top; y <= base; y += 5) {
    for (int x = 0; x < l - 1; ++x) ASSERT_EQ(PixelInPlanes(x, y), Colour(x, y));
    ASSERT_EQ(PixelInPlanes(l - 1, y), 4);  // the line left of the band in BACKC
    for (int x = l; x < l + newest; ++x) ASSERT_EQ(PixelInPlanes(x, y), Colour(x - l + c, y)) << x;
    for (int x = l + newest; x <= r; ++x) ASSERT_EQ(PixelInPlanes(x, y), Colour(x - newest, y)) << x;
    for (int x = r + 1; x < 640; ++x) ASSERT_EQ(PixelInPlanes(x, y), Colour(x, y));
  }
  for (int y = base + 10; y <= base + 16; ++y) EXPECT_EQ(PixelInPlanes(c, y), 4);
  for (int y = base + 12; y <= base + 14; ++y) EXPECT_EQ(PixelInPlanes(c + 1, y), 4);
  EXPECT_EQ(PixelInPlanes(c + 1, base + 11), Colour(c + 1, base + 11));
  EXPECT_EQ(ColumnX, l);
}

TEST_F(RotateBandTest, ErasesTheMarkerWhereItStands) {
  SetUpLayout();
  const std::vector<int16_t> block = Tone(64, 512, 3 * 512);  // three columns per block
  Feed(block, 5);  // the current column is 15, the marker stands at 12
  ASSERT_EQ(ColumnX, 15);
  ASSERT_EQ(PixelInPlanes(12, 410), 15);
  RotateBand(400, 176, ColumnX, 639, 0);
  for (int x = 0; x < 640; ++x)
    for (int y = 410; y <= 416; ++y) ASSERT_NE(PixelInPlanes(x, y), 15) << x << "," << y;
  // The next marker is drawn at the left edge's next multiple of four.
  Feed(block, 4);
  ASSERT_EQ(ColumnX, 12);
  EXPECT_EQ(PixelInPlanes(12, 410), 15);
}

TEST_F(RotateBandTest, NothingAtTheLeftEdgeOrWhileScrolling) {
  SetUpLayout();
  PaintColumns();
  ColumnX = 0;
  RotateBand(400, 176, 0, 639, 0);
  ColumnX = 250;
  RotateBand(400, 176, 250, 639, 16);
  for (int y = 0; y < 480; y += 3)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(PixelInPlanes(x, y), Colour(x, y)) << x << "," << y;
  EXPECT_EQ(ColumnX, 250);
}

TEST_F(RotateBandTest, SmallBandInOneSlice) {
  // The envelope band below the picture: rows centre - 20 .. centre + 20,
  // clear of the wrap marker under the base row.
  Settings.YBase = 388;
  SetUpLayout();
  PaintColumns();
  RotateBand(445, 405, 10, 639, 0);
  for (int y = 405; y <= 445; ++y)
    for (int x = 0; x < 630; ++x) ASSERT_EQ(PixelInPlanes(x, y), Colour(x + 10, y));
  EXPECT_EQ(PixelInPlanes(0, 404), Colour(0, 404));
  EXPECT_EQ(PixelInPlanes(0, 446), Colour(0, 446));
}

}  // namespace
}  // namespace velka
