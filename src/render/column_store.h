// The columns of a render, kept as the picture they make: one byte (a level
// 0..15) per pixel, column after column, bottom pixel first. The only memory
// of a render that grows with the length of the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velka {

class ColumnStore {
 public:
  explicit ColumnStore(int height) : height_(height) {}
  int Height() const { return height_; }
  int Columns() const { return height_ > 0 ? static_cast<int>(levels_.size() / height_) : 0; }
  // levels[0..count-1], bottom first; missing rows are level 0.
  void Add(const int16_t* levels, int count);
  // Level of row y (0 = the bottom row) in column x.
  uint8_t At(int x, int y) const { return levels_[static_cast<size_t>(x) * height_ + y]; }

  // The columns packed into `width` groups (0 or at least Columns(): as
  // they are): group g takes the highest level of its columns, the columns
  // shared out as evenly as whole columns allow.
  ColumnStore Packed(int width) const;

 private:
  int height_;
  std::vector<uint8_t> levels_;
};

}  // namespace velka
