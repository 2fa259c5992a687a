#include "display/text_cells.h"

#include <algorithm>

#include "display/layout_parts.h"
#include "display/vertical_bar.h"
#include "display/video.h"
#include "platform/platform.h"

namespace velka {

namespace {


int TextRowOf(int y) { return y / kCellHeight + 1; }

// The last column of a text row that holds a character; 0 when none does.
int LastTextColumn(int text_row) { return Pc().text.LastCharacterColumn(text_row); }

void RedrawCharacters(int text_row) {
  Graphics* graphics = Pc().graphics;
  const TextScreen& text = Pc().text;
  if (graphics == nullptr) return;
  const int last = LastTextColumn(text_row);
  for (int col = 1; col <= last; ++col)
    graphics->DrawCell(text_row, col, text.CharAt(text_row, col), text.ColourAt(text_row, col), 0);
}

// The first pixel column right of the text of the row over pixel row y: a
// row's text runs from its first column (the status rows are written from
// there, with a leading blank) to its last character.
int TextEnd(int y) { return y < 0 || y >= kScreenHeight ? 0 : LastTextColumn(TextRowOf(y)) * kCellWidth; }

}  // namespace

bool TextOverPixel(int x, int y) { return x >= 0 && x < TextEnd(y); }

bool TextInPixelRow(int y, int x0, int x1) { return TextEnd(y) > std::max(0, x0) && x1 >= 0; }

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

void MendTextAfterShift(int first, int last, int left, int step) {
  if (step <= 0) return;
  first = std::max(first, 0);
  last = std::min(last, kScreenHeight - 1);
  // Text runs from the first column: what moved left from under it is
  // still under it, and what moved in from its right is covered again.
  int mended_row = 0;
  for (int y = first; y <= last; ++y) {
    const int row = TextRowOf(y);
    if (row == mended_row || TextEnd(y) <= left) continue;
    mended_row = row;
    RedrawCharacters(row);
  }
}

}  // namespace velka
