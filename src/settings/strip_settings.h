// The settings the strip layout works with: five strips of 100 rows, their
// left and right edges by STRIP, and the picture height by FFT. The STRIP
// and DISPLAY commands set them when the strip layout is chosen; the strip
// layout's set-up reads the same values when a run starts.
#pragma once
#include <cstdint>

namespace velka {

// Rows of one strip: the column height of the strip layout.
inline constexpr int kStripRows = 100;

// Left edge of the strips for STRIP 1, 2, 3: 0, 15, 32 (the axes of modes 2
// and 3 need room on the left). Modes above 3 take the geometry of 3.
int StripLeftEdge(int strip_mode);
// Right edge, exclusive: 640, 640, 632.
int StripRightEdge(int strip_mode);
// Height in rows of the strip picture: 408, 202, 101 for FFT 1024, 512, 256.
int16_t StripPictureHeight(int fft);

// The settings of the strip layout for the current STRIP and FFT: GRID and
// ENVEMODE 0, YSIZE 100, XSIZE the width between the edges, PictureHeight.
// Draws nothing.
void SetStripSettings();

}  // namespace velka
