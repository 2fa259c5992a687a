// The samples the emulated card plays (its 16-bit output mode) through the
// host's sound output: queued to an SDL output device opened at the card's
// output rate, reopened when the rate changes. The queue is kept short so
// that the sound stays with the picture; without a device the card plays
// into nothing (one message).
#pragma once
#include <SDL.h>

#include "platform/emulated/sound_dsp.h"

namespace velka {

class SdlSampleOutput : public SampleSink {
 public:
  SdlSampleOutput() = default;
  ~SdlSampleOutput() override;
  SdlSampleOutput(const SdlSampleOutput&) = delete;
  SdlSampleOutput& operator=(const SdlSampleOutput&) = delete;

  void Play(const int16_t* samples, int count, int rate) override;

 private:
  bool OpenAt(int rate);
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  bool subsystem_ = false;
  bool failed_ = false;  // said once
};

}  // namespace velka
