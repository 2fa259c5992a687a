// The strip layout: strips of 100 rows down the screen (base rows 100, 200,
// 300, 400), each drawn column by column from the left edge; when the lowest
// is full, the fifth strip would start below the screen, so the page moves up
// by one strip and drawing goes on in the lowest one again.
#include <algorithm>

#include "analysis/frame_schedule.h"
#include "analysis/levels.h"
#include "analysis/spectrum.h"
#include "display/layout.h"
#include "display/layout_parts.h"
#include "display/overlays.h"
#include "display/video.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/strip_settings.h"

namespace velka {

namespace {

constexpr int kDrawnRows = 99;      // from base - 1 upward; the base row stays free
constexpr int kPageEnd = 500;       // the base row a fifth strip would have
constexpr int kLowestBase = 400;
constexpr int kStripBytes = kStripRows * kScreenBytesPerRow;  // 8000
// Rows 100..400 to rows 0..300: strips 2..4 become 1..3.
constexpr int kPageMoveBytes = (3 * kStripRows + 1) * kScreenBytesPerRow;  // 24080
constexpr int kWhite = 15;

int16_t StripColumn[kStripRows + 1];  // levels of pixel 1..100
int analysed_lines = 0;               // lines the frame schedule computes

// The highest line the column mapping reads, so that a zoomed view is
// analysed far enough.
int HighestMappedLine() {
  const SettingsBlock& s = Settings;
  const int z = s.ZoomStart;
  if (s.FFT == 1024) return s.ZoomFactor == 1 ? 4 * kStripRows - 2 : s.ZoomFactor == 2 ? 2 * kStripRows + z - 3 : kStripRows + z - 1;
  if (s.FFT == 512) return s.ZoomFactor == 1 ? 2 * kStripRows - 2 : kStripRows + z - 1;
  return kStripRows;
}

// Line i of the frame; lines below 1 (the first pixels read lines 0 and -1)
// and beyond the analysed ones count as 0.
int LineValue(int i) { return i >= 1 && i <= analysed_lines ? SpectrumLine[i] : 0; }

// Pixel j = 1..100 of the strip column from the frame's line: the lines the
// FFT length and zoom combine for it, each divided by their number first.
void MapStripColumn() {
  const SettingsBlock& s = Settings;
  const int z = s.ZoomStart;
  for (int j = 1; j <= kStripRows; ++j) {
    int sum;
    if (s.FFT == 1024 && s.ZoomFactor == 1) {
      sum = LineValue(4 * j - 5) / 4 + LineValue(4 * j - 4) / 4 + LineValue(4 * j - 3) / 4 + LineValue(4 * j - 2) / 4;
    } else if (s.FFT == 1024 && s.ZoomFactor == 2) {
      sum = LineValue(2 * j + z - 4) / 2 + LineValue(2 * j + z - 3) / 2;
    } else if (s.FFT == 1024) {
      sum = LineValue(j + z - 1);
    } else if (s.FFT == 512 && s.ZoomFactor == 1) {
      sum = LineValue(2 * j - 3) / 2 + LineValue(2 * j - 2) / 2;
    } else if (s.FFT == 512) {
      sum = LineValue(j + z - 1);
    } else {
      sum = LineValue(j);
    }
    StripColumn[j] = LevelOf(sum);
  }
}

// The time scale at the left end of the strip being started (STRIP 2, 3).
void DrawTimeScale() {
  if (Settings.StripMode <= 1) return;
  const int left = Layout.left_edge, base = Layout.base_row;
  ScreenLine(ColumnX - 10, base - 1, left - 4, base - 1, kWhite);
  for (int y = base - 1; y >= base - kDrawnRows; y -= 10) ScreenLine(left - 7, y, left - 4, y, kWhite);
}

// The page of strips is full: honour a pending strip pause, then move the
// strips up by one and clear the lowest (rows 300..399).
void MovePageUp() {
  if (StripPauseRequest != 0) {
    StripPauseRequest = 0;
    EnterStripPause();
  }
  Layout.base_row = kLowestBase;
  MoveBytes(0, kPageMoveBytes - kStripBytes, kStripBytes);
  ScreenFill(0, 3 * kStripRows, kLastScreenColumn, 4 * kStripRows - 1, 0);
}

// When the current column has reached the right edge: on to the next strip.
void AdvanceWhenFull() {
  if (ColumnX < Layout.right_edge) return;
  ColumnX = static_cast<int16_t>(Layout.left_edge);
  Layout.base_row += kStripRows;
  if (Layout.base_row >= kPageEnd) MovePageUp();
  Layout.top_row = Layout.base_row - kStripRows;
  DrawTimeScale();
}

class StripColumns final : public ColumnSink {
 public:
  void DrawColumn(int, const int16_t*, int) override {
    AdvanceWhenFull();
    MapStripColumn();
    const int peak = CapturedPeak().peak;
    if (peak >= 1 && peak <= kStripRows) StripColumn[peak] = 15;
    velka::DrawColumn(ColumnX, Layout.base_row - 1, StripColumn, kDrawnRows);
    if (Settings.GRID == 1) DrawStripGrid();
  }
};

StripColumns strip_columns;

}  // namespace

void SetUpStripLayout() {
  SettingsBlock& s = Settings;
  LayoutGeometry& g = Layout;
  Pc().text.Clear();
  g.display_mode = 1;
  SetStripSettings();
  g.lines = s.PictureHeight;
  g.left_edge = StripLeftEdge(s.StripMode);
  g.right_edge = StripRightEdge(s.StripMode);
  g.column_height = kStripRows;
  g.base_row = kStripRows;
  g.top_row = 0;
  analysed_lines = std::clamp(std::max(g.lines, HighestMappedLine()), 1, kMaxLines);
  DrawLayoutLogo();
  ColumnX = static_cast<int16_t>(g.left_edge);
  DrawTimeScale();
}

void StripLayoutBlock(const int16_t* block, int count) {
  ProcessBlock(block, count, analysed_lines, 1, strip_columns, CapturedPeak());
  AdvanceWhenFull();
}

}  // namespace velka
