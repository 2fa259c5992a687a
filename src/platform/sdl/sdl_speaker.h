// The PC speaker through SDL audio output: beeps and tones are queued and a
// square wave is generated in the audio callback, so the logic never waits
// for the sound. Without an audio device the speaker is silent (one message).
#pragma once
#include <SDL.h>

#include <string>

#include "platform/sdl/square_wave.h"
#include "platform/speaker.h"

namespace velka {

class SdlSpeaker : public Speaker {
 public:
  SdlSpeaker();
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  // The BASIC beep: 800 Hz for a quarter of a second.
  void Beep() override;
  void Tone(double hz, double seconds) override;
  bool HasDevice() const { return device_ != 0; }
  // Without a device: why, in one line (the backend says it on stderr).
  const std::string& Failure() const { return failure_; }

 private:
  static constexpr int kSampleRate = 44100;
  static void Callback(void* self, Uint8* stream, int bytes);
  SquareWave wave_{kSampleRate};
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::string failure_;
};

}  // namespace velka
