#include "acquisition/playback.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "acquisition/block_conditioning.h"
#include "acquisition/capture_ring.h"
#include "acquisition/pause_keys.h"
#include "acquisition/run_keys.h"
#include "acquisition/sound_card_driver.h"
#include "acquisition/time_log.h"
#include "analysis/frame_schedule.h"
#include "display/layout.h"
#include "display/overlays.h"
#include "output/event_clips.h"
#include "output/run_files.h"
#include "platform/dos_file.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

constexpr int kHalfWords = kRingWords / 2;
constexpr int kWipePause = 4000;
constexpr int kPlayTextColour = 12;
constexpr double kKeyWaitSeconds = 1.0 / 60;
constexpr long kStalledPolls = 1000000;

int16_t chunk[kChunkSamples];
unsigned char chunk_bytes[kChunkBytes];

bool HostQuit() { return Pc().host != nullptr && Pc().host->QuitRequested(); }
bool Stopped() { return Run.stop_flag == 1 || HostQuit(); }

void Say(int row, int col, const std::string& text) { Pc().text.PrintAt(row, col, text, Pc().text.Colour()); }

// One 4,096-sample half of a chunk through the run's conditioning (no
// dither: the samples are already quantised), then the step.
void PlayBlock(const int16_t* samples, PlayedBlockStep step) {
  std::copy(samples, samples + kPlayBlock, BlockBuffer);
  const int16_t dither = Settings.DITHER;
  Settings.DITHER = 0;
  ConditionBlock();
  Settings.DITHER = dither;
  step(BlockBuffer, kPlayBlock / std::max<int>(Settings.DECIMATE, 1));
}

// The data being played: the file itself at its data start, or the
// converted samples; positioned at the start offset.
int16_t OpenPlayData() {
  int16_t handle = Playback.converted_handle;
  if (handle == kNoHandle) {
    int error = 0;
    handle = DosOpen(Playback.file_name, FileAccess::kRead, kShareExclusive, &error);
    if (handle == kNoHandle) return kNoHandle;
  }
  // A start far past the end plays nothing; the seek only has to stay a
  // valid position.
  const int64_t position = int64_t{Playback.data_start} + Playback.start_offset;
  DosSeek(handle, static_cast<int32_t>(std::min<int64_t>(position, INT32_MAX)));
  return handle;
}

void ClosePlayData(int16_t handle) {
  if (handle != Playback.converted_handle) DosClose(handle);
}

// The next chunk of data into `chunk`, zeros after the end. The data ends at
// its length (a WAV file's data chunk may be followed by other chunks) or at
// the end of the file. Returns the samples read. A last odd byte is half a
// sample: it is never read, so what is left then counts as nothing, and the
// players end.
int ReadChunk(int16_t handle, int32_t* bytes_left) {
  const int32_t want = std::clamp<int32_t>(*bytes_left, 0, kChunkBytes) & ~1;
  int error = 0;
  const int32_t got = want > 0 ? DosRead(handle, chunk_bytes, want, &error) : 0;
  const int samples = got / 2;
  for (int i = 0; i < samples; ++i) chunk[i] = static_cast<int16_t>(chunk_bytes[2 * i] | (chunk_bytes[2 * i + 1] << 8));
  std::fill(chunk + samples, chunk + kChunkSamples, int16_t{0});
  *bytes_left = got < want ? 0 : *bytes_left - got;
  if (*bytes_left < 2) *bytes_left = 0;
  Playback.samples_read += samples;
  return samples;
}

// Whole samples only: a length under two bytes plays nothing.
int32_t DataBytesToPlay() {
  const int32_t bytes = std::max<int32_t>(Playback.data_bytes - Playback.start_offset, 0);
  return bytes < 2 ? 0 : bytes;
}

// The ring half that starts `half` bytes after the ring's first word.
int16_t* RingHalf(int half) { return SampleArray + Ring.RingStart + half / 2; }

// Polls the card: the half it is reading now (16384 for the second half,
// else 0), with the count shown and the interrupt acknowledged when the
// ring came round.
int PollHalf(uint16_t* last_count) {
  const uint16_t count = ReadDmaCount();
  if (count > *last_count) AckDspInterrupt();
  *last_count = count;
  Say(kPlayCountRow, kPlayCountColumn, PrintInt(count));
  return count < kHalfWords ? kChunkBytes : 0;
}

// Idles until the card is about to leave the half it reads.
void WaitForHalfChange(uint16_t count) {
  if (Pc().card_wait == nullptr) return;
  const int words = count >= kHalfWords ? count - kHalfWords + 1 : count + 1;
  Pc().card_wait->WaitForWords(words);
}

// The paced loop shared by the file and the tone. The card never plays a
// word the player has not written: the first ring half gets the first chunk
// before the transfer starts, and whenever the card enters a half, the half
// it has just finished gets the next chunk while the half it now plays is
// analysed, so the picture keeps pace with the sound. `fill` writes the next
// chunk into a ring half (false: no data was left for it); the loop ends when
// the card enters a half that got no data, all data played. False when there
// is no card to play through.
template <typename Fill, typename Process>
bool PacedLoop(int32_t rate, Fill fill, Process process) {
  bool has_data[2] = {fill(RingHalf(0)), false};
  std::fill(RingHalf(kChunkBytes), RingHalf(kChunkBytes) + kChunkSamples, int16_t{0});
  if (StartTransfer(TransferMode::kOutput16, 1, rate) != 0) return false;
  Playback.half_mark = kNoHalfYet;
  uint16_t last_count = 0;
  long unchanged = 0;
  while (!Stopped()) {
    const uint16_t before = last_count;
    const int half = PollHalf(&last_count);
    if (half == Playback.half_mark) {
      // A card whose count never moves would hold the player for ever.
      unchanged = last_count == before ? unchanged + 1 : 0;
      if (unchanged > kStalledPolls) break;
      WaitForHalfChange(last_count);
      continue;
    }
    Playback.half_mark = static_cast<int16_t>(half);
    const int entered = half == 0 ? 0 : 1;
    if (!has_data[entered]) break;
    has_data[1 - entered] = fill(RingHalf(half == 0 ? kChunkBytes : 0));
    process(RingHalf(half));
  }
  StopTransfer();
  return true;
}

void WipeColumns(int top, int bottom) {
  Graphics* g = Pc().graphics;
  if (g == nullptr) return;
  for (int x = ColumnX; x <= Layout.right_edge; ++x) {
    g->Line(x, bottom, x, top, Settings.BACKC);
    SoftwareDelay(kWipePause);
  }
}

void PrepareDisplay() {
  if (Settings.DisplayMode != 0) {
    if (Pc().graphics != nullptr) Pc().graphics->Clear(0);
    Pc().text.Clear();
  }
  SetUpLayout();
  if (Settings.DisplayMode == 1) DrawStripAxes();
  if (Settings.DisplayMode == 2) DrawVerticalAxes();
}

}  // namespace

void ShowPlayedBlock(const int16_t* block, int count) {
  LayoutBlock(block, count);
  RunKeys();
}

std::string PlayStatusLine() {
  std::string line = Playback.file_name + PrintInt(Playback.data_bytes / 2) + "s";
  if (static_cast<float>(Playback.play_rate) != Settings.SF) line += PrintNumber(Settings.SF) + "s/s >>";
  return line + PrintInt(Playback.play_rate) + "s/s";
}

void PlayPaced(PlayedBlockStep step) {
  Playback.half_mark = kNoHalfYet;
  Playback.samples_read = 0;
  Say(kPlayStatusRow, kPlayStatusColumn, PlayStatusLine());
  const int16_t handle = OpenPlayData();
  if (handle == kNoHandle) return;
  Pc().text.SetColour(kPlayTextColour);
  int32_t bytes_left = DataBytesToPlay();
  const bool played = PacedLoop(
      Playback.play_rate,
      [&](int16_t* ring_half) {
        const int samples = ReadChunk(handle, &bytes_left);
        std::copy(chunk, chunk + kChunkSamples, ring_half);
        return samples > 0;
      },
      [&](const int16_t* ring_half) {
        for (int h = 0; h < 2 && !Stopped(); ++h) PlayBlock(ring_half + h * kPlayBlock, step);
      });
  ClosePlayData(handle);
  // No card to pace the picture: the file is analysed as when muted.
  if (!played) PlayMute(step);
}

void PlayMute(PlayedBlockStep step) {
  Playback.samples_read = 0;
  Say(kPlayStatusRow, kPlayStatusColumn, Playback.file_name);
  const int16_t handle = OpenPlayData();
  if (handle == kNoHandle) return;
  Pc().text.SetColour(kPlayTextColour);
  int32_t bytes_left = DataBytesToPlay();
  while (!Stopped() && bytes_left > 0) {
    ReadChunk(handle, &bytes_left);
    for (int h = 0; h < 2 && !Stopped(); ++h) PlayBlock(chunk + h * kPlayBlock, step);
  }
  ClosePlayData(handle);
}

void PlayTone(PlayedBlockStep step) {
  SettingsBlock& s = Settings;
  Playback.play_rate = static_cast<int32_t>(RoundHalfEven(s.SF));
  // The phase goes i / P: P = SF / (2 * SynthFreq) / pi samples per radian.
  const double period = s.SynthFreq > 0 ? s.SF / (s.SynthFreq * 2.0) / std::numbers::pi : 0;
  const int block = std::clamp<int>(s.BLOCK, 1, kMaxBlockSize);
  PacedLoop(
      Playback.play_rate,
      [&](int16_t* ring_half) {
        for (int i = 0; i < kChunkSamples; ++i)
          ring_half[i] =
              period > 0 ? static_cast<int16_t>(RoundHalfEven(std::sin(i / period) * kToneAmplitude)) : int16_t{0};
        return true;
      },
      [&](const int16_t* ring_half) {
        std::copy(ring_half, ring_half + block, BlockBuffer);
        for (int i = 0; i < block; ++i) {
          int32_t v = BlockBuffer[i];
          if (s.OffsetOn == 1) v -= s.OFFSET;
          if (s.GAINUP > 1) v = static_cast<int16_t>(static_cast<uint16_t>(v)) * s.GAINUP;
          BlockBuffer[i] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v)));
        }
        step(BlockBuffer, block);
      });
}

void PlayAndShow(PlayMode mode) {
  SettingsBlock& s = Settings;
  // The run's own preparation: track, envelope and trigger outputs,
  // stopwatch, strip pause.
  PrepareRunOutputs();
  StartStopwatch();
  SetStripPauseHandler(PauseStrip);
  std::fill(RingHalf(0), RingHalf(0) + kRingWords, int16_t{0});
  std::fill(BlockBuffer, BlockBuffer + kBlockBufferWords, int16_t{0});
  ResetFrameSchedule();
  const int16_t saved_block = s.BLOCK;
  s.BLOCK = kPlayBlock;
  if (Pc().graphics != nullptr) Pc().graphics->Clear(0);
  Pc().text.Clear();
  PrepareDisplay();
  // The clips' times are the file's: the first block is the start offset's.
  StartClipSound(mode == PlayMode::kTone ? 0 : Playback.start_offset / 2);
  SpectraCount = 0;
  Run = RunState{};
  Playback.play_mode = mode;
  if (mode == PlayMode::kPaced) PlayPaced(ShowPlayedBlock);
  if (mode == PlayMode::kMute) PlayMute(ShowPlayedBlock);
  if (mode == PlayMode::kTone) PlayTone(ShowPlayedBlock);
  if (s.DisplayMode == 0) {
    WipeColumns(Layout.top_row + 1, Layout.base_row);
    // The envelope band's centre row lies EnveBase rows above the base row.
    const int centre = Layout.base_row - s.EnveBase;
    if (s.ENVEMODE > 0) WipeColumns(centre - s.ENVES, centre + s.ENVES);
  }
  Run.stop_flag = 0;
  while (Run.stop_flag != 1 && !HostQuit()) {
    RunKeys();
    if (Pc().clock != nullptr) Pc().clock->Sleep(kKeyWaitSeconds);
  }
  CloseRunFiles();
  Pc().text.ClearRow(kPlayCountRow);
  ForgetPlayFile();
  Pc().text.SetColour(15);
  s.BLOCK = saved_block;
}

}  // namespace velka
