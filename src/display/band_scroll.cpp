// Scrolling the normal layout's band left by one step, as one latched copy of
// display memory.
#include "display/layout.h"
#include "display/layout_parts.h"
#include "display/video.h"

namespace velka {

namespace {

bool SpansFullWidth() { return Layout.left_edge == 0 && Layout.right_edge == kLastScreenColumn; }

// The band's rows as one run of display memory: the left strip is cleared,
// then the 80-byte rows move `step` / 8 bytes down in address. The cleared
// strip of each row lands at the right end of the row above, so the right
// ends turn black; the last row's right end receives the first bytes of the
// row below the band (read, not written), and is painted black after the
// copy.
void ScrollFullRows(int first, int last, int step) {
  const int bytes = step / 8;
  ScreenFill(0, first, step - 1, last, 0);
  MoveBytes(first * kScreenBytesPerRow, kScreenBytesPerRow * (last - first + 1) - bytes, bytes);
  ScreenLine(kScreenWidth - step, last, kLastScreenColumn, last, 0);
}

// A band narrower than the screen moves row by row inside its own bytes, so
// what stands left and right of it (the frequency axis, the scale) stays.
// When the left edge is not on a byte boundary, the pixels of the band's
// first byte that lie left of it are put back after the move.
void ScrollBandRows(int first, int last, int step) {
  const int bytes = step / 8;
  const int first_byte = Layout.left_edge / 8, last_byte = Layout.right_edge / 8;
  const int moved = last_byte - first_byte + 1 - bytes;
  const int outside_from = first_byte * 8, outside_to = Layout.left_edge - 1;
  int outside[8];
  for (int y = first; y <= last; ++y) {
    for (int x = outside_from; x <= outside_to; ++x) outside[x - outside_from] = ReadPixel(x, y);
    MoveBytes(y * kScreenBytesPerRow + first_byte, moved - bytes, bytes);
    for (int x = outside_from; x <= outside_to; ++x) PutPixel(x, y, outside[x - outside_from]);
  }
  ScreenFill(Layout.right_edge - step + 1, first, Layout.right_edge, last, 0);
}

}  // namespace

void ScrollRowsLeft(int first, int last, int step) {
  if (step <= 0 || first > last) return;
  if (SpansFullWidth()) {
    ScrollFullRows(first, last, step);
  } else {
    ScrollBandRows(first, last, step);
  }
}

}  // namespace velka
