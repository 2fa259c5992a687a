// The text over the picture stays text: the few graphics that can reach the
// text rows (the envelope's bars, the smart pause's rotation and the scroll
// of a band) leave the cells that hold a character alone, so a status row
// never moves with the picture nor is drawn over.
#pragma once

namespace velka {

// Whether the text cell over pixel (x, y) is part of a row's text: it holds
// a character, or is a blank left of one (status rows start at column 1).
bool TextOverPixel(int x, int y);
// Whether the text row over pixel row y holds a character in pixel columns
// x0..x1.
bool TextInPixelRow(int y, int x0, int x1);
// The bar of DrawVerticalBar, skipping the cells of text.
void DrawVerticalBarAroundText(int x, int y1, int y2, int colour);
// A vertical line from (x, y1) to (x, y2), skipping the cells of text.
void VerticalLineAroundText(int x, int y1, int y2, int colour);
// After rows first..last moved left by `step` from pixel column `left` on:
// the text of those rows is drawn again where it stands.
void MendTextAfterShift(int first, int last, int left, int step);

}  // namespace velka
