// Whole bytes of the four colour planes, moved through the VGA registers:
// Read Map Select chooses the plane a read returns, the Map Mask the planes a
// write reaches. The image, printer and prompt-line code read and put back
// the screen this way instead of pixel by pixel.
#pragma once
#include <cstdint>

namespace velka {

inline constexpr int kPlaneRowBytes = 80;
inline constexpr int kPlaneRows = 480;
inline constexpr int kPlaneBytes = kPlaneRowBytes * kPlaneRows;  // 38,400

// Copies `count` bytes of plane `plane` (0..3) from display offset `offset`.
void ReadPlaneBytes(int plane, int offset, uint8_t* bytes, int count);
// Writes `count` bytes at display offset `offset` into the planes of
// `plane_mask` (bit p = plane p); afterwards all four planes are enabled for
// writing again.
void WritePlaneBytes(int plane_mask, int offset, const uint8_t* bytes, int count);

// The whole screen, one 38,400-byte image per plane.
struct ScreenPlanes {
  uint8_t plane[4][kPlaneBytes];
  // Colour index 0..15 of pixel (x, y); x 0..639, y 0..479.
  int Pixel(int x, int y) const {
    const int offset = y * kPlaneRowBytes + x / 8;
    const int bit = 7 - x % 8;
    return ((plane[0][offset] >> bit) & 1) | ((plane[1][offset] >> bit) & 1) << 1 |
           ((plane[2][offset] >> bit) & 1) << 2 | ((plane[3][offset] >> bit) & 1) << 3;
  }
};
// Reads the four planes of the whole screen.
void ReadScreenPlanes(ScreenPlanes* screen);

// The pixels of the 16 rows under one text row (1..30), saved and put back
// around a prompt written there.
class SavedTextRow {
 public:
  void Save(int text_row);
  void Restore() const;

 private:
  int offset_ = 0;
  uint8_t bytes_[4][16 * kPlaneRowBytes] = {};
};

}  // namespace velka
