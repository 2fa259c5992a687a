#include "display/text_cells.h"

#include <algorithm>

#include "display/layout_parts.h"
#include "display/vertical_bar.h"
#include "display/video.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr uint8_t kBlank = ' ';

int TextRowOf(int y) { return y / kCellHeight + 1; }
int TextColOf(int x) { return x / kCellWidth + 1; }

void RedrawCharacters(int text_row) {
  Graphics* graphics = Pc().graphics;
  const TextScreen& text = Pc().text;
  if (graphics == nullptr) return;
  for (int col = 1; col <= kTextColumns; ++col) {
    const uint8_t ch = text.CharAt(text_row, col);
    if (TextOverPixel((col - 1) * kCellWidth, (text_row - 1) * kCellHeight))
      graphics->DrawCell(text_row, col, ch, text.ColourAt(text_row, col), 0);
  }
}

}  // namespace

// The last column of a text row that holds a character; 0 when none does.
int LastTextColumn(int text_row) {
  for (int col = kTextColumns; col >= 1; --col)
    if (Pc().text.CharAt(text_row, col) != kBlank) return col;
  return 0;
}

bool TextOverPixel(int x, int y) {
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return false;
  // A row's text runs from its first column (the status rows are written
  // from there, with a leading blank) to its last character.
  const int row = TextRowOf(y), col = TextColOf(x);
  return Pc().text.CharAt(row, col) != kBlank || LastTextColumn(row) > col;
}

bool TextInPixelRow(int y, int x0, int x1) {
  if (y < 0 || y >= kScreenHeight) return false;
  const int row = TextRowOf(y);
  for (int col = TextColOf(std::max(0, x0)); col <= TextColOf(std::min(kScreenWidth - 1, x1)); ++col)
    if (Pc().text.CharAt(row, col) != kBlank) return true;
  return false;
}

void DrawVerticalBarAroundText(int x, int y1, int y2, int colour) {
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  // Cell by cell of the column: the parts under blank cells are drawn.
  for (int y = top; y <= bottom;) {
    const int cell_end = std::min(bottom, (y / kCellHeight + 1) * kCellHeight - 1);
    if (!TextOverPixel(x, y)) DrawVerticalBar(x, y, cell_end, colour);
    y = cell_end + 1;
  }
}

void VerticalLineAroundText(int x, int y1, int y2, int colour) {
  const int top = std::max(std::min(y1, y2), 0), bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  for (int y = top; y <= bottom;) {
    const int cell_end = std::min(bottom, (y / kCellHeight + 1) * kCellHeight - 1);
    if (!TextOverPixel(x, y)) ScreenLine(x, y, x, cell_end, colour);
    y = cell_end + 1;
  }
}

void MendTextAfterShift(int first, int last, int left, int right, int step, int colour) {
  first = std::max(first, 0);
  last = std::min(last, kScreenHeight - 1);
  int mended_row = 0;
  for (int y = first; y <= last; ++y) {
    if (!TextInPixelRow(y, left, right)) continue;
    for (int x = left; x + step <= right; ++x)
      if (TextOverPixel(x + step, y) && !TextOverPixel(x, y)) PutPixel(x, y, colour);
    const int row = TextRowOf(y);
    if (row != mended_row) {
      mended_row = row;
      RedrawCharacters(row);
    }
  }
}

}  // namespace velka
