// The memory the card writes: the sample array with the 16,384-word capture
// ring inside it, placed so that the ring does not cross a 64 KB physical
// page; the block buffer that one conditioned block is copied into; and the
// polling that tells when the card has completed a block.
#pragma once
#include <cstdint>
#include <span>

namespace velka {

inline constexpr int kSampleArrayWords = 32761;  // indices 0..32760
inline constexpr int kRingWords = 16384;
inline constexpr int kBlockBufferWords = 4097;   // indices 0..4096
inline constexpr int kMaxBlockSize = 4096;
inline constexpr int kBlockLead = 9;             // a block is read this many words early
inline constexpr int32_t kNoRingSpace = 99999;
inline constexpr int kNoBlock = -1;
inline constexpr int kOverlapHistoryCleared = 5120;  // entries 0..5119 cleared by PrepareRun

extern int16_t SampleArray[kSampleArrayWords];
extern int16_t BlockBuffer[kBlockBufferWords];

// Where the ring is, computed once at start-up (all 32-bit).
struct RingDescriptor {
  int32_t length = kRingWords;
  int32_t RingStart = 0;  // first index in SampleArray, or kNoRingSpace
  int32_t segment = 0;
  int32_t offset = 0;
  int32_t physical = 0;
  int32_t page = 0;
  int32_t word_address = 0;
  int32_t end_index = 0;  // RingStart + 16384
};
extern RingDescriptor Ring;

// The run-time position record, reset at the start of every run. The spectra
// count is the analysis' SpectraCount (frame_schedule.h), which the frame
// schedule advances once per analysed frame.
struct RunState {
  int16_t last_count = 0;
  int16_t current_block = 0;   // in the ring, 0 .. N - 1
  int16_t previous_block = 0;
  int32_t lost_count = 0;
  int16_t stop_flag = 0;
  int16_t lost_shown = 0;  // "LOST" stands at text row 30, column 74
  // The same positions counted from the run's first word, without a wrap:
  // the words the card had delivered at the last pass, and the block it was
  // writing then (block k holds words k x BLOCK .. k x BLOCK + BLOCK - 1).
  int64_t words_delivered = 0;
  int64_t stream_block = 0;
};
extern RunState Run;

// Spectrogram geometry the loss mark is drawn in (the current layout's).
struct LossMarkGeometry {
  int16_t display_mode = 0;  // 0 normal, 1 strip, 2 vertical
  int left_edge = 0;
  int width = 0;
  int base_row = 0;
  int column_height = 0;
  int current_column = 0;
  int scroll_step = 0;  // vertical layout: rows drawn between two scrolls
};

// Places SampleArray at the platform's sample_array_at address and finds the
// first index from which the ring stays inside one 64 KB page. Fills Ring;
// returns RingStart, kNoRingSpace when no index fits (or the array cannot
// be placed there).
int32_t LocateRing();
// Noise round((u - 0.5) * 15000) from RingStart to the ring end inclusive.
void FillTestNoise();
// Noise round(u * 32000) in the whole SampleArray, BlockBuffer 0..4095 and
// the given overlap history (its first 5120 entries) cleared, Run reset.
// The ring's last kBlockLead words are silence: the run's first block reads
// them as the words before it (TakeBlock), and nothing came before the run.
void PrepareRun(std::span<int16_t> overlap_history = {});

// Blocks were lost between the block the card was writing at the previous
// pass and the one it writes now, both counted from the run's start: every
// block between them was completed and never taken.
bool BlocksLost(int64_t previous_block, int64_t current_block);

// Whether block k of the run (and the kBlockLead words before it) still
// stands in the ring once the card has delivered `words_delivered` words:
// the card has not yet come round to write over any of it.
bool BlockInRing(int64_t block, int block_size, int64_t words_delivered);

// One pass of the polling: reads the DMA count, acknowledges the card when
// the ring has wrapped, and returns the ring index of the block to take, or
// kNoBlock while the card is still writing the block of the previous pass.
// The card's position is counted from the run's start (the platform's card
// position; without one, the count register's advance since the last pass),
// so that a pause of any length, a whole number of ring laps too, is seen.
// The block taken is the one the card was writing at the previous pass, or,
// when the card has since come round and written over it, the newest block
// completed. At a completed block it prints "LOST" at text row 30, column 74
// (blocks were skipped; the lost count goes up and, with `mark` given, the
// loss mark is drawn), or clears a "LOST" standing there with four blanks.
// The blanks are written only over a "LOST": the mark counter of the run keys
// stands at column 75 and would otherwise be wiped by the next block.
int PollBlock(const LossMarkGeometry* mark);

// The loss mark in the current text colour.
void DrawLossMark(const LossMarkGeometry& mark, int fft);

}  // namespace velka
