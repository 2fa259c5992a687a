// The screen on paper: each pixel's colour index becomes a gray, sent to the
// printer port as a 300 dpi LaserJet raster of dithered 4 x 5 dot cells, as
// one 4-bit gray per pixel for the video printer, or through the
// print-screen service. Index 0, the background, always prints as nothing.
#pragma once
#include <cstdint>

namespace velka {

enum PrinterType { kNoPrinter = 0, kLaserJet = 1, kVideoPrinter = 2, kPrintScreen = 3 };

// The 4-dot pattern (most significant bit leftmost) of raster row 1..5 of a
// LaserJet cell at level 0..16, for 16 or 12 gray levels.
int LaserJetPattern(int levels, int row, int level);
// The level of a colour index: 0 for index 0, else index + darkness, kept
// within 0..16.
int LaserJetLevel(int colour, int darkness);
// The video printer's gray 0..15 of each colour index for 16 or 12 levels
// and a darkness already limited to the printer's range.
void VideoPrinterGrays(int levels, int darkness, int gray[16]);

// Byte streams to the printer port; each opens the port, sends the whole
// stream and closes it. false (said on text row 30) when the port could not
// take it. The darkness is first limited to the printer's range.
bool PrintLaserJet(int levels, int darkness);
bool PrintP71U(int levels, int darkness);
// The print-screen service: the text of the screen, row by row, then a form
// feed and CR LF.
bool PrintDosScreen();

// What the hardcopy key and F9 in cursor mode do with the PRINTER setting:
// 0 nothing; 3 the print-screen path under colour map 6, the palette put back
// afterwards; 1 and 2 ask for the darkness on text row 30 (its pixels put
// back) and print on "0".."3". A line on text row 30 names where the stream
// went.
void PrintHardcopy(int printer_type);

}  // namespace velka
