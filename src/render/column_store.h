// The columns of a render, kept as the picture they make: a level 0..15 in
// four bits per pixel. The columns are stored in tiles of kTileColumns
// columns, each tile row by row (bottom row first) with two pixels a byte,
// the left one in the high four bits, as a 4-bit PNG row holds them, so
// that rows of the picture are read from the store as they are. The only
// memory of a render that grows with the length of the file; it can be
// shared with worker processes that fill columns of it side by side.
#pragma once
#include <cstddef>
#include <cstdint>

namespace velka {

class ColumnStore {
 public:
  static constexpr int kTileColumns = 256;

  explicit ColumnStore(int height) : height_(height), tile_bytes_(static_cast<size_t>(height) * kTileColumns / 2) {}
  ~ColumnStore();
  ColumnStore(ColumnStore&& other) noexcept;
  ColumnStore& operator=(ColumnStore&& other) noexcept;
  ColumnStore(const ColumnStore&) = delete;
  ColumnStore& operator=(const ColumnStore&) = delete;

  int Height() const { return height_; }
  int Columns() const { return columns_; }
  // Room for `columns` columns, so that adding them never moves the store;
  // `shared`: processes forked afterwards write into the same memory.
  // False when the memory cannot be had.
  bool Reserve(int64_t columns, bool shared = false);
  // levels[0..count-1], bottom first, as the next column; missing rows are
  // level 0. A column that finds no memory is dropped and Failed() says so.
  void Add(const int16_t* levels, int count);
  // The same as column x of a reserved store (x below the reserved count),
  // while other processes put other columns. Two columns share each byte:
  // `shared_byte` when the other one of x's pair is another process's, and
  // the two then combine without a lost write. Columns() is set by
  // SetColumns afterwards.
  void Put(int x, const int16_t* levels, int count, bool shared_byte);
  void SetColumns(int columns) { columns_ = columns; }
  bool Failed() const { return failed_; }

  // Level of row y (0 = the bottom row) in column x.
  uint8_t At(int x, int y) const {
    const uint8_t pair = data_[Offset(x, y)];
    return (x & 1) != 0 ? pair & 0x0F : pair >> 4;
  }
  // Picture rows first..first+count-1 (row 0 is the top row, the highest
  // store row) as a 4-bit PNG holds them: (Columns() + 1) / 2 bytes a row,
  // two pixels a byte, the left one in the high four bits.
  void PictureRows(int first, int count, uint8_t* out) const;

  // The columns packed into `width` groups (0 or at least Columns(): a copy
  // as they are): group g takes the highest level of its columns, the
  // columns shared out as evenly as whole columns allow.
  ColumnStore Packed(int width) const;

 private:
  size_t Offset(int x, int y) const {
    return static_cast<size_t>(x / kTileColumns) * tile_bytes_ + static_cast<size_t>(y) * (kTileColumns / 2) +
           (x % kTileColumns) / 2;
  }
  bool Grow(size_t bytes);
  int height_;
  size_t tile_bytes_;
  int columns_ = 0;
  uint8_t* data_ = nullptr;  // mapped, zero-filled
  size_t bytes_ = 0;
  bool shared_ = false;
  bool failed_ = false;
};

}  // namespace velka
