#include "platform/sdl/sdl_sample_output.h"

#include <cstdio>

#include "platform/quiet_stderr.h"
#include "platform/sdl/quiet_alsa.h"

namespace velka {

namespace {
constexpr double kLongestQueueSeconds = 0.5;
}

SdlSampleOutput::~SdlSampleOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSampleOutput::OpenAt(int rate) {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  rate_ = rate;
  // The sound libraries' device probing stays off the terminal; the
  // outcome is said in one line below.
  if (!subsystem_) {
    int status = 0;
    {
      QuietStderr quiet;
      status = SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (status != 0) {
      if (!failed_) std::fprintf(stderr, "velka: no audio output, playback is silent (SDL: %s)\n", SDL_GetError());
      failed_ = true;
      return false;
    }
    subsystem_ = true;
    QuietAlsaMessages();
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  {
    QuietStderr quiet;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }
  if (device_ == 0) {
    if (!failed_) std::fprintf(stderr, "velka: no audio output device, playback is silent (SDL: %s)\n", SDL_GetError());
    failed_ = true;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSampleOutput::Play(const int16_t* samples, int count, int rate) {
  if (rate <= 0 || count <= 0) return;
  if (rate != rate_ && !OpenAt(rate)) return;
  if (device_ == 0) return;
  // Behind by more than the longest queue (the logic was paused): start
  // afresh rather than let the sound trail the picture.
  const Uint32 longest = static_cast<Uint32>(kLongestQueueSeconds * rate) * sizeof(int16_t);
  if (SDL_GetQueuedAudioSize(device_) > longest) SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, samples, static_cast<Uint32>(count) * sizeof(int16_t));
}

}  // namespace velka
