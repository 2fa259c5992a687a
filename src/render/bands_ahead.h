// The picture's bands compressed by the render's workers themselves, once
// all the columns are in the store, into memory shared with the program,
// which then only writes them out: the same bands, compressed the same
// way, as the PNG writer's own.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/column_store.h"
#include "render/png_stream.h"
#include "render/render_workers.h"

namespace velka {

class BandsAhead {
 public:
  BandsAhead() = default;
  ~BandsAhead();
  BandsAhead(const BandsAhead&) = delete;
  BandsAhead& operator=(const BandsAhead&) = delete;

  // Room for the bands of a picture of `store`'s height and up to
  // `most_columns` columns in `palette`'s colours. False when it cannot be
  // had, or for a picture too large to be worth it (it is then compressed
  // by the writer).
  bool Reserve(const ColumnStore& store, int64_t most_columns, const std::vector<std::array<uint8_t, 3>>& palette);
  // The work for the render's workers: a band an item.
  AfterWalk Work();
  // The bands made, for the writer (none done when there was no room).
  std::vector<ReadyBand> Ready() const;

 private:
  struct Slot {
    uint64_t size = 0;
    uint32_t adler = 1;
    int done = 0;
  };
  PngRows Rows() const;
  void Cut(int64_t columns);
  const ColumnStore* store_ = nullptr;
  std::vector<std::array<uint8_t, 3>> palette_;
  void* memory_ = nullptr;
  size_t bytes_ = 0;
  int most_bands_ = 0;
  int64_t columns_ = 0;       // the picture's width for Rows()
  int64_t cut_columns_ = -1;  // the width cut_ is for
  PngBands cut_;
  PngBands most_;
  PngBandDeflater deflater_;
  size_t slot_bytes_ = 0;
};

}  // namespace velka
