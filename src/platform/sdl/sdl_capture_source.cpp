#include "platform/sdl/sdl_capture_source.h"

#include <SDL.h>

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

}  // namespace

SdlCaptureSource::~SdlCaptureSource() {
  Stop();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlCaptureSource> SdlCaptureSource::Open(std::string* message) {
  std::unique_ptr<SdlCaptureSource> source(new SdlCaptureSource());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *message = std::string("no sound capture device: ") + SDL_GetError();
    return nullptr;
  }
  source->subsystem_ = true;
  // A trial open tells more than the device list, which some audio servers
  // do not give.
  SDL_AudioSpec want = CaptureSpec(kProbeRate, Callback, source.get());
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
  if (probe == 0) {
    *message = std::string("no sound capture device: ") + SDL_GetError();
    return nullptr;
  }
  SDL_CloseAudioDevice(probe);
  return source;
}

void SdlCaptureSource::Callback(void* self, uint8_t* stream, int length) {
  auto* source = static_cast<SdlCaptureSource*>(self);
  source->fifo_.Push(reinterpret_cast<const int16_t*>(stream), length / 2);
}

bool SdlCaptureSource::Start(int rate, std::string* message) {
  Stop();
  fifo_.Reset();  // no callback runs now
  SDL_AudioSpec want = CaptureSpec(rate, Callback, this);
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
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
  std::unique_ptr<SampleSource> capture = SdlCaptureSource::Open(&why);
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
