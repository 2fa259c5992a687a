#include "analysis/frame_schedule.h"

#include <algorithm>

#include "analysis/spectrum.h"
#include "settings/settings.h"

namespace velka {

int32_t SpectraCount = 0;
int16_t ColumnX = 0;

namespace {

int16_t History[kMaxFft + kMaxBlockSamples];
int Starts[kMaxBlockSamples];
int16_t PackAccumulator[kMaxLines + 1];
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

}  // namespace

void ResetFrameSchedule() {
  std::fill(std::begin(History), std::end(History), int16_t{0});
  std::fill(std::begin(PackAccumulator), std::end(PackAccumulator), int16_t{0});
  PackedFrames = 0;
}

int FrameStarts(int count, int* starts, int max) {
  const int step = Step();
  int frames = 0;
  // Every sample of the block starts or lies in a frame: with DECIMATE 3, 5,
  // 6 or 7 the block is not a multiple of FFT, and its last direct frame
  // runs past the block's samples. AnalyseFrame takes what lies beyond them
  // as 0, the zeros decimation leaves after the samples, so the tail is
  // analysed without reading past the block.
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
  // The zoomed view reads lines up to YSIZE + zoom offset.
  int analysed = lines;
  if (fft == 1024 && st.ZoomFactor == 2) analysed = std::max(analysed, std::min(kMaxLines, ysize + st.ZoomStart));

  const bool direct = Direct();
  const int16_t* source = block;
  int sourceCount = count;
  if (!direct) {
    UpdateHistory(block, count);
    source = History;
    sourceCount = fft + count;
  }
  const int pack = st.PACK > 1 ? st.PACK : 1;
  const int frames = FrameStarts(count, Starts, kMaxBlockSamples);
  for (int f = 0; f < frames; ++f) {
    const int c = Starts[f];
    const int16_t* frame = source + c;
    const int available = sourceCount - c;
    const bool analyse = st.SPECMODE > 0;
    if (analyse) AnalyseFrame(frame, available, analysed);
    if (analyse && pack > 1) {
      Accumulate(analysed, pack);
      if (++PackedFrames >= pack) {
        std::copy(PackAccumulator + 1, PackAccumulator + analysed + 1, SpectrumLine + 1);
        DrawLine(SpectrumLine, analysed, ysize, sink, hook);
        std::fill(PackAccumulator, PackAccumulator + analysed + 1, int16_t{0});
        PackedFrames = 0;
        ++ColumnX;
        hook.AfterPackedColumn();
      }
    } else if (analyse) {
      DrawLine(SpectrumLine, analysed, ysize, sink, hook);
    }
    hook.AfterFrame(frame, available, analyse ? SpectrumLine : nullptr, analyse ? analysed : 0);
    ++SpectraCount;
    if (pack == 1) ++ColumnX;
  }
}

}  // namespace velka
