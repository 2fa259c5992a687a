#include "output/event_clips.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/frame_schedule.h"
#include "analysis/run_hooks.h"
#include "analysis/spectrum.h"
#include "output/clip_file.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

// The ring keeps this much beyond ClipBefore: the block just taken, the
// frame behind an event, and the lag of a clip that waits for the ones
// before it to be written.
constexpr int64_t kSlack = 16 * int64_t{kMaxBlockSamples} + kMaxFft;
// A block writes at most this many times its own samples (and at least
// kLeastPiece), so that the writer gains on the sound by 15 blocks a block.
constexpr int64_t kPieceFactor = 16;
constexpr int64_t kLeastPiece = 16384;
// Clips waiting to be written, the one being written first. A clip that
// would have to wait behind more than kMostBacklog samples (or find no
// place) extends the last one instead: its sound would be gone from the
// ring before its turn came.
constexpr int kQueueLength = 8;
constexpr int64_t kMostBacklog = kPieceFactor * (kSlack - 2 * int64_t{kMaxBlockSamples} - kMaxFft);
constexpr int kMessageRow = 30;
constexpr int kMessageColour = 15;

struct Clip {
  int64_t start = 0;     // first position
  int64_t end = 0;       // one past the last position
  int64_t event_at = 0;  // position of its first event
  int64_t written = 0;   // next position to write
  int32_t event = 0;     // number of its first event
  int number = 0;        // its EVnnnn
  bool open = false;
};

std::vector<int16_t> ring;
int64_t capacity = 0;
int64_t head = 0;        // positions taken so far
int64_t skip_left = 0;   // words before the input at the start, not taken
int64_t skipped = 0;     // conditioned samples left out at the start
int64_t first_word = 0;  // the input's word at position 0
int64_t before = 0;
int64_t after = 0;
int decimate = 1;
double word_rate = 0;  // input words a second (EffectiveRate x DECIMATE)
int32_t wav_rate = 0;
bool active = false;
bool stopped = false;
bool names_out = false;
int next_number = 1;
int32_t clips_written = 0;
std::string folder_given;
std::string folder;
std::string message;
Clip queue[kQueueLength];
int queued = 0;
FixedText line;

void Say(const std::string& text) {
  if (message.empty()) message = text;
  Pc().text.PrintAt(kMessageRow, 2, text.substr(0, 78), kMessageColour);
}

// A failure of the disk ends the clips of this sound; the run goes on.
void Stop(const std::string& error) {
  AbandonClipFile();
  // "Clips stopped: C:\\EV0001.WAV: disk full": the writer's "cannot write"
  // goes, so that the reason fits the row.
  const std::string cannot = "cannot write ";
  Say("Clips stopped: " + (error.compare(0, cannot.size(), cannot) == 0 ? error.substr(cannot.size()) : error));
  stopped = true;
  queued = 0;
}

float Seconds(int64_t position) {
  return word_rate > 0 ? static_cast<float>(static_cast<double>(first_word + position * decimate) / word_rate) : 0;
}

void Pop() {
  std::copy(queue + 1, queue + queued, queue);
  --queued;
}

// The clip at the queue's front is complete: its file under its name, its
// line in CLIPS.DAT.
bool Complete(Clip& c) {
  std::string error;
  if (!CommitClipFile(wav_rate, &error)) {
    Stop(error);
    return false;
  }
  WriteClipLine(line, c.number, c.event, Seconds(c.event_at), Seconds(c.start),
                static_cast<float>(static_cast<double>(c.written - c.start) * decimate / word_rate));
  if (!AppendClipLine(folder, line.View(), &error)) {
    Stop(error);
    return false;
  }
  ++clips_written;
  Pop();
  return true;
}

// Writes up to `budget` samples of the waiting clips from the ring, in
// order; at the end of the sound, everything there is. A clip is complete
// only when its end lies before `settled`: the frames of the block just
// taken are still to be tested, and an event among them may extend it.
void Pump(int64_t budget, int64_t settled, bool final) {
  while (queued > 0 && !stopped) {
    Clip& c = queue[0];
    if (!c.open) {
      std::string error;
      if (!OpenClipFile(folder, c.number, &error)) {
        Stop(error);
        return;
      }
      c.open = true;
    }
    if (c.written < head - capacity) {
      Stop(ClipName(c.number) + ": its sound left the ring before it was written");
      return;
    }
    const int64_t until = std::min(c.end, head);
    while (c.written < until && (final || budget > 0)) {
      const int64_t at = c.written % capacity;
      int64_t n = std::min(until - c.written, capacity - at);
      if (!final) n = std::min(n, budget);
      if (!WriteClipSamples(ring.data() + at, n)) {
        std::string error;
        CommitClipFile(wav_rate, &error);  // reports the writer's failure
        Stop(error.empty() ? ClipName(c.number) + ": cannot write" : error);
        return;
      }
      c.written += n;
      budget -= n;
    }
    if ((c.written == c.end && c.end <= settled) || (final && c.written == until)) {
      if (!Complete(c)) return;
      continue;
    }
    return;  // waiting for its sound, or for the next block's budget
  }
}

void TakeBlock(const int16_t* block, int count) {
  if (!active) return;
  const int skip = static_cast<int>(std::min<int64_t>(skip_left, count));
  skip_left -= skip;
  block += skip;
  count -= skip;
  for (int i = 0; i < count;) {
    const int64_t at = (head + i) % capacity;
    const int n = static_cast<int>(std::min<int64_t>(count - i, capacity - at));
    std::copy(block + i, block + i + n, ring.data() + at);
    i += n;
  }
  head += count;
  // A frame of this block ends in it, or (direct frames) starts at most
  // one frame before it.
  if (!stopped) Pump(std::max<int64_t>(kPieceFactor * count, kLeastPiece), head - count - kMaxFft, false);
}

int64_t Backlog() {
  int64_t samples = 0;
  for (int i = 0; i < queued; ++i) samples += queue[i].end - queue[i].written;
  return samples;
}

}  // namespace

void SetClipFolder(const std::string& given) { folder_given = given; }

void StartClipSound(int64_t input_word) {
  SetBlockTap(nullptr);
  AbandonClipFile();
  const SettingsBlock& s = Settings;
  active = false;
  stopped = false;
  names_out = false;
  queued = 0;
  head = 0;
  clips_written = 0;
  message.clear();
  decimate = std::max<int>(s.DECIMATE, 1);
  word_rate = static_cast<double>(s.EffectiveRate) * decimate;
  if ((s.ClipBefore <= 0 && s.ClipAfter <= 0) || !(s.EffectiveRate > 0)) {
    ring.clear();
    ring.shrink_to_fit();
    return;
  }
  folder = folder_given.empty() ? s.RECPATH : folder_given;
  wav_rate = static_cast<int32_t>(RoundHalfEven(s.EffectiveRate));
  before = static_cast<int64_t>(std::llround(static_cast<double>(s.ClipBefore) * s.EffectiveRate));
  after = static_cast<int64_t>(std::llround(static_cast<double>(s.ClipAfter) * s.EffectiveRate));
  if (before + kSlack > kMostClipRing) {
    before = kMostClipRing - kSlack;
    Say("Clip before event bounded to" + PrintNumber(static_cast<float>(before / s.EffectiveRate)) +
        "s: the clip ring holds no more");
  }
  capacity = before + kSlack;
  ring.assign(static_cast<size_t>(capacity), int16_t{0});
  // Words from before the input open the first block; the conditioned
  // samples that begin with them are left out, so position 0 is the first
  // one of the input's own.
  skipped = input_word < 0 ? (-input_word + decimate - 1) / decimate : 0;
  skip_left = skipped;
  first_word = input_word + skipped * decimate;
  next_number = NextClipNumber(folder);
  active = true;
  SetBlockTap(TakeBlock);
}

void ClipEvent(int32_t frame_count, int32_t event) {
  if (!active || stopped) return;
  const int64_t step = std::max<int>(Settings.Xstep, 1);
  const int64_t at = std::clamp<int64_t>(int64_t{frame_count} * step - skipped, 0, head);
  if (queued > 0 && at < queue[queued - 1].end) {
    Clip& last = queue[queued - 1];
    last.end = std::max(last.end, at + after);
    return;
  }
  if (queued > 0 && (queued == kQueueLength || Backlog() > kMostBacklog)) {
    Clip& last = queue[queued - 1];
    last.end = std::max(last.end, at + after);
    return;
  }
  if (next_number > kLastClipNumber) {
    if (!names_out) Say("No clip name left: " + ClipName(kLastClipNumber) + " reached, no more clips");
    names_out = true;
    return;
  }
  Clip& c = queue[queued++];
  c = Clip{};
  c.start = std::max<int64_t>({at - before, 0, head + kMaxBlockSamples - capacity});
  c.end = std::max(at + after, c.start);
  c.event_at = at;
  c.written = c.start;
  c.event = event;
  c.number = next_number++;
}

void FinishEventClips() {
  SetBlockTap(nullptr);
  if (!active) return;
  if (!stopped) Pump(0, head, true);
  AbandonClipFile();
  queued = 0;
  active = false;
}

bool EventClipsOn() { return active; }
bool ClipsStopped() { return stopped; }
int32_t ClipsWritten() { return clips_written; }
const std::string& ClipsMessage() { return message; }

}  // namespace velka
