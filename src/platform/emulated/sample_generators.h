// Built-in test signals for the converter. Each restarts from its first
// sample whenever the card starts a transfer, so a run is reproducible.
#pragma once
#include <cstdint>
#include <string>

#include "platform/emulated/sample_source.h"

namespace velka {

// round(kToneAmplitude * sin(2 pi hz k / rate)) for sample k = 0, 1, 2, ...
class ToneSource : public SampleSource {
 public:
  static constexpr double kToneAmplitude = 16000.0;
  explicit ToneSource(double hz) : hz_(hz) {}
  bool Start(int rate, std::string* message) override;
  int Read(int16_t* out, int count) override;
  std::string Describe() const override;

 private:
  double hz_;
  int rate_ = 1;
  int64_t k_ = 0;
};

// White noise, uniform in [-kNoiseAmplitude, kNoiseAmplitude], from a fixed seed.
class NoiseSource : public SampleSource {
 public:
  static constexpr int kNoiseAmplitude = 8000;
  bool Start(int rate, std::string* message) override;
  int Read(int16_t* out, int count) override;
  std::string Describe() const override { return "noise"; }

 private:
  uint32_t state_ = 1;
};

// A tone gliding linearly from kSweepLowHz to just below half the rate over
// kSweepSeconds, then again from the bottom.
class SweepSource : public SampleSource {
 public:
  static constexpr double kSweepLowHz = 100.0;
  static constexpr double kSweepSeconds = 10.0;
  bool Start(int rate, std::string* message) override;
  int Read(int16_t* out, int count) override;
  std::string Describe() const override { return "sweep"; }

 private:
  int rate_ = 1;
  int64_t k_ = 0;
  double phase_ = 0;
};

}  // namespace velka
