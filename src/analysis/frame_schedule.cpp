#include "analysis/frame_schedule.h"

#include <algorithm>

#include "analysis/run_hooks.h"
#include "analysis/spectrum.h"
#include "settings/settings.h"

namespace velka {

int32_t SpectraCount = 0;
int16_t ColumnX = 0;

namespace {

int16_t History[kMaxFft + kMaxBlockSamples];
int Starts[kMaxBlockSamples];
// Direct schedule: the samples of the last block that did not fill a frame
// (History[0..Carried-1]); the next block's first frame begins with them.
int Carried = 0;
// Direct schedule: samples at the front of the next block that come from
// before the input (a run's first block begins with its history words); the
// block's first frame begins after them.
int Lead = 0;
int16_t PackAccumulator[kMaxLines + 1];
// The line of the frame that completes a packed column.
int16_t FrameLine[kMaxLines + 1];
int PackedFrames = 0;

int Step() {
  const int step = Settings.Xstep;
  // A zero step would never end the block.
  if (step >= 1) return step;
  return Settings.FFT >= 1 ? Settings.FFT : 1;
}

bool Direct() { return Step() == Settings.FFT; }

void UpdateHistory(const int16_t* block, int count) {
  const int fft = Settings.FFT;
  // The last FFT samples before this block move to the front.
  std::copy(History + count, History + count + fft, History);
  std::copy(block, block + count, History + fft);
}

void DrawLine(const int16_t* line, int lines, int ysize, ColumnSink& sink, FrameHook& hook) {
  const int peak = hook.TrackedPixel(line, lines);
  LineToColumn(line, ysize);
  if (peak >= 1 && peak <= ysize) Column[peak] = 15;
  sink.DrawColumn(ColumnX, Column + 1, ysize);
}

void Accumulate(int lines, int pack) {
  if (Settings.PACKMODE == 1) {
    for (int i = 1; i <= lines; ++i)
      PackAccumulator[i] = static_cast<int16_t>(PackAccumulator[i] + SpectrumLine[i] / pack);
  } else {
    for (int i = 1; i <= lines; ++i) PackAccumulator[i] = std::max(PackAccumulator[i], SpectrumLine[i]);
  }
}

// The samples from `end` (the end of the block's last frame, counted from
// the block's start; negative when the frames did not reach into the block)
// to the block's end wait for the next block, at the front of the history.
void KeepTail(const int16_t* block, int count, int end) {
  if (end >= 0) {
    std::copy(block + end, block + count, History);
    Carried = count - end;
    return;
  }
  const int from = Carried + end;  // the carried samples no frame took
  if (from > 0) std::copy(History + from, History + Carried, History);
  std::copy(block, block + count, History - end);
  Carried = count - end;
}

}  // namespace

void ResetFrameSchedule(int lead) {
  std::fill(std::begin(History), std::end(History), int16_t{0});
  std::fill(std::begin(PackAccumulator), std::end(PackAccumulator), int16_t{0});
  PackedFrames = 0;
  Carried = 0;
  Lead = std::max(lead, 0);
}

void ScheduleAfterBlocks(int64_t blocks, int count, int lead, int64_t* frames, int* carried) {
  *frames = 0;
  *carried = 0;
  if (blocks <= 0) return;
  if (!Direct()) {
    const int step = Step();
    *frames = blocks * ((count + step - 1) / step);
    return;
  }
  // The first block, as FrameStarts and KeepTail cut it after a reset with
  // the lead; then every sample is in one frame: whole frames of the
  // samples so far.
  const int fft = Settings.FFT;
  int64_t first_frames = 0;
  int first_carried = 0;
  if (lead > 0 && lead + fft <= count) {
    first_frames = count / fft;
    const int last = first_frames >= 2 ? static_cast<int>(first_frames - 1) * fft : lead;
    first_carried = count - (last + fft);
  } else if (lead > 0) {
    first_carried = count - std::min(lead, count);
  } else {
    first_frames = count / fft;
    first_carried = count % fft;
  }
  const int64_t samples = first_carried + (blocks - 1) * count;
  *frames = first_frames + samples / fft;
  *carried = static_cast<int>(samples % fft);
}

void ResumeFrameSchedule(int carried, int packed_frames) {
  ResetFrameSchedule();
  Carried = std::clamp(carried, 0, kMaxFft);
  PackedFrames = packed_frames;
}

int FrameStarts(int count, int* starts, int max) {
  const int step = Step();
  int frames = 0;
  if (Direct()) {
    // Whole frames only: a block that is not a multiple of FFT (DECIMATE 3,
    // 5, 6 or 7) leaves its tail for the first frame of the next block, so
    // every sample is analysed once and every frame holds FFT samples.
    const int fft = Settings.FFT;
    int c = -Carried;
    if (Lead > 0 && Lead + fft <= count) {
      // The first frame begins after the lead and overlaps the next one by
      // it; the frames after it keep their places.
      if (frames < max) starts[frames] = Lead;
      ++frames;
      c += fft;
    } else if (Lead > 0) {
      c = Lead;  // no frame fits behind the lead: the frames begin there
    }
    for (; c + fft <= count; c += fft) {
      if (frames < max) starts[frames] = c;
      ++frames;
    }
    return frames;
  }
  for (int c = 0; c <= count - 1; c += step) {
    if (frames < max) starts[frames] = c;
    ++frames;
  }
  return frames;
}

void ProcessBlock(const int16_t* block, int count, int lines, int ysize, ColumnSink& sink,
                  FrameHook& hook) {
  const SettingsBlock& st = Settings;
  const int fft = st.FFT;
  if (fft < 1 || fft > kMaxFft) return;  // not refreshed yet: no frames
  if (count > kMaxBlockSamples) count = kMaxBlockSamples;
  if (lines > kMaxLines) lines = kMaxLines;
  if (ysize > kMaxColumn) ysize = kMaxColumn;
  TapBlock(block, count);
  // The zoomed view reads lines up to YSIZE + zoom offset.
  int analysed = lines;
  if (fft == 1024 && st.ZoomFactor == 2) analysed = std::max(analysed, std::min(kMaxLines, ysize + st.ZoomStart));

  const bool direct = Direct();
  if (!direct) {
    UpdateHistory(block, count);
    Carried = 0;
  }
  // Direct: frames lie in the block, but the first one starts with the
  // carried tail of the block before (then it is joined in the history).
  const int16_t* source = direct ? block : History;
  const int sourceCount = direct ? count : fft + count;
  int joined = 0;  // block samples behind the carried tail, FFT + 1 at most (the pre-filters read one more)
  if (direct && Carried > 0) {
    joined = std::min(fft + 1, count);
    std::copy(block, block + joined, History + Carried);
  }
  const int pack = st.PACK > 1 ? st.PACK : 1;
  const int frames = FrameStarts(count, Starts, kMaxBlockSamples);
  for (int f = 0; f < frames; ++f) {
    const int c = Starts[f];
    const int16_t* frame = source + c;
    int available = sourceCount - c;
    if (c < 0) {
      frame = History + Carried + c;
      available = joined - c;
    }
    const bool analyse = st.SPECMODE > 0;
    if (analyse) AnalyseFrame(frame, available, analysed);
    // The hook reads the frame's own line, also when the frame completes a
    // packed column and the line is then replaced by the column's.
    const int16_t* frame_line = analyse ? SpectrumLine : nullptr;
    bool column_done = false;
    if (analyse && pack > 1) {
      Accumulate(analysed, pack);
      if (++PackedFrames >= pack) {
        std::copy(SpectrumLine + 1, SpectrumLine + analysed + 1, FrameLine + 1);
        frame_line = FrameLine;
        std::copy(PackAccumulator + 1, PackAccumulator + analysed + 1, SpectrumLine + 1);
        DrawLine(SpectrumLine, analysed, ysize, sink, hook);
        std::fill(PackAccumulator, PackAccumulator + analysed + 1, int16_t{0});
        PackedFrames = 0;
        ++ColumnX;
        column_done = true;
      }
    } else if (analyse) {
      DrawLine(SpectrumLine, analysed, ysize, sink, hook);
    }
    hook.AfterFrame(frame, available, frame_line, analyse ? analysed : 0);
    // The column's last frame belongs to it: the hook has seen it first.
    if (column_done) hook.AfterPackedColumn();
    ++SpectraCount;
    // Without a spectrum nothing is packed: every frame has its own column.
    if (pack == 1 || !analyse) ++ColumnX;
  }
  if (direct) KeepTail(block, count, frames > 0 ? Starts[frames - 1] + fft : std::min(Lead, count) - Carried);
  Lead = 0;
}

}  // namespace velka
