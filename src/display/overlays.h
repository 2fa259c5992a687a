// What is drawn around and over the spectrogram band: the frequency axis, the
// dot grid and marks added block by block, the axes of the strip and
// vertical layouts, and the status block under the picture.
#pragma once

namespace velka {

// Frequency axis left of the band (normal layout set-up, XORG >= 80, no
// cepstrum): ticks every `tick` pixels, labels for whole values, unit label.
void DrawFrequencyAxis(int x_origin, int base, float bottom_hz, float top_hz, int height, int tick);

// After a block's columns in the normal layout: the grid when GRID is 1, the
// marks when MARK is 1, at the column left of the current one.
void DrawGridAndMarks();

// The colour the marks are drawn in: MARKC, or 7 when it is below 1.
int MarkColour();

// The axes of the strip layout (also redrawn after the strip cursor), and
// the time scale under the vertical layout's region (below the rows its
// move reads, so that it stays put).
void DrawStripAxes();
void DrawVerticalAxes();

// The strip layout's grid inside the strip being drawn.
void DrawStripGrid();

// The status block from text row 26, when INFO is not 0.
void DrawStatusBlock();

}  // namespace velka
