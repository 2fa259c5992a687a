#include "render/bands_ahead.h"

#include <sys/mman.h>

#include <algorithm>

namespace velka {

namespace {

// The largest picture (its rows' bytes) compressed ahead. The workers then
// live on with their memory until the picture is done; for a long file the
// picture's compression is a small part of the render, and its peak memory
// is kept as it was.
constexpr size_t kMostRowBytes = 8 << 20;

}  // namespace

BandsAhead::~BandsAhead() {
  if (memory_ != nullptr) munmap(memory_, bytes_);
}

PngRows BandsAhead::Rows() const {
  PngRows rows;
  rows.width = static_cast<int>(columns_);
  rows.height = store_->Height();
  rows.palette = palette_;
  const ColumnStore* store = store_;
  rows.rows = [store](int first, int count, uint8_t* out) { store->PictureRows(first, count, out); };
  return rows;
}

bool BandsAhead::Reserve(const ColumnStore& store, int64_t most_columns,
                         const std::vector<std::array<uint8_t, 3>>& palette) {
  store_ = &store;
  palette_ = palette;
  columns_ = std::min<int64_t>(most_columns, INT32_MAX);
  const PngBands most = CutPngBands(Rows());
  if (most.count <= 0 || most.row_bytes * static_cast<size_t>(store.Height()) > kMostRowBytes) return false;
  // A slot a band, each as large as the largest band of that picture can
  // need; a narrower picture has no more bands and none larger.
  most_bands_ = most.count;
  most_ = most;
  const size_t slot = PngBandBound(most);
  bytes_ = sizeof(Slot) * most.count + slot * most.count;
  memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (memory_ == MAP_FAILED) memory_ = nullptr;
  return memory_ != nullptr;
}

void BandsAhead::Cut(int64_t columns) {
  columns_ = columns;
  cut_columns_ = columns;
  cut_ = CutPngBands(Rows());
  slot_bytes_ = PngBandBound(cut_);
}

AfterWalk BandsAhead::Work() {
  AfterWalk after;
  after.items = [this](int64_t columns) {
    Cut(columns);
    const size_t needed = sizeof(Slot) * cut_.count + slot_bytes_ * cut_.count;
    return memory_ != nullptr && cut_.count <= most_bands_ && needed <= bytes_ ? cut_.count : 0;
  };
  after.work = [this](int band) {
    // A worker learns the cut here, from the column count it was given.
    if (cut_columns_ != store_->Columns()) Cut(store_->Columns());
    Slot* slots = static_cast<Slot*>(memory_);
    uint8_t* data = static_cast<uint8_t*>(memory_) + sizeof(Slot) * cut_.count + slot_bytes_ * band;
    ReadyBand made;
    const bool whole = deflater_.Deflate(Rows(), cut_, band, data, slot_bytes_, &made);
    slots[band].size = made.size;
    slots[band].adler = made.adler;
    slots[band].done = whole ? 1 : 0;
  };
  // A worker's compressor is ready while it waits for the others: for the
  // largest bands the picture can have, which any band fits.
  after.prepare = [this] { deflater_.Start(most_); };
  return after;
}

std::vector<ReadyBand> BandsAhead::Ready() const {
  std::vector<ReadyBand> ready;
  if (memory_ == nullptr || cut_columns_ != store_->Columns() || cut_.count <= 0) return ready;
  const Slot* slots = static_cast<const Slot*>(memory_);
  const uint8_t* data = static_cast<const uint8_t*>(memory_) + sizeof(Slot) * cut_.count;
  ready.resize(cut_.count);
  for (int b = 0; b < cut_.count; ++b) {
    ready[b].data = data + slot_bytes_ * b;
    ready[b].size = slots[b].size;
    ready[b].adler = slots[b].adler;
    ready[b].done = slots[b].done != 0;
  }
  return ready;
}

}  // namespace velka
