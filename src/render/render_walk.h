// The render's walk over the blocks of a sound file: each block read as a
// live block is read (9 words early), conditioned and cut into frames by
// the run's own code, the columns and CSV rows collected. A walk can cover
// the whole file or a stretch of it; a stretch that starts inside the file
// first walks a few blocks before it, only to bring the frame schedule,
// the packing and the envelope to the state the walk from the start would
// have there, so that its columns are the columns of the whole walk.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "render/column_store.h"

namespace velka {

// The file's blocks for the settings in force.
struct BlockPlan {
  int64_t total = -1;  // samples of the stream at the analysed rate; -1: read to its end
  int block = 0;      // words a block
  int decimate = 1;
  int count = 0;      // samples of a whole block after decimation
  int lines = 0;      // spectrum lines of the layout
  int ysize = 0;      // rows of a column
  int pack = 1;
  int lead = 0;       // samples of silence ahead of the first block, after decimation
  bool analysed = true;  // SPECMODE > 0: there are columns
  int64_t blocks = 0;    // blocks in the file (of `expected` samples when the total is not known)
};
BlockPlan PlanBlocks(int64_t total, int64_t expected);

// Frames and columns made before block `block` (all blocks before it whole).
int64_t FramesBefore(const BlockPlan& plan, int64_t block);
int64_t ColumnsBefore(const BlockPlan& plan, int64_t block);
// The blocks walked ahead of a stretch for its state to be the stream's.
int64_t LeadInBlocks(const BlockPlan& plan);

// Reads stream samples first..first+count-1 into out; fewer only at the
// stream's end. Returns how many.
using StreamReader = std::function<int(int64_t first, int16_t* out, int count)>;

struct Stretch {
  int64_t first_block = 0;
  int64_t end_block = 0;     // one past the last; the stream's end comes first when it is shorter
  int64_t first_column = 0;  // where its first column goes in the store
  int64_t end_column = -1;   // one past its last column; -1: it ends the file
};

// Stretches of whole blocks, one a worker as far as the file fills them
// (each several times the blocks walked ahead of it); one stretch when the
// file is too short to share.
std::vector<Stretch> CutStretches(const BlockPlan& plan, int workers);

// Builds now the tables the analysis builds on its first frame (the FFT's
// for the frame length in force), so that worker processes forked
// afterwards share them instead of each building its own.
void PrepareSharedTables();

// Walks `stretch`: its columns into `store` (Put from first_column, or Add
// when `append`), its CSV rows into `csv` (null: none). `done` is told the
// samples read so far after each block (may be empty); when it returns
// false the walk stops there. Returns the columns made.
int64_t WalkBlocks(const BlockPlan& plan, const Stretch& stretch, const StreamReader& read, ColumnStore* store,
                   bool append, std::FILE* csv, const std::function<bool(int64_t)>& done);

}  // namespace velka
