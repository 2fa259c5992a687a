/*
 * Keeps a picture of 4-bit levels in one anonymous mapping that is filled by columns and read back
 * by rows. Add appends at the column count and grows the mapping when needed; Put fills a column
 * in room reserved beforehand and leaves the count to SetColumns. Both OR their bits into zeroed
 * bytes, so a column's place can be filled only once. PictureRows, At and Packed read what the
 * count covers.
 */
#include "render/column_store.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace velka {

ColumnStore::~ColumnStore() {
  if (data_ != nullptr) munmap(data_, bytes_);
}

ColumnStore::ColumnStore(ColumnStore&& other) noexcept
    : height_(other.height_), tile_bytes_(other.tile_bytes_), columns_(other.columns_), data_(other.data_),
      bytes_(other.bytes_), shared_(other.shared_), failed_(other.failed_) {
  // The source gives up the mapping, so its destructor does not unmap memory that now belongs to
  // this store.
  other.data_ = nullptr;
  other.bytes_ = 0;
  other.columns_ = 0;
}

ColumnStore& ColumnStore::operator=(ColumnStore&& other) noexcept {
  if (this != &other) {
    if (data_ != nullptr) munmap(data_, bytes_);
    height_ = other.height_;
    tile_bytes_ = other.tile_bytes_;
    columns_ = other.columns_;
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
    shared_ = other.shared_;
    failed_ = other.failed_;
    other.columns_ = 0;
  }
  return *this;
}

// Zero-filled memory from the system, so that a tile starts at level 0 and
// pages no column reaches are never touched.
bool ColumnStore::Grow(size_t bytes) {
  if (bytes <= bytes_) return true;
  // The new mapping is made before the old one goes, so a failure leaves the stored columns as
  // they were. Processes forked earlier keep the old mapping, so a shared store must have its full
  // size before the fork.
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, (shared_ ? MAP_SHARED : MAP_PRIVATE) | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  if (data_ != nullptr) {
    std::memcpy(memory, data_, bytes_);
    munmap(data_, bytes_);
  }
  data_ = static_cast<uint8_t*>(memory);
  bytes_ = bytes;
  return true;
}

bool ColumnStore::Reserve(int64_t columns, bool shared) {
  if (tile_bytes_ == 0) return true;
  if (data_ == nullptr) shared_ = shared;  // a store already in memory stays as it is
  // Rounded up to whole tiles: 300 columns take 2. At least one, since a mapping of zero bytes
  // fails.
  const size_t tiles = static_cast<size_t>(std::max<int64_t>(1, (columns + kTileColumns - 1) / kTileColumns));
  return Grow(tiles * tile_bytes_);
}

void ColumnStore::Add(const int16_t* levels, int count) {
  const int x = columns_;
  if (tile_bytes_ == 0) return;
  const size_t end = (static_cast<size_t>(x) / kTileColumns + 1) * tile_bytes_;
  // Doubling keeps the copying small as columns arrive one at a time.
  if (end > bytes_ && !Grow(std::max(end, bytes_ * 2))) {
    failed_ = true;
    return;
  }
  uint8_t* at = &data_[Offset(x, 0)];
  const int shift = (x & 1) != 0 ? 0 : 4;
  const int rows = std::min(count, height_);
  for (int y = 0; y < rows; ++y) at[static_cast<size_t>(y) * (kTileColumns / 2)] |= static_cast<uint8_t>((levels[y] & 0x0F) << shift);
  ++columns_;
}

void ColumnStore::Put(int x, const int16_t* levels, int count, bool shared_byte) {
  if (tile_bytes_ == 0 || Offset(x, 0) >= bytes_) {
    failed_ = true;
    return;
  }
  uint8_t* at = &data_[Offset(x, 0)];
  const int shift = (x & 1) != 0 ? 0 : 4;
  const int rows = std::min(count, height_);
  for (int y = 0; y < rows; ++y) {
    const uint8_t bits = static_cast<uint8_t>((levels[y] & 0x0F) << shift);
    uint8_t* byte = &at[static_cast<size_t>(y) * (kTileColumns / 2)];
    if (!shared_byte) {
      *byte |= bits;
    } else if (bits != 0) {
      // Relaxed order is enough: only the neighbour's four bits in this byte must survive. Zero
      // bits are skipped because the byte started at zero.
      __atomic_fetch_or(byte, bits, __ATOMIC_RELAXED);
    }
  }
}

void ColumnStore::PictureRows(int first, int count, uint8_t* out) const {
  const size_t row_bytes = (static_cast<size_t>(columns_) + 1) / 2;
  const int tiles = (columns_ + kTileColumns - 1) / kTileColumns;
  for (int r = 0; r < count; ++r) {
    // Store rows count from the bottom, picture rows from the top: with height 200, picture row 0
    // is store row 199.
    const int y = height_ - 1 - (first + r);
    uint8_t* row = out + r * row_bytes;
    for (int t = 0; t < tiles; ++t) {
      const size_t from = static_cast<size_t>(t) * (kTileColumns / 2);
      // The last tile may be cut short: 300 columns make 150 bytes a row, 128 from the first tile
      // and 22 from the second.
      const size_t bytes = std::min<size_t>(kTileColumns / 2, row_bytes - from);
      std::memcpy(row + from, &data_[Offset(t * kTileColumns, y)], bytes);
    }
    // An odd last column leaves the low half of the row's last byte empty.
    if (columns_ % 2 != 0) row[row_bytes - 1] &= 0xF0;
  }
}

ColumnStore ColumnStore::Packed(int width) const {
  const int columns = Columns();
  const int groups = width <= 0 || width >= columns ? columns : width;
  ColumnStore packed(height_);
  packed.failed_ = !packed.Reserve(groups);
  std::vector<int16_t> highest(static_cast<size_t>(height_));
  for (int g = 0; g < groups; ++g) {
    // Ten columns in 4 groups are cut at 0, 2, 5, 7 and 10. There are never more groups than
    // columns, so none is empty; the product is 64-bit so that it cannot overflow.
    const int first = static_cast<int>(static_cast<int64_t>(g) * columns / groups);
    const int end = static_cast<int>(static_cast<int64_t>(g + 1) * columns / groups);
    std::fill(highest.begin(), highest.end(), int16_t{0});
    for (int x = first; x < end; ++x)
      for (int y = 0; y < height_; ++y) highest[y] = std::max<int16_t>(highest[y], At(x, y));
    packed.Add(highest.data(), height_);
  }
  return packed;
}

}  // namespace velka
