// The normal layout: a band of YSIZE rows from XORG over XSIZE columns above
// the base row, drawn column by column and either wrapping back to the left
// edge or scrolling left by the scroll step when it reaches the right edge.
#include <algorithm>
#include <string>

#include "analysis/frame_schedule.h"
#include "analysis/run_hooks.h"
#include "analysis/spectrum.h"
#include "display/layout.h"
#include "display/layout_parts.h"
#include "display/text_cells.h"
#include "display/overlays.h"
#include "display/video.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

constexpr int kWhite = 15;
constexpr int kDefaultTimeTick = 32;
constexpr int kScaleTick = 20;  // right-hand frequency scale of the wrap modes

// The current column at the right edge: scrolling, the band moves left by
// one step and x goes back to right edge - step (a column never stands at
// the right edge itself); wrapping, a column past the right edge goes to the
// left edge.
void AdvanceAtRightEdge() {
  const LayoutGeometry& g = Layout;
  if (g.scroll_step > 0) {
    if (ColumnX < g.right_edge) return;
    ScrollRowsLeft(g.top_row + 1, g.base_row, g.scroll_step);
    MendTextAfterShift(g.top_row + 1, g.base_row, g.left_edge, g.scroll_step);
    if (g.has_envelope_band) {
      ScrollRowsLeft(g.envelope_first_row, g.envelope_last_row, g.scroll_step);
      MendTextAfterShift(g.envelope_first_row, g.envelope_last_row, g.left_edge, g.scroll_step);
    }
    ColumnX = static_cast<int16_t>(g.right_edge - g.scroll_step);
  } else if (ColumnX > g.right_edge) {
    ColumnX = static_cast<int16_t>(g.left_edge);
  }
}

// Columns go to the band only. A block of many frames can reach the right
// edge before its end: the column that would stand there first wraps or
// scrolls as the end of a block does, so no column of the block is lost.
class BandColumns final : public ColumnSink {
 public:
  void DrawColumn(int, const int16_t* levels, int count) override {
    AdvanceAtRightEdge();
    const int x = ColumnX;
    if (x < Layout.left_edge || x > Layout.right_edge) return;
    // The schedule's levels count from 0, the column writer's from 1.
    velka::DrawColumn(x, Layout.base_row, levels - 1, count);
  }
};

BandColumns band_columns;

// The geometry of the settings, bounded to the screen: the band keeps at
// least one column and one row, lies inside columns 0..639, its top row at
// or below row 0 and its base row at most 478 (the full-width scroll copy
// reads one row below the band); the scroll step is a whole number of bytes
// smaller than the band, so the restart column stays inside it.
void ComputeGeometry() {
  const SettingsBlock& s = Settings;
  LayoutGeometry& g = Layout;
  g.display_mode = 0;
  g.left_edge = std::clamp<int>(s.XORG, 0, kLastScreenColumn);
  int width = s.XSIZE;
  if (width < 1 || width > kScreenWidth - g.left_edge) width = kScreenWidth - g.left_edge;
  g.right_edge = g.left_edge + width - 1;
  g.column_height = std::clamp<int>(s.YSIZE, 1, kMaxColumn);
  g.base_row = std::clamp<int>(s.YBase, g.column_height, kLastScreenRow - 1);
  g.top_row = g.base_row - g.column_height;
  g.lines = NormalLayoutLines(s.FFT, g.column_height);
  int step = s.ScrollStep > 0 ? (s.ScrollStep + 4) / 8 * 8 : 0;  // its byte form, in pixels
  g.scroll_step = std::min(step, (width - 1) / 8 * 8);
  const int zoom = s.ZoomFactor >= 1 ? s.ZoomFactor : 1;
  g.bottom_hz = static_cast<float>(s.ZoomStart) / static_cast<float>(zoom * 512) * s.EffectiveRate;
  g.top_hz = static_cast<float>(g.column_height + s.ZoomStart) / static_cast<float>(zoom * 512) * s.EffectiveRate;
  g.has_envelope_band = 0;
  if (s.ENVEP == 1 || s.ENVEP == 2) {
    const int centre = g.base_row - s.EnveBase;
    const int first = std::max(0, centre - s.ENVES), last = std::min(kLastScreenRow - 1, centre + s.ENVES);
    if (first <= last) {
      g.has_envelope_band = 1;
      g.envelope_first_row = first;
      g.envelope_last_row = last;
    }
  }
}

void DrawBaseLineAndTicks() {
  const LayoutGeometry& g = Layout;
  const int tick = Settings.TimeTicStep > 0 ? Settings.TimeTicStep : kDefaultTimeTick;
  ScreenLine(g.left_edge, g.base_row + 1, g.right_edge, g.base_row + 1, kWhite);
  for (int t = g.left_edge; t <= g.right_edge + 1; t += tick) ScreenLine(t, g.base_row + 1, t, g.base_row + 8, kWhite);
}

// The range text, three spaces and the heading, above the band. The given
// point (left edge, top - 4) is the caption's baseline: the 8 x 16 cell,
// whose baseline is its row 13, spans rows top - 17 .. top - 2, the rows of
// the black box put behind the range text on a white background.
void DrawCaption() {
  const LayoutGeometry& g = Layout;
  const std::string& scale = Settings.RangeText;
  if (Settings.BACKC == 15)
    ScreenFill(g.left_edge, g.top_row - 16, g.left_edge + 8 * static_cast<int>(scale.size()), g.top_row - 2, 0);
  ScreenText(g.left_edge, g.top_row - 17, scale + "   " + Settings.HeadingText, Pc().text.Colour());
  Pc().text.SetColour(kWhite);
}

// The tracking plot's panel in the top right corner.
void DrawTrackPanel() {
  const int x1 = 632 - Layout.column_height, x2 = 632;
  ScreenFill(x1, 16, x2, 116, 3);
  ScreenBox(x1, 16, x2, 116, 9);
  for (int y = 36; y < 116; y += 20) ScreenLine(x1, y, x2, y, 9);
}

void DrawRightHandScale() {
  const LayoutGeometry& g = Layout;
  const int x = g.right_edge;
  for (int y = g.base_row; y >= g.top_row; y -= kScaleTick) ScreenLine(x + 4, y, x + 12, y, kWhite);
  ScreenLine(x + 4, g.base_row, x + 16, g.base_row, kWhite);
  ScreenLine(x + 4, g.top_row, x + 16, g.top_row, kWhite);
}

void DrawWrapMarker(int x, int colour) {
  const int base = Layout.base_row;
  // Under the band, where the status rows can begin: round their text.
  VerticalLineAroundText(x, base + 10, base + 16, colour);
  VerticalLineAroundText(x + 1, base + 12, base + 14, colour);
}

// The marker under the current column, moved only when that column is a
// multiple of four, so at most once per block.
void MoveWrapMarker() {
  const int x = ColumnX;
  if (x % 4 != 0) return;
  DrawWrapMarker(Layout.wrap_marker, Settings.BACKC);
  DrawWrapMarker(x, kWhite);
  Layout.wrap_marker = x;
  Layout.wrap_marker_drawn = 1;
}

}  // namespace

void SetUpNormalLayout() {
  const SettingsBlock& s = Settings;
  Pc().text.Clear();
  ScreenFill(0, 96, kLastScreenColumn, 447, s.BACKC);
  if (s.INFO == 0) ScreenFill(0, 0, kLastScreenColumn, 447, s.BACKC);
  if (s.INFO != 0) PrintLayoutSummary();
  ComputeGeometry();
  const LayoutGeometry& g = Layout;
  DrawBaseLineAndTicks();
  DrawCaption();
  if (g.left_edge >= 80 && s.CEPS == 0) {
    const int tick = s.FRAMETIC < 4 ? 32 : s.FRAMETIC;
    DrawFrequencyAxis(g.left_edge, g.base_row, g.bottom_hz, g.top_hz, g.column_height, tick);
  }
  if (s.TRACKMODE == 2) DrawTrackPanel();
  if (g.scroll_step == 0 && (s.WRAPMODE == 1 || s.WRAPMODE == 2)) DrawRightHandScale();
  DrawLayoutLogo();
  Layout.wrap_marker = g.left_edge;
  ColumnX = static_cast<int16_t>(g.left_edge);
}

void NormalLayoutBlock(const int16_t* block, int count) {
  ProcessBlock(block, count, Layout.lines, Layout.column_height, band_columns, RunHooks());
  DrawGridAndMarks();
  AdvanceAtRightEdge();
  if (Layout.scroll_step == 0) MoveWrapMarker();
}

}  // namespace velka
