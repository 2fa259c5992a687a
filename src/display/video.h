// The time-critical drawing of the spectrogram, done by programming the VGA
// registers and touching display memory at segment 0xA000 directly: column
// and pixel writes through the bit mask, latches and map mask, pixel reads
// through read map select, latched byte moves for scrolling, and the palette
// registers. Everything goes through the platform's port bus and memory map,
// or, where the adapter takes them, as runs of the same cycles.
#pragma once
#include <cstdint>

namespace velka {

// Pixel (x, y) = levels[1], (x, y - 1) = levels[2], ... for `count` pixels
// upward (levels is indexed from 1). A level shows as its low four bits.
// Rows off the screen are skipped.
void DrawColumn(int x, int y, const int16_t* levels, int count);
void PutPixel(int x, int y, int colour);
// PutPixel for pixel (x + i - 1, y) = colours[i], i = 1..count (colours is
// indexed from 1), left to right.
void PutPixelRow(int x, int y, const int16_t* colours, int count);
// Colour index 0..15 of a pixel; -1 off the screen.
int ReadPixel(int x, int y);

// Copies count + distance bytes from offset destination + distance to
// offset destination, in increasing address order, all four planes at once
// (write mode 1); offsets from the start of display memory.
void MoveBytes(int destination, int count, int distance);
// The same with offsets counted from the start of row 80.
void MoveBytesFromRow80(int destination, int count, int distance);
// The register values every drawing routine expects: colour compare 0x0F,
// data rotate 0, write mode 0, colour don't care 0x0F, bit mask 0xFF.
void RestoreVideoRegisters();

// Writes one DAC colour register from a packed colour red + 256 * green +
// 65536 * blue; the adapter keeps six bits of each component.
void WritePaletteRegister(int index, int32_t packed);

}  // namespace velka
