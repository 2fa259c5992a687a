#include "render/render_walk.h"

#include <algorithm>
#include <cmath>

#include "acquisition/block_conditioning.h"
#include "acquisition/capture_ring.h"
#include "analysis/envelope.h"
#include "analysis/fixed_fft.h"
#include "analysis/frame_schedule.h"
#include "analysis/spectrum.h"
#include "analysis/tracking.h"
#include "output/event_clips.h"
#include "output/trigger.h"
#include "render/render_rows.h"
#include "settings/settings.h"

namespace velka {

namespace {

// Fewest blocks a stretch holds, and as a multiple of the blocks walked
// ahead of it: shorter stretches would spend their time on those.
constexpr int64_t kMinStretchBlocks = 64;
constexpr int64_t kStretchPerLeadIn = 8;
// Frames analysed in about the time the program takes to fork a worker.
constexpr int64_t kFramesAFork = 40;

// A live block is read this many words before its end, so every block
// begins with the last words of the one before it; the render hands the
// analysis the same windows. Before the file starts they are silence.
constexpr int kLead = kBlockLead;

// Collects each column and what the CSV says of it. A column is complete
// when the frame schedule draws it; the envelope of its frames arrives with
// each frame after it. Columns completed by a frame before `keep_from` are
// made (their state carries on) but not kept.
class RenderSink final : public ColumnSink, public FrameHook {
 public:
  RenderSink(ColumnStore* store, bool append, const Stretch& stretch, std::FILE* csv, int lines, int64_t keep_from)
      : store_(store), append_(append), first_column_(stretch.first_column), end_column_(stretch.end_column),
        next_column_(stretch.first_column), csv_(csv), lines_(lines), keep_from_(keep_from) {}

  int64_t Kept() const { return kept_; }

  void DrawColumn(int, const int16_t* levels, int count) override {
    keeping_ = SpectraCount >= keep_from_;
    if (keeping_) {
      if (append_) {
        store_->Add(levels, count);
      } else {
        // The byte of an odd first column or an even last one is half
        // the neighbouring stretch's.
        const int64_t x = next_column_;
        const bool shared = (x == first_column_ && (x & 1) != 0) || (x + 1 == end_column_ && (x & 1) == 0);
        store_->Put(static_cast<int>(x), levels, count, shared);
      }
      ++next_column_;
      ++kept_;
    }
    envelope_pending_ = true;
    if (csv_ == nullptr) return;  // what the CSV says of a column is for the CSV alone
    ColumnRow& row = row_;
    row = ColumnRow{};
    const SettingsBlock& st = Settings;
    const int pack = std::max<int>(st.PACK, 1);
    const int32_t first_frame = SpectraCount - (pack - 1);
    row.time_s = st.EffectiveRate > 0 ? static_cast<double>(first_frame) * st.Xstep / st.EffectiveRate : 0;
    if (st.TRACK == 1) {
      // The tracked peak of this column's line, found by TrackedPixel.
      row.has_peak = Track.peak_line > 0;
      row.peak_hz = Track.hz;
      row.peak_db = Track.db;
    } else {
      FindPeak(SpectrumLine, 1, lines_, &row);
    }
  }

  // With tracking on, the peak is marked in the column as a run marks it
  // (the run's status line and track file are not the render's business).
  int TrackedPixel(const int16_t* line, int lines) override {
    if (Settings.TRACK != 1) return 0;
    return TrackLine(line, lines, SpectraCount) > 0 ? Track.pixel : 0;
  }

  // The envelope of each frame as the run measures it; a column keeps the
  // largest of its frames'.
  void AfterFrame(const int16_t* frame, int available, const int16_t* line, int lines) override {
    const bool measured = (csv_ != nullptr || EventClipsOn()) && MeasureEnvelope(frame, available, line, lines);
    if (EventClipsOn()) {
      // The trigger of a run's normal layout, on the same envelope; its
      // events become clips.
      TriggerFrame test;
      test.envelope_min = Envelope.min;
      test.envelope_max = Envelope.max;
      TestTrigger(test);
      CountTriggerFrame();
    }
    if (csv_ == nullptr) return;
    if (measured) {
      envelope_ = std::max(envelope_, Envelope.pp);
      row_.has_envelope = true;
    }
    if (envelope_pending_) {
      // The row is complete with the envelope of the column's last frame.
      row_.envelope = envelope_;
      if (keeping_) {
        const std::string text = CsvRow(row_) + "\r\n";
        std::fwrite(text.data(), 1, text.size(), csv_);
      }
      envelope_pending_ = false;
      envelope_ = 0;
    }
  }

 private:
  ColumnStore* store_;
  bool append_;
  int64_t first_column_;
  int64_t end_column_;
  int64_t next_column_;
  std::FILE* csv_;
  ColumnRow row_;
  int lines_;
  int64_t keep_from_;
  int64_t kept_ = 0;
  bool keeping_ = false;
  bool envelope_pending_ = false;
  int32_t envelope_ = 0;
};

// First stream sample of block k: block 0 begins with the lead of silence.
int64_t BlockStart(const BlockPlan& plan, int64_t k) { return k == 0 ? 0 : k * plan.block - kLead; }

}  // namespace

BlockPlan PlanBlocks(int64_t total, int64_t expected) {
  const SettingsBlock& st = Settings;
  BlockPlan plan;
  plan.total = total;
  plan.block = std::clamp<int>(st.BLOCK, kLead + 1, kMaxBlockSize);
  plan.decimate = std::max<int>(st.DECIMATE, 1);
  plan.count = (plan.block + plan.decimate - 1) / plan.decimate;
  plan.ysize = std::clamp<int>(st.YSIZE, 1, kMaxColumn);
  plan.lines = NormalLayoutLines(st.FFT, plan.ysize);
  plan.pack = std::max<int>(st.PACK, 1);
  // As in a run, no frame analyses the silence ahead of the first block.
  plan.lead = (kLead + plan.decimate - 1) / plan.decimate;
  plan.analysed = st.SPECMODE > 0;
  // Block 0 takes block - 9 samples of the file, every other block `block`;
  // a stream that ends with a whole block is followed by an empty one.
  const int64_t first = plan.block - kLead, samples = total >= 0 ? total : expected;
  plan.blocks = samples < first ? 1 : 1 + (samples - first) / plan.block + 1;
  return plan;
}

int64_t FramesBefore(const BlockPlan& plan, int64_t block) {
  int64_t frames = 0;
  int carried = 0;
  ScheduleAfterBlocks(block, plan.count, plan.lead, &frames, &carried);
  return frames;
}

int64_t ColumnsBefore(const BlockPlan& plan, int64_t block) {
  if (!plan.analysed) return 0;
  return FramesBefore(plan, block) / plan.pack;
}

int64_t LeadInBlocks(const BlockPlan& plan) {
  const SettingsBlock& st = Settings;
  // The history of one frame, the frames of one packed column and the
  // samples a direct frame carries over, in whole blocks, and one more.
  const int64_t step = std::max<int>(std::max<int>(st.Xstep, st.FFT), 1);
  const int64_t samples = (plan.pack + 2) * step + 2 * static_cast<int64_t>(std::max<int>(st.FFT, 1));
  return (samples + plan.count - 1) / std::max(plan.count, 1) + 2;
}

std::vector<Stretch> CutStretches(const BlockPlan& plan, int workers) {
  const int64_t least = std::max(kMinStretchBlocks, kStretchPerLeadIn * LeadInBlocks(plan));
  const int64_t count = std::clamp<int64_t>(plan.blocks / least, 1, std::max(workers, 1));
  // The workers are forked one after the other and the program walks the
  // first stretch itself once all are: stretch i starts about i forks after
  // the first worker's, the first stretch last. Each is shorter by the
  // blocks walked in the forks before it starts, so that all end about
  // together. A fork costs about as long as analysing kFramesAFork frames;
  // no stretch is cut shorter than `least`.
  const SettingsBlock& st = Settings;
  const int64_t step = std::max<int>(st.Xstep >= 1 ? st.Xstep : st.FFT, 1);
  const int64_t frames_a_block = std::max<int64_t>(1, plan.count / step);
  int64_t fork_blocks = (kFramesAFork + frames_a_block - 1) / frames_a_block;
  // Start of stretch i, in blocks walked: the first stretch's count - 1
  // forks, stretch i's i - 1.
  auto start = [count](int64_t i) { return i == 0 ? count - 1 : i - 1; };
  int64_t starts = 0;
  for (int64_t i = 0; i < count; ++i) starts += start(i);
  // All end after `finish` blocks: stretch i holds finish - start(i) * fork_blocks.
  auto finish = [&] { return (plan.blocks + starts * fork_blocks) / count; };
  while (fork_blocks > 0 && finish() - (count - 1) * fork_blocks < least) --fork_blocks;
  const int64_t end = finish();
  std::vector<Stretch> stretches(static_cast<size_t>(count));
  int64_t first = 0;
  for (int64_t i = 0; i < count; ++i) {
    Stretch& s = stretches[static_cast<size_t>(i)];
    s.first_block = first;
    s.end_block = i + 1 == count ? plan.blocks : first + end - start(i) * fork_blocks;
    first = s.end_block;
    s.first_column = ColumnsBefore(plan, s.first_block);
    s.end_column = i + 1 == count ? -1 : ColumnsBefore(plan, s.end_block);
  }
  return stretches;
}

void PrepareSharedTables() {
  // A frame of silence: its transform is thrown away, the tables stay.
  int16_t frame[kFftMaxLength + 2] = {};
  const int length = std::clamp<int>(Settings.FFT, 2, kFftMaxLength);
  RealFft(frame, length);
}

int64_t WalkBlocks(const BlockPlan& plan, const Stretch& stretch, const StreamReader& read, ColumnStore* store,
                   bool append, std::FILE* csv, const std::function<bool(int64_t)>& done) {
  const int64_t start = std::max<int64_t>(0, stretch.first_block - (stretch.first_block > 0 ? LeadInBlocks(plan) : 0));
  int64_t frames = 0;
  int carried = 0;
  ScheduleAfterBlocks(start, plan.count, plan.lead, &frames, &carried);
  if (start == 0) {
    ResetFrameSchedule(plan.lead);
  } else {
    ResumeFrameSchedule(carried, static_cast<int>(frames % plan.pack));
  }
  SpectraCount = static_cast<int32_t>(frames);
  ColumnX = 0;
  std::fill(BlockBuffer, BlockBuffer + kBlockBufferWords, int16_t{0});
  RenderSink sink(store, append, stretch, csv, plan.lines, FramesBefore(plan, stretch.first_block));
  // Block k holds samples k*B - 9 .. k*B + B - 10 of the stream, as a live
  // block read 9 words early does: the first begins with 9 words of silence.
  for (int64_t k = start; k < stretch.end_block; ++k) {
    const int64_t first = BlockStart(plan, k);
    const int lead = k == 0 ? kLead : 0;
    std::fill(BlockBuffer, BlockBuffer + lead, int16_t{0});
    const int wanted = plan.block - lead;
    const int got = read(first, BlockBuffer + lead, wanted);
    // An empty block ends the stream; the first is analysed all the same.
    if (got == 0 && k != 0) break;
    std::fill(BlockBuffer + lead + got, BlockBuffer + plan.block, int16_t{0});
    ConditionBlock();
    ColumnX = 0;  // the render keeps its columns itself
    // The last block ends where the file does: no frames of silence after it
    // (samples too few for a whole frame at the very end make none).
    const int filled = lead + got;
    ProcessBlock(BlockBuffer, (filled + plan.decimate - 1) / plan.decimate, plan.lines, plan.ysize, sink, sink);
    if (done && !done(first + got)) break;
    if (got < wanted) break;
  }
  return sink.Kept();
}

}  // namespace velka
