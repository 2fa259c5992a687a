// The host's sound capture device (microphone or line in) through SDL2 as the
// emulated card's converter input. SDL's callback thread only copies the
// arriving samples into a SampleFifo and publishes its position; the card
// drains it on the logic's thread when the DMA count is read.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/emulated/input_option.h"
#include "platform/emulated/sample_source.h"

namespace velka {

class SdlCaptureSource : public SampleSource {
 public:
  ~SdlCaptureSource() override;
  // Checks that a capture device can be opened: `device` names one of
  // CaptureDeviceNames (its name, without regard to case, or its number in
  // that list from 1); empty is the system's default device. nullptr and a
  // one-line message when there is none or no such device.
  static std::unique_ptr<SdlCaptureSource> Open(const std::string& device, std::string* message);
  static std::unique_ptr<SdlCaptureSource> Open(std::string* message) { return Open({}, message); }

  bool Start(int rate, std::string* message) override;
  void Stop() override;
  int Read(int16_t* out, int count) override { return fifo_.Pop(out, count); }
  bool Live() const override { return true; }
  std::string Describe() const override { return name_.empty() ? "default capture device" : "capture device " + name_; }

  // The rate the device runs at after Start (SDL converts to the asked rate).
  int Rate() const { return rate_; }
  uint64_t Dropped() const override { return fifo_.Dropped(); }

 private:
  SdlCaptureSource() = default;
  static void Callback(void* self, uint8_t* stream, int length);

  std::string name_;  // the device opened; empty for the default one
  uint32_t device_ = 0;
  int rate_ = 0;
  bool subsystem_ = false;
  SampleFifo fifo_;
};

// The capture devices SDL sees, in its order. false with a one-line `error`
// when the audio subsystem cannot start.
bool CaptureDeviceNames(std::vector<std::string>* names, std::string* error);

// The source `--input` names: the capture device for `mic` (nullptr and a
// message when there is none), the capture device or else the tone generator
// for `auto` (then `message` says so), a file or generator otherwise.
std::unique_ptr<SampleSource> OpenSampleSource(const InputSpec& spec, std::string* message);

}  // namespace velka
