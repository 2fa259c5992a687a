/*
 * Opens the host's recording device through SDL and lets its callback fill a FIFO that Read
 * empties. Open starts the audio subsystem, resolves the device name and makes a trial open; Start
 * then opens the device again at the wanted rate, and Stop closes it. OpenSampleSource sits on top
 * and decides between capture, the test tone and the other sources.
 */
#include "platform/sdl/sdl_capture_source.h"

#include <SDL.h>
#include <strings.h>

#include <cstdlib>

#include "platform/quiet_stderr.h"
#include "platform/sdl/quiet_alsa.h"

namespace velka {

namespace {

constexpr int kProbeRate = 44100;
constexpr Uint16 kCallbackFrames = 512;

SDL_AudioSpec CaptureSpec(int rate, SDL_AudioCallback callback, void* user) {
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kCallbackFrames;
  want.callback = callback;
  want.userdata = user;
  return want;
}

// The device `wanted` names: a name from the list (case aside) or its
// number from 1. false when it names none.
bool FindDevice(const std::string& wanted, const std::vector<std::string>& names, std::string* found) {
  // Names are tried before numbers, so a device whose name is itself a number is found by that
  // name.
  for (const std::string& name : names) {
    if (strcasecmp(name.c_str(), wanted.c_str()) == 0) {
      *found = name;
      return true;
    }
  }
  char* end = nullptr;
  const long number = std::strtol(wanted.c_str(), &end, 10);
  // With three devices "2" gives names[1], while "0", "4" and "2x" are refused; *end must be the
  // terminator, so trailing text does not pass.
  if (!wanted.empty() && *end == '\0' && number >= 1 && number <= static_cast<long>(names.size())) {
    *found = names[static_cast<size_t>(number - 1)];
    return true;
  }
  return false;
}

void ReadDeviceNames(std::vector<std::string>* names) {
  names->clear();
  const int count = SDL_GetNumAudioDevices(1);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 1);
    // A device without a name still takes a place, which keeps the numbers in step with SDL's
    // order.
    names->push_back(name != nullptr ? name : "");
  }
}

}  // namespace

bool CaptureDeviceNames(std::vector<std::string>* names, std::string* error) {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = std::string("no sound system: ") + SDL_GetError();
    return false;
  }
  ReadDeviceNames(names);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return true;
}

SdlCaptureSource::~SdlCaptureSource() {
  // The device goes first: its callback writes to fifo_, and the subsystem must still be up to
  // close it.
  Stop();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlCaptureSource> SdlCaptureSource::Open(const std::string& device, std::string* message) {
  std::unique_ptr<SdlCaptureSource> source(new SdlCaptureSource());
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *message = std::string("no sound capture device: ") + SDL_GetError();
    return nullptr;
  }
  // From here on the destructor undoes the init, also on the failure returns below.
  source->subsystem_ = true;
  QuietAlsaMessages();
  if (!device.empty()) {
    std::vector<std::string> names;
    ReadDeviceNames(&names);
    if (!FindDevice(device, names, &source->name_)) {
      *message = "no capture device \"" + device + "\" (velka --list-inputs shows those there are)";
      return nullptr;
    }
  }
  const char* name = source->name_.empty() ? nullptr : source->name_.c_str();
  // A trial open tells more than the device list, which some audio servers
  // do not give.
  SDL_AudioSpec want = CaptureSpec(kProbeRate, Callback, source.get());
  SDL_AudioSpec have{};
  // SDL opens devices paused and this one is never resumed, so the trial puts nothing into the
  // FIFO. Zero allowed changes makes SDL convert to the asked format.
  const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(name, 1, &want, &have, 0);
  if (probe == 0) {
    *message = std::string("no sound capture device: ") + SDL_GetError();
    return nullptr;
  }
  SDL_CloseAudioDevice(probe);
  return source;
}

void SdlCaptureSource::Callback(void* self, uint8_t* stream, int length) {
  auto* source = static_cast<SdlCaptureSource*>(self);
  // length is in bytes and a mono sample takes two, so 512 frames arrive as 1024 bytes.
  source->fifo_.Push(reinterpret_cast<const int16_t*>(stream), length / 2);
}

bool SdlCaptureSource::Start(int rate, std::string* message) {
  Stop();
  fifo_.Reset();  // no callback runs now
  SDL_AudioSpec want = CaptureSpec(rate, Callback, this);
  SDL_AudioSpec have{};
  QuietStderr quiet;
  device_ = SDL_OpenAudioDevice(name_.empty() ? nullptr : name_.c_str(), 1, &want, &have, 0);
  if (device_ == 0) {
    *message = std::string("cannot open the sound capture device: ") + SDL_GetError();
    return false;
  }
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlCaptureSource::Stop() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
}

std::unique_ptr<SampleSource> OpenSampleSource(const InputSpec& spec, std::string* message) {
  if (spec.kind != InputKind::kMic && spec.kind != InputKind::kAuto) return OpenGeneratedOrFileSource(spec, message);
  std::string why;
  std::unique_ptr<SampleSource> capture = SdlCaptureSource::Open(spec.device, &why);
  // For kMic the result is final, even when null; only kAuto goes on to the tone.
  if (capture != nullptr || spec.kind == InputKind::kMic) {
    if (capture == nullptr) *message = why;
    return capture;
  }
  InputSpec tone;
  tone.kind = InputKind::kTone;
  tone.hz = kDefaultToneHz;
  *message = why + "; using a 1000 Hz test tone";
  return OpenGeneratedOrFileSource(tone, message);
}

}  // namespace velka
