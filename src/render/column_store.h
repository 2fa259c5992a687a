// The columns of a render, kept as the picture they make: a level 0..15 in
// four bits per pixel. The columns are stored in tiles of kTileColumns
// columns, each tile row by row (bottom row first) with two pixels a byte,
// the left one in the high four bits, as a 4-bit PNG row holds them, so
// that rows of the picture are read from the store as they are. The only
// memory of a render that grows with the length of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velka {

class ColumnStore {
 public:
  static constexpr int kTileColumns = 256;

  explicit ColumnStore(int height) : height_(height), tile_bytes_(static_cast<size_t>(height) * kTileColumns / 2) {}
  int Height() const { return height_; }
  int Columns() const { return columns_; }
  // Room for `columns` columns, so that adding them never moves the store.
  void Reserve(int64_t columns) { levels_.reserve(static_cast<size_t>((columns + kTileColumns - 1) / kTileColumns) * tile_bytes_); }
  // levels[0..count-1], bottom first; missing rows are level 0.
  void Add(const int16_t* levels, int count);
  // Level of row y (0 = the bottom row) in column x.
  uint8_t At(int x, int y) const {
    const uint8_t pair = levels_[Offset(x, y)];
    return (x & 1) != 0 ? pair & 0x0F : pair >> 4;
  }
  // Picture rows first..first+count-1 (row 0 is the top row, the highest
  // store row) as a 4-bit PNG holds them: (Columns() + 1) / 2 bytes a row,
  // two pixels a byte, the left one in the high four bits.
  void PictureRows(int first, int count, uint8_t* out) const;

  // The columns packed into `width` groups (0 or at least Columns(): as
  // they are): group g takes the highest level of its columns, the columns
  // shared out as evenly as whole columns allow.
  ColumnStore Packed(int width) const;

 private:
  size_t Offset(int x, int y) const {
    return static_cast<size_t>(x / kTileColumns) * tile_bytes_ + static_cast<size_t>(y) * (kTileColumns / 2) +
           (x % kTileColumns) / 2;
  }
  int height_;
  size_t tile_bytes_;
  int columns_ = 0;
  std::vector<uint8_t> levels_;
};

}  // namespace velka
