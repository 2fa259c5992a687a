#include "render/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include <unistd.h>

#include "acquisition/capture_ring.h"
#include "output/event_clips.h"
#include "output/trigger.h"
#include "platform/emulated/sound_file_source.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/whole_file.h"
#include "render/bands_ahead.h"
#include "render/column_store.h"
#include "render/mapped_wav.h"
#include "render/png_stream.h"
#include "render/render_axes.h"
#include "render/render_rows.h"
#include "render/render_settings.h"
#include "render/render_walk.h"
#include "render/render_workers.h"
#include "render/side_by_side.h"
#include "settings/settings.h"

namespace velka {

namespace {

class Progress {
 public:
  Progress(bool shown, int64_t total) : shown_(shown && total > 0), total_(total) {}
  ~Progress() {
    if (shown_ && drawn_ >= 0) std::fputs("\n", stderr);
  }
  bool Shown() const { return shown_; }
  void At(int64_t done) {
    if (!shown_) return;
    const int percent = static_cast<int>(std::clamp<int64_t>(done * 100 / total_, 0, 100));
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

// The most columns the plan can make: a frame at most every Xstep samples,
// one more per block where a block's frames start afresh, then packed.
int64_t ColumnsAtMost(const BlockPlan& plan) {
  const SettingsBlock& st = Settings;
  const int64_t samples = plan.blocks * plan.count;
  const int step = st.Xstep >= 1 ? st.Xstep : std::max<int>(st.FFT, 1);
  return (samples / step + plan.blocks) / plan.pack + 1;
}

// Settings whose state runs through the whole file and never forgets:
// averaging and maximum hold of the spectra (SPECMODE 2, 3, 4), the random
// sequence of the dither, and the event clips (the trigger and its ring of
// samples before an event). They render on one core.
bool WholeFileState() {
  const SettingsBlock& st = Settings;
  return st.SPECMODE >= 2 || st.DITHER > 0 || EventClipsOn();
}

// The file read the ordinary way, in order; "-": the sound comes on
// standard input, read once to its end.
bool OpenSource(const RenderRequest& request, std::unique_ptr<SoundFileSource>* source, std::string* error) {
  *source = request.input_path == "-"
                ? SoundFileSource::OpenStream(STDIN_FILENO, "on standard input", request.channel, error)
                : SoundFileSource::Open(request.input_path, request.channel, error);
  return *source != nullptr;
}

}  // namespace

int RenderFile(const RenderRequest& request, std::string* error) {
  std::string message;
  // A whole 16-bit PCM WAV file is mapped and its rate and length read from
  // its header; the sound file library is needed only for a file of
  // another kind, or when the file is converted to another rate.
  MappedWav mapped;
  const bool whole_wav = mapped.MapWhole(request.input_path, request.channel);
  std::unique_ptr<SoundFileSource> source;
  if (!whole_wav && !OpenSource(request, &source, error)) return 1;
  const int file_rate = whole_wav ? mapped.Rate() : source->FileRate();
  const int64_t file_frames = whole_wav ? mapped.Frames() : source->FileFrames();
  // The interpreter and the setup files need the platform's text screen and
  // DOS services; with no keys, any question gets an empty reply.
  HeadlessOptions headless;
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform(headless, &message);
  if (platform == nullptr) {
    *error = message;
    return 1;
  }
  if (!PrepareRenderSettings(request, file_rate, error)) return 1;

  const SettingsBlock& st = Settings;
  const int rate = static_cast<int>(std::lround(st.SF));
  if (whole_wav && rate != file_rate && !OpenSource(request, &source, error)) return 1;
  if (source != nullptr && !source->Start(rate, &message)) {
    *error = message;
    return 1;
  }
  // The samples expected: the file's, at the rate analysed. A file at the
  // analysed rate holds exactly these; a converted one about these.
  const int64_t expected =
      static_cast<int64_t>(std::ceil(static_cast<double>(file_frames) * rate / file_rate));
  const int threads = request.jobs > 0 ? request.jobs : AvailableCores();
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

  // A 16-bit PCM WAV file at the analysed rate is read where it lies, in
  // any order; anything else is read and converted in order by the source,
  // to its end.
  const bool in_place =
      whole_wav ? rate == file_rate : file_rate == rate && mapped.Map(request.input_path, rate, request.channel, expected);
  const BlockPlan plan = PlanBlocks(in_place ? expected : -1, expected);
  StreamReader read;
  if (in_place) {
    read = [&mapped, &plan](int64_t first, int16_t* out, int count) {
      const int got = static_cast<int>(std::clamp<int64_t>(plan.total - first, 0, count));
      mapped.Copy(first, got, out);
      mapped.Release(first);
      return got;
    };
  } else {
    read = [&source](int64_t, int16_t* out, int count) { return source->ReadOnce(out, count); };
  }
  // Event clips: the trigger's settings from the commands, the clip folder
  // from --clips; a block begins kLead words before the file.
  ResetTriggerRun();
  SetClipFolder(clips_folder);
  if (!clips_folder.empty()) {
    StartClipSound(-kBlockLead);
    if (!EventClipsOn()) {
      *error = "--clips needs the clip length: TRIGCLIP before,after in --commands or a setup file";
      return 1;
    }
  }
  const std::vector<Stretch> stretches =
      in_place && threads > 1 && !WholeFileState() ? CutStretches(plan, threads) : std::vector<Stretch>(1);
  const bool side_by_side = stretches.size() > 1;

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
  ColumnStore store(plan.ysize);
  if (!store.Reserve(ColumnsAtMost(plan), side_by_side)) {
    *error = "not enough memory for the picture of " + request.input_path;
    return 1;
  }
  Progress progress(request.progress, expected);
  // A plain picture of the columns as made is compressed by the workers
  // once every column is in the store.
  BandsAhead ahead;
  const bool bands_ahead = side_by_side && !request.axes && request.width <= 0 &&
                           ahead.Reserve(store, ColumnsAtMost(plan), LevelPalette(false));
  const AfterWalk after = bands_ahead ? ahead.Work() : AfterWalk();
  if (side_by_side) {
    if (!WalkSideBySide(plan, stretches, read, &store, with_csv ? csv.Stream() : nullptr,
                        progress.Shown() ? [&progress](int64_t done) { progress.At(done); } : std::function<void(int64_t)>(),
                        error, bands_ahead ? &after : nullptr))
      return 1;
  } else {
    Stretch whole;
    whole.end_block = std::numeric_limits<int64_t>::max();  // to the stream's end
    WalkBlocks(plan, whole, read, &store, true, with_csv ? csv.Stream() : nullptr,
               [&progress](int64_t done) {
                 progress.At(done);
                 return true;
               });
  }
  FinishEventClips();
  SetClipFolder("");
  const std::string clips_message = ClipsMessage();
  if (!clips_message.empty() && !ClipsStopped()) std::fprintf(stderr, "velka: %s\n", clips_message.c_str());
  if (store.Failed()) {
    *error = "not enough memory for the picture of " + request.input_path;
    return 1;
  }
  if (store.Columns() == 0) {
    *error = "the sound file " + request.input_path + " is too short for one frame";
    return 1;
  }

  // Packing makes a smaller store; without it the columns are used as kept.
  const bool packing = request.width > 0 && request.width < store.Columns();
  const ColumnStore packed = packing ? store.Packed(request.width) : ColumnStore(plan.ysize);
  const ColumnStore& shown = packing ? packed : store;
  if (packed.Failed()) {
    *error = "not enough memory for the picture of " + request.input_path;
    return 1;
  }
  if (request.axes) {
    const IndexedPicture picture = PictureWithAxes(shown, request, store.Columns(), file_rate);
    if (!WriteIndexedPng(picture, request.png_path, threads, error)) return 1;
  } else {
    // The rows go to the encoder straight from the store.
    PngRows rows;
    rows.width = shown.Columns();
    rows.height = shown.Height();
    rows.palette = LevelPalette(false);
    rows.rows = [&shown](int first, int count, uint8_t* out) { shown.PictureRows(first, count, out); };
    const std::vector<ReadyBand> ready = bands_ahead && !packing ? ahead.Ready() : std::vector<ReadyBand>();
    if (!WritePngRows(rows, request.png_path, threads, error, &ready)) return 1;
  }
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
