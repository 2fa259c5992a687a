// The dot grid and the marks, added after each block's columns. A dot or a
// mark only ever raises a pixel's colour index: it never covers a level
// higher than its own colour.
#include "display/layout.h"
#include "display/overlays.h"
#include "display/video.h"
#include "analysis/frame_schedule.h"
#include "settings/settings.h"

namespace velka {

namespace {

constexpr int kDefaultGridStep = 8;
constexpr int kDefaultGridRows = 32;
constexpr int kDefaultMarkColour = 7;

void Raise(int x, int y, int colour) {
  const int present = ReadPixel(x, y);
  if (present >= 0 && colour > present) PutPixel(x, y, colour);
}

// Grid dots in column `x` of a band whose bottom row is `base`, every GRIDY
// rows up to `height`, when `column` is a multiple of GRIDX.
void GridColumn(int column, int x, int base, int height) {
  const SettingsBlock& s = Settings;
  const int step = s.GRIDX >= 1 ? s.GRIDX : kDefaultGridStep;
  const int rows = s.GRIDY >= 1 ? s.GRIDY : kDefaultGridRows;
  if (column % step != 0) return;
  for (int r = rows; r <= height; r += rows) Raise(x, base - r + 1, s.GRIDC);
}

}  // namespace

int MarkColour() { return Settings.MARKC < 1 ? kDefaultMarkColour : Settings.MARKC; }

void DrawGridAndMarks() {
  const SettingsBlock& s = Settings;
  const int x = ColumnX;
  const int base = Layout.base_row;
  if (s.GRID == 1) GridColumn(x, x - 1, base, s.YSIZE);
  if (s.MARK == 1) {
    const int colour = MarkColour();
    for (int height : {s.MARK1, s.MARK2, s.MARK3, s.MARK4}) Raise(x - 1, base - height + 1, colour);
  }
}

void DrawStripGrid() {
  if (Settings.GRID != 1) return;
  // The strip routine calls this before the column advances: the column just
  // drawn is the current one, its pixels from base - 1 upward.
  GridColumn(ColumnX, ColumnX, Layout.base_row - 1, Layout.column_height - 1);
}

}  // namespace velka
