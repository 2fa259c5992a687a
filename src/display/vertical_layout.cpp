// The vertical layout: one row of pixels per frame, frequency to the right,
// time downward; after every VERTI rows the region moves up by VERTI rows so
// that the newest rows stay at its bottom.
#include <algorithm>

#include "analysis/frame_schedule.h"
#include "analysis/levels.h"
#include "analysis/spectrum.h"
#include "display/layout.h"
#include "display/layout_parts.h"
#include "display/video.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

constexpr int kDefaultOrigin = 16, kDefaultTop = 16, kDefaultBase = 336;
constexpr int kStartColumn = 8;
constexpr int kMaxStep = 16;

int16_t RowLevels[kScreenWidth + 1];  // levels of pixel 1..L of the row

int VerticalLines(int fft, int height) { return fft == 1024 ? 2 * height : fft == 512 ? height : height / 2; }

// Moves rows top + VERTI .. base - 1 + VERTI to top .. base - 1: the oldest
// VERTI rows leave at the top, the bottom VERTI rows are free for the next.
void MoveRegionUp() {
  const LayoutGeometry& g = Layout;
  const int step = g.scroll_step;
  MoveBytes(g.top_row * kScreenBytesPerRow, (g.base_row - g.top_row - step) * kScreenBytesPerRow,
            step * kScreenBytesPerRow);
}

class VerticalRows final : public ColumnSink {
 public:
  void DrawColumn(int, const int16_t*, int) override {
    LayoutGeometry& g = Layout;
    const int y = g.base_row + g.vertical_row - g.scroll_step;
    for (int b = 1; b <= g.lines; ++b) RowLevels[b] = LevelOf(SpectrumLine[b]);
    PutPixelRow(g.left_edge + 1, y, RowLevels, g.lines);
    const int peak = CapturedPeak().peak;
    if (peak >= 1 && peak <= g.lines) PutPixel(g.left_edge + peak, y, 15);
    if (++g.vertical_row >= g.scroll_step) {
      g.vertical_row = 0;
      MoveRegionUp();
    }
  }
};

VerticalRows vertical_rows;

}  // namespace

// The region is bounded to the screen: the step is 1..16 rows, the base row
// at most 480 - step (the move reads step rows below the region), the top
// row at least 0 and step rows above the base, and the rows' last pixel
// (X origin + L) in column 639 at most.
void SetUpVerticalLayout() {
  SettingsBlock& s = Settings;
  LayoutGeometry& g = Layout;
  Pc().text.Clear();
  g.display_mode = 2;
  g.scroll_step = std::clamp<int>(s.VertiStep, 1, kMaxStep);
  int origin = kDefaultOrigin, top = kDefaultTop, base = kDefaultBase;
  if (s.VertiX != 0 || s.VertiY != 0 || s.VertiYSize != 0) {
    origin = s.VertiX;
    base = s.VertiY;
    top = s.VertiY - s.VertiYSize;
  }
  g.left_edge = std::clamp(origin, 0, kLastScreenColumn - 1);
  g.base_row = std::clamp(base, g.scroll_step, kScreenHeight - g.scroll_step);
  g.top_row = std::clamp(top, 0, g.base_row - g.scroll_step);
  g.column_height = std::clamp<int>(s.YSIZE, 1, kMaxColumn);
  g.lines = std::clamp(VerticalLines(s.FFT, g.column_height), 0, kLastScreenColumn - g.left_edge);
  g.vertical_row = 0;
  s.GRID = 0;
  DrawLayoutLogo();
  ColumnX = kStartColumn;
}

void VerticalLayoutBlock(const int16_t* block, int count) {
  ProcessBlock(block, count, std::max(Layout.lines, 1), 1, vertical_rows, CapturedPeak());
}

}  // namespace velka
