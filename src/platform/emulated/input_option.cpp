/*
 * Turns the text of the --input option into an InputSpec, and opens the source that such a spec
 * describes. Parsing opens nothing, so a missing file shows up only in the second step. Both
 * report failure through a message string, the parser with false and the opener with a null
 * pointer.
 */
#include "platform/emulated/input_option.h"

#include <unistd.h>

#include <charconv>

#include "platform/emulated/sample_generators.h"
#include "platform/emulated/sound_file_source.h"
#include "platform/emulated/stream_source.h"

namespace velka {

namespace {

constexpr const char* kUsage = " (use auto, mic, mic:NAME, file:PATH, file:PATH#N, file:-, tone:HZ, noise or sweep)";

bool AllDigits(std::string_view s) {
  // An empty string is no number, so in "file:song#" the "#" stays part of the name.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// The spec is reset first and filled in as parsing goes, so after false it may already hold a
// kind; use it only after true.
bool ParseInputOption(std::string_view text, InputSpec* spec, std::string* error) {
  *spec = InputSpec{};
  if (text == "auto") return true;
  if (text == "mic") {
    spec->kind = InputKind::kMic;
    return true;
  }
  if (text.starts_with("mic:")) {
    spec->kind = InputKind::kMic;
    spec->device = std::string(text.substr(4));
    if (spec->device.empty()) {
      *error = "--input mic: needs a capture device's name or number (see velka --list-inputs)";
      return false;
    }
    return true;
  }
  if (text == "noise") {
    spec->kind = InputKind::kNoise;
    return true;
  }
  if (text == "sweep") {
    spec->kind = InputKind::kSweep;
    return true;
  }
  if (text == "tone" || text.starts_with("tone:")) {
    spec->kind = InputKind::kTone;
    spec->hz = kDefaultToneHz;
    if (text == "tone") return true;
    const std::string_view number = text.substr(5);
    double hz = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), hz);
    // The end test refuses trailing text such as "440Hz". Writing !(hz > 0) instead of hz <= 0
    // also refuses NaN, which from_chars accepts.
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || !(hz > 0) ||
        hz > kMaxToneHz) {
      *error = "--input tone:HZ needs a frequency above 0 and up to 22050, not \"" + std::string(number) + "\"";
      return false;
    }
    spec->hz = hz;
    return true;
  }
  if (text.starts_with("file:")) {
    std::string_view path = text.substr(5);
    spec->kind = InputKind::kFile;
    // A channel number after the last '#', when what follows it is a number;
    // any other '#' belongs to the file name.
    const size_t hash = path.rfind('#');
    // "a#b#3" is channel 3 of "a#b", while "take#2.wav" is a whole file name because "2.wav" is
    // not all digits.
    if (hash != std::string_view::npos && AllDigits(path.substr(hash + 1))) {
      const std::string_view digits = path.substr(hash + 1);
      int channel = 0;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), channel);
      // The digits are already checked, so an error here means a number too large for int; "#0"
      // fails the second test.
      if (ec != std::errc() || channel < 1) {
        *error = "--input file:PATH#N needs a channel number from 1, not \"" + std::string(digits) + "\"";
        return false;
      }
      spec->channel = channel;
      path = path.substr(0, hash);
    }
    // Tested after the channel is cut off, so that "file:#2" is refused as well.
    if (path.empty()) {
      *error = "--input file: needs the name of a sound file";
      return false;
    }
    spec->path = std::string(path);
    return true;
  }
  *error = "--input: unknown source \"" + std::string(text) + "\"" + kUsage;
  return false;
}

std::unique_ptr<SampleSource> OpenGeneratedOrFileSource(const InputSpec& spec, std::string* message) {
  switch (spec.kind) {
    case InputKind::kTone: return std::make_unique<ToneSource>(spec.hz);
    case InputKind::kNoise: return std::make_unique<NoiseSource>();
    case InputKind::kSweep: return std::make_unique<SweepSource>();
    case InputKind::kFile:
      // "-": a stream on standard input, read live.
      if (spec.path == "-") {
        // A duplicate descriptor, so that closing it leaves the process's own standard input open.
        const int fd = dup(STDIN_FILENO);
        if (fd < 0) {
          *message = "standard input cannot be read";
          return nullptr;
        }
        return StreamSource::Open(fd, "standard input", spec.channel, message);
      }
      return SoundFileSource::Open(spec.path, spec.channel, message);
    // Reached for microphone and automatic input, which this function does not open.
    default:
      *message = "the sound capture device is not available here";
      return nullptr;
  }
}

}  // namespace velka
