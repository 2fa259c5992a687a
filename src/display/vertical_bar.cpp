/*
 * Fills a shared array with one colour and hands it to DrawColumn, which reads from index 1 and
 * works upward, hence the start at the bottom row.
 */
#include "display/vertical_bar.h"

#include <algorithm>
#include <cstdint>

#include "display/video.h"
#include "platform/graphics.h"

namespace velka {

namespace {

int16_t Levels[kScreenHeight + 1];

}  // namespace

void DrawVerticalBar(int x, int y1, int y2, int colour) {
  int top = std::max(std::min(y1, y2), 0);
  int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  if (top > bottom) return;
  const int count = bottom - top + 1;
  std::fill(Levels + 1, Levels + count + 1, static_cast<int16_t>(colour));
  DrawColumn(x, bottom, Levels, count);
}

}  // namespace velka
