// A one-pixel-wide vertical bar through the column path of the video
// primitives (the envelope's per-frame bar).
#pragma once

namespace velka {

// Pixels (x, y1) .. (x, y2) in `colour`, whichever of y1, y2 is lower;
// rows off the screen are skipped.
void DrawVerticalBar(int x, int y1, int y2, int colour);

}  // namespace velka
