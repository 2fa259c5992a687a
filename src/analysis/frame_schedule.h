// Cutting each conditioned block into frames (direct, overlap history, skip,
// pack), analysing them and handing the columns to the display.
#pragma once
#include <cstdint>

namespace velka {

// Receives each finished column: levels[0..count-1] are P(1..YSIZE), bottom
// pixel first. The display layouts implement it. A layout that wraps or
// scrolls may move ColumnX before it draws; the schedule advances from the
// column it leaves there.
class ColumnSink {
 public:
  virtual ~ColumnSink() = default;
  virtual void DrawColumn(int x, const int16_t* levels, int count) = 0;
};

// Per-frame work that rides along with the spectrogram (tracking, envelope,
// trigger). The defaults do nothing: those parts plug in here.
class FrameHook {
 public:
  virtual ~FrameHook() = default;
  // Before a line is mapped to a column: the pixel (1..YSIZE) to paint in
  // level 15 for the tracked peak, or 0 for none.
  virtual int TrackedPixel(const int16_t* line, int lines) {
    (void)line; (void)lines;
    return 0;
  }
  // After every frame, analysed or not (SPECMODE 0): the frame's first raw
  // sample and how many samples follow it, and the line when there is one.
  virtual void AfterFrame(const int16_t* frame, int available, const int16_t* line, int lines) {
    (void)frame; (void)available; (void)line; (void)lines;
  }
  // With packing, after each packed column has been drawn, ColumnX advanced
  // past it and AfterFrame called for its last frame (the envelope draws
  // its packed extremes at x - 1).
  virtual void AfterPackedColumn() {}
};

// Run state advanced here and read by the display, tracking and cursor.
extern int32_t SpectraCount;  // frames analysed
extern int16_t ColumnX;       // screen column of the next column

// Frame history for the overlapped schedules: FFT + largest block.
constexpr int kMaxBlockSamples = 4096;

// Resets the overlap history, the carried tail and the pack accumulator
// (run start). `lead`: the first block begins with that many samples from
// before the input (a run's first block starts with the capture's history
// words, silence); without overlap the first frame begins after them, so
// that the first column holds the input and nothing else. It then overlaps
// the second frame by the lead, and the frames after it in the block keep
// their places (four columns a block stay four).
void ResetFrameSchedule(int lead = 0);

// Where the schedule stands after `blocks` blocks of `count` samples each
// from a reset with `lead`: the frames made, and the samples carried over
// to the next block (direct schedule; 0 otherwise). A stream can be taken
// up at such a block: ResumeFrameSchedule(carried, frames % PACK) after
// these blocks.
void ScheduleAfterBlocks(int64_t blocks, int count, int lead, int64_t* frames, int* carried);

// Resets as at run start, then takes up a stream in the middle: `carried`
// samples are waiting (their values still zero: the frames made from them
// are not the stream's) and `packed_frames` frames of the current packed
// column are counted (their sum still zero). After a block or two of the
// stream, and the frames of one packed column, the state is the stream's
// own again.
void ResumeFrameSchedule(int carried, int packed_frames);

// Frame starts of one block of `count` samples for the current settings.
// Overlapped and skipping schedules: history offsets c = 0, Xstep, 2 Xstep,
// ... while c <= count - 1. Direct schedule (Xstep = FFT): block offsets of
// whole frames, c + FFT <= count, from c = -(samples carried over), so that
// a block that is not a multiple of FFT hands its tail to the first frame of
// the next block (that frame starts before the block); in the first block
// after a reset with a lead, the first frame starts at c = lead (or, when no
// frame fits behind the lead, all frames start lead later). Writes up to `max`
// offsets and returns how many frames the block has.
int FrameStarts(int count, int* starts, int max);

// Processes one conditioned block: frames, analysis, columns to `sink` at
// ColumnX (advanced per column), the hook per frame, SpectraCount per frame.
// The hook sees each frame's samples in one piece; a direct frame that began
// in the block before is joined in the history for it.
// `lines` is the layout's number of spectrum lines L, `ysize` its column
// height.
void ProcessBlock(const int16_t* block, int count, int lines, int ysize, ColumnSink& sink,
                  FrameHook& hook);

}  // namespace velka
