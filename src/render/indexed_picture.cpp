/*
 * Hands a picture of one-byte indexes to the PNG writer through a callback that converts runs of
 * rows. The callback reads the caller's pixels in place, so the picture must stay unchanged until
 * the write returns.
 */
#include "render/indexed_picture.h"

#include <algorithm>

#include "render/png_stream.h"

namespace velka {

bool WriteIndexedPng(const IndexedPicture& picture, const std::string& path, int threads, std::string* error) {
  PngRows rows;
  rows.width = picture.width;
  rows.height = picture.height;
  rows.palette = picture.palette;
  // Up to 16 colours fit in four bits, so two pixels share a byte.
  const bool packed = picture.palette.size() <= 16;
  rows.rows = [&picture, packed](int first, int count, uint8_t* out) {
    const size_t width = static_cast<size_t>(picture.width);
    const uint8_t* from = picture.pixels.data() + static_cast<size_t>(first) * width;
    if (!packed) {
      std::copy(from, from + count * width, out);
      return;
    }
    const size_t row_bytes = (width + 1) / 2;
    for (int r = 0; r < count; ++r, from += width, out += row_bytes) {
      // Width 5 makes 3 bytes: two full pairs, then the last pixel alone in the high half.
      for (size_t x = 0; x + 1 < width; x += 2) out[x / 2] = static_cast<uint8_t>((from[x] << 4) | (from[x + 1] & 0x0F));
      if (width % 2 != 0) out[row_bytes - 1] = static_cast<uint8_t>(from[width - 1] << 4);
    }
  };
  return WritePngRows(rows, path, threads, error);
}

}  // namespace velka
