#include "render/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "acquisition/block_conditioning.h"
#include "acquisition/capture_ring.h"
#include "analysis/frame_schedule.h"
#include "analysis/envelope.h"
#include "analysis/spectrum.h"
#include "analysis/tracking.h"
#include "output/event_clips.h"
#include "output/trigger.h"
#include "platform/emulated/sound_file_source.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/whole_file.h"
#include "render/column_store.h"
#include "render/render_axes.h"
#include "render/render_rows.h"
#include "render/render_settings.h"
#include "settings/settings.h"

namespace velka {

namespace {

// A live block is read this many words before its end, so every block
// begins with the last words of the one before it; the render hands the
// analysis the same windows. Before the file starts they are silence.
constexpr int kLead = kBlockLead;

// Collects each column and what the CSV says of it. A column is complete
// when the frame schedule draws it; the envelope of its frames arrives with
// each frame after it.
class RenderSink final : public ColumnSink, public FrameHook {
 public:
  // `csv` may be null: no rows are kept.
  RenderSink(ColumnStore* store, WholeFileWriter* csv, int lines) : store_(store), csv_(csv), lines_(lines) {}

  void DrawColumn(int, const int16_t* levels, int count) override {
    store_->Add(levels, count);
    if (csv_ == nullptr) return;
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
    envelope_pending_ = true;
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
      csv_->Write(CsvRow(row_) + "\r\n");
      envelope_pending_ = false;
      envelope_ = 0;
    }
  }

 private:
  ColumnStore* store_;
  WholeFileWriter* csv_;
  ColumnRow row_;
  int lines_;
  bool envelope_pending_ = false;
  int32_t envelope_ = 0;
};

class Progress {
 public:
  Progress(bool shown, int64_t total) : shown_(shown && total > 0), total_(total) {}
  ~Progress() {
    if (shown_ && drawn_ >= 0) std::fputs("\n", stderr);
  }
  void At(int64_t done) {
    if (!shown_) return;
    const int percent = static_cast<int>(std::min<int64_t>(100, done * 100 / total_));
    if (percent == drawn_) return;
    drawn_ = percent;
    char bar[41];
    const int filled = percent * 40 / 100;
    for (int i = 0; i < 40; ++i) bar[i] = i < filled ? '#' : '.';
    bar[40] = 0;
    std::fprintf(stderr, "\rrendering [%s] %3d%%", bar, percent);
    std::fflush(stderr);
  }

 private:
  bool shown_;
  int64_t total_;
  int drawn_ = -1;
};

}  // namespace

int RenderFile(const RenderRequest& request, std::string* error) {
  std::string message;
  std::unique_ptr<SoundFileSource> source = SoundFileSource::Open(request.input_path, request.channel, &message);
  if (source == nullptr) {
    *error = message;
    return 1;
  }
  // The interpreter and the setup files need the platform's text screen and
  // DOS services; with no keys, any question gets an empty reply.
  HeadlessOptions headless;
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform(headless, &message);
  if (platform == nullptr) {
    *error = message;
    return 1;
  }
  if (!PrepareRenderSettings(request, source->FileRate(), error)) return 1;

  const SettingsBlock& st = Settings;
  const int rate = static_cast<int>(std::lround(st.SF));
  const int block = std::clamp<int>(st.BLOCK, kLead + 1, kMaxBlockSize);
  const int decimate = std::max<int>(st.DECIMATE, 1);
  const int ysize = std::clamp<int>(st.YSIZE, 1, kMaxColumn);
  const int lines = NormalLayoutLines(st.FFT, ysize);
  if (!source->Start(rate, &message)) {
    *error = message;
    return 1;
  }
  std::string clips_folder;
  if (!request.clips_folder.empty()) {
    std::error_code failure;
    clips_folder = std::filesystem::absolute(request.clips_folder, failure).string();
    if (failure || !std::filesystem::is_directory(clips_folder, failure)) {
      *error = "--clips " + request.clips_folder + ": no such folder";
      return 1;
    }
    clips_folder += '/';
  }

  // The CSV goes to its temporary file row by row, so that its rows take no
  // memory; it replaces the final name only after the picture is written.
  WholeFileWriter csv;
  const bool with_csv = !request.csv_path.empty();
  if (with_csv) {
    if (!csv.Open(request.csv_path)) {
      *error = csv.Error();
      return 1;
    }
    csv.Write(std::string(kCsvHeader) + "\r\n");
  }
  ColumnStore store(ysize);
  RenderSink sink(&store, with_csv ? &csv : nullptr, lines);
  // As in a run, no frame analyses the silence ahead of the first block.
  ResetFrameSchedule((kLead + decimate - 1) / decimate);
  SpectraCount = 0;
  ColumnX = 0;
  std::fill(BlockBuffer, BlockBuffer + kBlockBufferWords, int16_t{0});
  // The samples expected, for the progress bar: the file's, at the rate
  // analysed.
  const int64_t expected = static_cast<int64_t>(
      std::ceil(static_cast<double>(source->FileFrames()) * rate / source->FileRate()));
  Progress progress(request.progress, expected);
  // Event clips: the trigger's settings from the commands, the clip folder
  // from --clips; a block begins kLead words before the file.
  ResetTriggerRun();
  SetClipFolder(clips_folder);
  if (!clips_folder.empty()) {
    StartClipSound(-kLead);
    if (!EventClipsOn()) {
      *error = "--clips needs the clip length: TRIGCLIP before,after in --commands or a setup file";
      return 1;
    }
  }
  // Block k holds samples k*B - 9 .. k*B + B - 10 of the stream, as a live
  // block read 9 words early does: the first begins with 9 words of silence.
  int64_t consumed = 0;
  for (bool first = true;; first = false) {
    const int lead = first ? kLead : 0;
    std::fill(BlockBuffer, BlockBuffer + lead, int16_t{0});
    const int wanted = block - lead;
    const int got = source->ReadOnce(BlockBuffer + lead, wanted);
    if (got == 0 && !first) break;
    std::fill(BlockBuffer + lead + got, BlockBuffer + block, int16_t{0});
    consumed += got;
    ConditionBlock();
    ColumnX = 0;  // the render keeps its columns itself
    // The last block ends where the file does: no frames of silence after it
    // (samples too few for a whole frame at the very end make none).
    const int filled = lead + got;
    ProcessBlock(BlockBuffer, (filled + decimate - 1) / decimate, lines, ysize, sink, sink);
    progress.At(consumed);
    if (got < wanted) break;
  }
  FinishEventClips();
  SetClipFolder("");
  const std::string clips_message = ClipsMessage();
  if (!clips_message.empty() && !ClipsStopped()) std::fprintf(stderr, "velka: %s\n", clips_message.c_str());
  if (store.Columns() == 0) {
    *error = "the sound file " + request.input_path + " is too short for one frame";
    return 1;
  }

  // Packing makes a smaller store; without it the columns are used as kept.
  const bool packing = request.width > 0 && request.width < store.Columns();
  const ColumnStore packed = packing ? store.Packed(request.width) : ColumnStore(ysize);
  const ColumnStore& shown = packing ? packed : store;
  IndexedPicture picture = request.axes ? PictureWithAxes(shown, request, store.Columns(), source->FileRate())
                                        : PlainPicture(shown);
  if (!WriteIndexedPng(picture, request.png_path, error)) return 1;
  if (with_csv && !csv.Commit()) {
    *error = csv.Error();
    return 1;
  }
  // The picture is there; clips that a full disk stopped are a failure.
  if (ClipsStopped()) {
    *error = clips_message;
    return 1;
  }
  return 0;
}

}  // namespace velka
