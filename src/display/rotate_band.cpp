// The smart pause: the wrapped band is cut at the current column and its two
// parts swapped, so that the picture reads from the oldest column at the
// left edge to the newest at the right edge. Characters of the text screen
// over the band (the status rows, when the envelope band reaches them) stay
// where they are.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "analysis/frame_schedule.h"
#include "display/layout.h"
#include "display/layout_parts.h"
#include "display/text_cells.h"
#include "settings/settings.h"

namespace velka {

namespace {

// The band is moved in slices of at most this many rows through two image
// buffers reserved once for the program: the part left of the current column
// and the part from it on.
constexpr int kSliceRows = 101;
uint8_t LeftPart[kSliceRows][kScreenWidth];
uint8_t RightPart[kSliceRows][kScreenWidth];

// A pixel of the band, or the background where a character of the text
// screen stands over it: text does not move with the picture.
uint8_t PictureAt(int x, int y, bool text_row) {
  if (text_row && TextOverPixel(x, y)) return static_cast<uint8_t>(Settings.BACKC);
  return static_cast<uint8_t>(ScreenPixel(x, y));
}

void PutPicture(int x, int y, uint8_t colour, bool text_row) {
  if (!text_row || !TextOverPixel(x, y)) ScreenSetPixel(x, y, colour);
}

void RotateSlice(int y0, int y1, int l, int c, int r) {
  bool text_rows[kSliceRows];
  for (int y = y0; y <= y1; ++y) {
    const bool text_row = text_rows[y - y0] = TextInPixelRow(y, l, r);
    uint8_t* left = LeftPart[y - y0];
    uint8_t* right = RightPart[y - y0];
    for (int x = l; x < c; ++x) left[x - l] = PictureAt(x, y, text_row);
    for (int x = c; x <= r; ++x) right[x - c] = PictureAt(x, y, text_row);
  }
  // The part from c on goes to the left edge, the part before c after it.
  const int after = l - c + r + 1;
  for (int y = y0; y <= y1; ++y) {
    const bool text_row = text_rows[y - y0];
    for (int x = c; x <= r; ++x) PutPicture(l + x - c, y, RightPart[y - y0][x - c], text_row);
    for (int x = l; x < c; ++x) PutPicture(after + x - l, y, LeftPart[y - y0][x - l], text_row);
  }
}

void EraseWrapMarker(int c, int colour) {
  const int base = Layout.base_row;
  VerticalLineAroundText(c, base + 10, base + 16, colour);
  VerticalLineAroundText(c + 1, base + 12, base + 14, colour);
}

}  // namespace

// Rows and columns outside the screen are left out: the right edge at most
// 639, the current column at most one past it (then the band is already in
// order), the rows within 0..479.
void RotateBand(int ya, int yb, int c, int r, int s) {
  const int l = Layout.left_edge;
  if (c == l || s != 0) return;
  r = std::min(r, kLastScreenColumn);
  if (c < l || r < l) return;
  const int old_column = c;
  c = std::min(c, r + 1);
  const int first = std::max(0, std::min(ya, yb)), last = std::min(kLastScreenRow, std::max(ya, yb));
  for (int y0 = first; y0 <= last; y0 += kSliceRows) RotateSlice(y0, std::min(last, y0 + kSliceRows - 1), l, c, r);
  if (l > 0) ScreenLine(l - 1, ya, l - 1, yb, Settings.BACKC);
  // The marker under the old current column, and the marker itself where it
  // was last drawn: it moves only on multiples of four, so it can stand a
  // few columns left of the current one.
  EraseWrapMarker(old_column, Settings.BACKC);
  if (Layout.wrap_marker_drawn != 0) EraseWrapMarker(Layout.wrap_marker, Settings.BACKC);
  Layout.wrap_marker_drawn = 0;
  ColumnX = static_cast<int16_t>(l);
}

}  // namespace velka
