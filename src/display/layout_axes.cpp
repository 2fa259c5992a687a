// Fixed decorations beside the strip and vertical layouts.
#include "display/layout.h"
#include "display/overlays.h"
#include "settings/settings.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr int kWhite = 15;
constexpr int kStrips = 4;
constexpr int kStripHeight = 100;
constexpr int kStripTickRows = 10;
constexpr int kVerticalTickPixels = 20;

}  // namespace

void DrawStripAxes() {
  Graphics* g = Pc().graphics;
  if (g == nullptr || Settings.StripMode <= 1) return;
  const int left = Layout.left_edge;
  // The scale at the left end of every strip on the page so far (the strip
  // layout draws each one as its strip starts; the strip cursor asks for
  // them again): its bottom line and a tick every ten rows up to the top.
  for (int strip = 1; strip <= kStrips && strip * kStripHeight <= Layout.base_row; ++strip) {
    const int base = strip * kStripHeight;
    g->Line(left - 10, base - 1, left - 4, base - 1, kWhite);
    for (int y = base - 1; y >= base - 99; y -= kStripTickRows) g->Line(left - 7, y, left - 4, y, kWhite);
  }
}

void DrawVerticalAxes() {
  Graphics* g = Pc().graphics;
  if (g == nullptr) return;
  // Under the region, below the rows its move reads (base .. base + VERTI
  // - 1), so that the scale stays where it is drawn: a white line across
  // the row's pixels at base + VERTI + 10, and a tick every 20 pixels from
  // there down to base + VERTI + 16.
  const int y = Layout.base_row + Layout.scroll_step + 10;
  const int left = Layout.left_edge, right = Layout.left_edge + Layout.lines;
  g->Line(left, y, right, y, kWhite);
  for (int x = left; x <= right; x += kVerticalTickPixels) g->Line(x, y, x, y + 6, kWhite);
}

}  // namespace velka
