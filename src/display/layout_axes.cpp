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
constexpr int kVerticalTickRows = 20;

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
  // Rows are time in the vertical layout: a white line left of the region
  // with a tick every 20 rows from the base up.
  const int x = Layout.left_edge - 2;
  g->Line(x, Layout.top_row, x, Layout.base_row, kWhite);
  for (int y = Layout.base_row; y >= Layout.top_row; y -= kVerticalTickRows) g->Line(x - 6, y, x, y, kWhite);
}

}  // namespace velka
