/*
 * Opens an SDL audio device in the constructor and feeds it from one SquareWave, which Tone fills
 * and Callback drains on SDL's audio thread. When opening fails the reason stays in failure_,
 * device_ stays 0 and Tone does nothing.
 */
#include "platform/sdl/sdl_speaker.h"

#include <cstdint>
#include <cstdio>

#include "platform/quiet_stderr.h"
#include "platform/sdl/quiet_alsa.h"

namespace velka {

SdlSpeaker::SdlSpeaker() {
  QuietStderr quiet;  // the sound libraries' probing; the outcome is said below
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = std::string("no audio output, the speaker is silent (SDL: ") + SDL_GetError() + ")";
    return;
  }
  subsystem_ = true;
  QuietAlsaMessages();
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SdlSpeaker::Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    failure_ = std::string("no audio output device, the speaker is silent (SDL: ") + SDL_GetError() + ")";
    // Without a device the subsystem only costs: ALSA's keeps a thread
    // polling for new devices.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return;
  }
  // A device opens paused; the callback runs only from here on.
  SDL_PauseAudioDevice(device_, 0);
}

SdlSpeaker::~SdlSpeaker() {
  // Closing comes first because it ends the callback, which uses wave_.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::Beep() { Tone(800, 0.25); }

void SdlSpeaker::Tone(double hz, double seconds) {
  if (device_ == 0) return;
  // The lock keeps the callback out while the queue changes; without it Render could see a
  // half-added tone.
  SDL_LockAudioDevice(device_);
  wave_.Add(hz, seconds);
  SDL_UnlockAudioDevice(device_);
}

void SdlSpeaker::Callback(void* self, Uint8* stream, int bytes) {
  auto* speaker = static_cast<SdlSpeaker*>(self);
  speaker->wave_.Render(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t)));
}

}  // namespace velka
