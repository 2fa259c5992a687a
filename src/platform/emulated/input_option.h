// The host option `--input auto|mic[:NAME]|file:PATH[#N]|tone:HZ|noise|sweep`: which
// source feeds the emulated card's converter.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/emulated/sample_source.h"

namespace velka {

enum class InputKind { kAuto, kMic, kFile, kTone, kNoise, kSweep };

struct InputSpec {
  InputKind kind = InputKind::kAuto;
  std::string path;   // kFile
  int channel = 1;    // kFile: 1-based
  double hz = 1000;   // kTone
  std::string device;  // kMic: a capture device's name or list number; empty: the default one
};

inline constexpr double kDefaultToneHz = 1000.0;
inline constexpr double kMaxToneHz = 22050.0;

// On a bad value: false and a one-line message.
bool ParseInputOption(std::string_view text, InputSpec* spec, std::string* error);

// The file and generator sources (the capture device lives with the SDL
// backend). nullptr and a one-line message when the file cannot be read or
// the kind is not one of these.
std::unique_ptr<SampleSource> OpenGeneratedOrFileSource(const InputSpec& spec, std::string* message);

}  // namespace velka
