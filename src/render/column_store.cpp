#include "render/column_store.h"

#include <algorithm>

namespace velka {

void ColumnStore::Add(const int16_t* levels, int count) {
  const size_t at = levels_.size();
  levels_.resize(at + height_, 0);
  const int rows = std::min(count, height_);
  for (int y = 0; y < rows; ++y) levels_[at + y] = static_cast<uint8_t>(levels[y] & 0x0F);
}

ColumnStore ColumnStore::Packed(int width) const {
  const int columns = Columns();
  if (width <= 0 || width >= columns) return *this;
  ColumnStore packed(height_);
  packed.levels_.assign(static_cast<size_t>(width) * height_, 0);
  for (int g = 0; g < width; ++g) {
    const int first = static_cast<int>(static_cast<int64_t>(g) * columns / width);
    const int end = static_cast<int>(static_cast<int64_t>(g + 1) * columns / width);
    uint8_t* out = &packed.levels_[static_cast<size_t>(g) * height_];
    for (int x = first; x < end; ++x)
      for (int y = 0; y < height_; ++y) out[y] = std::max(out[y], At(x, y));
  }
  return packed;
}

}  // namespace velka
