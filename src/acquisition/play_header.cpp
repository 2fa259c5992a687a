#include "acquisition/play_header.h"

#include <cctype>
#include <cmath>

#include "output/sample_header.h"
#include "output/wav_file.h"
#include "platform/dos_file.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "platform/sound_file_decode.h"
#include "settings/settings.h"

namespace velka {

PlaybackState Playback;

namespace {

constexpr int32_t kFallbackPlayRate = 32000;

struct RateCodeRate {
  const char* code;
  float rate;
};
constexpr RateCodeRate kRateCodes[] = {{"M08", 8000},  {"M09", 9600},  {"M11", 11025}, {"M16", 16000},
                                       {"M22", 22050}, {"M32", 32000}, {"M44", 44100}};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

int32_t Rounded(float value) { return static_cast<int32_t>(RoundHalfEven(value)); }

// The rates the card plays.
bool CardPlays(double rate) { return rate >= 5000 && rate <= 45000; }

// DAP and WAV: the rate of the file when it is one the card plays.
int32_t HeaderPlayRate(float rate) { return CardPlays(rate) ? Rounded(rate) : kFallbackPlayRate; }

void SayOnALine(const std::string& message) {
  TextScreen& text = Pc().text;
  if (text.Col() != 1) text.NewLine();
  text.Print(" " + message);
  text.NewLine();
}

// A sound file of another kind, or a WAV file the card cannot play as it is,
// decoded into 16-bit samples; a rate the card cannot play is converted to
// the default play rate, so that the file sounds at its own pitch and speed
// and the picture holds only what the file holds.
bool UseConverted(const std::string& file, int channel, int32_t file_rate) {
  DecodedSound sound;
  std::string message;
  const int32_t to_rate = CardPlays(file_rate) ? 0 : kFallbackPlayRate;
  if (DecodeSoundFile(file, channel, to_rate, &sound, &message) != 0) {
    SayOnALine(message);
    return false;
  }
  Playback.converted_handle = sound.handle;
  Playback.data_start = 1;
  Playback.data_bytes = sound.data_bytes;
  Settings.SF = static_cast<float>(sound.rate);
  Playback.default_play_rate = HeaderPlayRate(Settings.SF);
  if (sound.rate != sound.file_rate)
    SayOnALine(file + " converted from" + PrintInt(sound.file_rate) + "s/s to" + PrintInt(sound.rate) + "s/s");
  return true;
}

bool ReadWav(const std::string& file, int channel) {
  WavHeaderFields shown;
  if (ShowWavHeader(file, &shown) != 0) return false;
  WavLayout layout;
  const bool layout_read = ReadWavLayout(file, &layout) == 0;
  if (layout_read && (layout.sample_rate < kLowestFileRate || layout.sample_rate > kHighestFileRate)) {
    SayOnALine(FileRateMessage(file, layout.sample_rate));
    return false;
  }
  if (layout_read && IsPlainWav(layout) && channel == 1 && CardPlays(layout.sample_rate)) {
    Playback.data_start = layout.data_offset + 1;
    Playback.data_bytes = layout.data_bytes;
    Settings.SF = static_cast<float>(layout.sample_rate);
    Playback.default_play_rate = HeaderPlayRate(Settings.SF);
    return true;
  }
  return UseConverted(file, channel, layout_read ? layout.sample_rate : SoundFileRate(file));
}

bool IsSampleFileExtension(const std::string& extension) {
  if (extension == "DAP") return true;
  for (const RateCodeRate& r : kRateCodes)
    if (extension == r.code) return true;
  return false;
}

bool ReadSampleFile(const std::string& file) {
  int error = 0;
  const int16_t handle = DosOpen(file, FileAccess::kRead, kShareDenyNone, &error);
  if (handle == kNoHandle) return false;
  char header[kSampleHeaderBytes];
  const int32_t got = DosRead(handle, header, kSampleHeaderBytes, &error);
  const int32_t length = DosLength(handle);
  DosClose(handle);
  Playback.header_text.assign(header, static_cast<size_t>(got));
  Playback.data_bytes = length > kSampleHeaderBytes ? length - kSampleHeaderBytes : 0;
  Playback.data_start = kSampleHeaderBytes + 1;
  // A header without a rate (a file too short, or not a sample file), or
  // with one no sound file has, keeps the rate in force: the analysis cannot
  // work at 0 samples per second.
  const double header_rate =
      TextValue(Playback.header_text.substr(std::min<size_t>(kHeaderRateAt, Playback.header_text.size()), kHeaderRateWidth));
  if (header_rate >= kLowestFileRate && header_rate <= kHighestFileRate) Settings.SF = static_cast<float>(header_rate);
  if (Playback.extension == "DAP") {
    Playback.default_play_rate = HeaderPlayRate(Settings.SF);
    return true;
  }
  for (const RateCodeRate& r : kRateCodes)
    if (Playback.extension == r.code) Settings.SF = r.rate;
  Playback.default_play_rate = Rounded(Settings.SF);
  if (Playback.default_play_rate == 0) Playback.default_play_rate = kFallbackPlayRate;
  return true;
}

}  // namespace

int32_t StartOffsetBytes(double seconds, float rate) {
  const int64_t samples = RoundHalfEven(seconds * static_cast<double>(rate));
  if (samples <= 0) return 0;
  return samples > INT32_MAX / 2 ? INT32_MAX - 1 : static_cast<int32_t>(samples * 2);
}

void ForgetPlayFile() {
  if (Playback.converted_handle != kNoHandle) DosClose(Playback.converted_handle);
  Playback.converted_handle = kNoHandle;
  Playback.header_text.clear();
  Playback.file_name.clear();
}

bool ReadPlayHeader(const std::string& name) {
  ForgetPlayFile();
  Playback.saved_rate = Settings.SF;
  std::string file = Upper(name);
  int channel = 1;
  if (!DosExists(file)) channel = SplitChannelSuffix(&file);
  Playback.file_name = file;
  Playback.extension = file.size() >= 3 ? file.substr(file.size() - 3) : file;
  Playback.start_offset = 0;
  Playback.samples_read = 0;
  if (Playback.extension == "WAV") return ReadWav(file, channel);
  // A sound file of another kind that libsndfile knows (FLAC, AIFF, ...) is
  // decoded; a file whose first bytes show such a kind (Ogg, MP3, FLAC ...)
  // that the library refuses is not taken for a sample file, which starts
  // with its date: what is wrong with it is said in one line. Anything else
  // is read as a sample file.
  if (!IsSampleFileExtension(Playback.extension)) {
    const int32_t rate = SoundFileRate(file);
    if (rate > 0 || !SoundFormatInFile(file).empty()) return UseConverted(file, channel, rate);
  }
  return ReadSampleFile(file);
}

}  // namespace velka
