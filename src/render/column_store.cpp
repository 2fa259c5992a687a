#include "render/column_store.h"

#include <algorithm>
#include <cstring>

namespace velka {

void ColumnStore::Add(const int16_t* levels, int count) {
  const int x = columns_;
  if (x % kTileColumns == 0) levels_.resize(levels_.size() + tile_bytes_, 0);
  uint8_t* at = &levels_[Offset(x, 0)];
  const int shift = (x & 1) != 0 ? 0 : 4;
  const int rows = std::min(count, height_);
  for (int y = 0; y < rows; ++y) at[static_cast<size_t>(y) * (kTileColumns / 2)] |= static_cast<uint8_t>((levels[y] & 0x0F) << shift);
  ++columns_;
}

void ColumnStore::PictureRows(int first, int count, uint8_t* out) const {
  const size_t row_bytes = (static_cast<size_t>(columns_) + 1) / 2;
  const int tiles = (columns_ + kTileColumns - 1) / kTileColumns;
  for (int r = 0; r < count; ++r) {
    const int y = height_ - 1 - (first + r);
    uint8_t* row = out + r * row_bytes;
    for (int t = 0; t < tiles; ++t) {
      const size_t from = static_cast<size_t>(t) * (kTileColumns / 2);
      const size_t bytes = std::min<size_t>(kTileColumns / 2, row_bytes - from);
      std::memcpy(row + from, &levels_[Offset(t * kTileColumns, y)], bytes);
    }
  }
}

ColumnStore ColumnStore::Packed(int width) const {
  const int columns = Columns();
  if (width <= 0 || width >= columns) return *this;
  ColumnStore packed(height_);
  packed.Reserve(width);
  std::vector<int16_t> highest(static_cast<size_t>(height_));
  for (int g = 0; g < width; ++g) {
    const int first = static_cast<int>(static_cast<int64_t>(g) * columns / width);
    const int end = static_cast<int>(static_cast<int64_t>(g + 1) * columns / width);
    std::fill(highest.begin(), highest.end(), int16_t{0});
    for (int x = first; x < end; ++x)
      for (int y = 0; y < height_; ++y) highest[y] = std::max<int16_t>(highest[y], At(x, y));
    packed.Add(highest.data(), height_);
  }
  return packed;
}

}  // namespace velka
