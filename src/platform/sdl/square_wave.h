// The PC speaker's sound as samples: a queue of square tones played one after
// the other, rendered block by block in the audio callback. Fixed storage; a
// tone added while the queue is full is dropped.
#pragma once
#include <cstdint>

namespace velka {

class SquareWave {
 public:
  explicit SquareWave(int sample_rate) : sample_rate_(sample_rate) {}
  void Add(double hz, double seconds);
  // Fills `count` samples: the queued tones at +/- amplitude, then silence.
  void Render(int16_t* out, int count);
  bool Idle() const { return count_ == 0; }

  static constexpr int16_t kAmplitude = 6000;

 private:
  struct Tone {
    uint32_t step;    // phase increment per sample, a full period being 2^32
    int64_t samples;  // still to play
  };
  static constexpr int kCapacity = 16;
  Tone tones_[kCapacity] = {};
  int head_ = 0;
  int count_ = 0;
  uint32_t phase_ = 0;  // the first half of the period is high
  int sample_rate_;
};

}  // namespace velka
