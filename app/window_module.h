// What only a window needs, kept in a module of its own (velka_window.so,
// beside the program) so that renders and headless runs never load SDL or
// the display and audio libraries behind it: the module is opened the first
// time one of these is asked for. The module uses the program's own
// platform, settings and emulated devices; it brings only the window, the
// keyboard, the speaker and the sound devices of the host.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/emulated/input_option.h"
#include "platform/emulated/sample_source.h"
#include "platform/emulated/sound_dsp.h"
#include "window_run.h"

namespace velka {

struct WindowModule {
  // The capture device, or the fallback of `auto` (see OpenSampleSource).
  std::unique_ptr<SampleSource> (*open_sample_source)(const InputSpec& spec, std::string* message);
  bool (*capture_device_names)(std::vector<std::string>* names, std::string* error);
  // The host's sound output for what the card plays.
  std::unique_ptr<SampleSink> (*make_sample_output)();
  int (*run_in_window)(const HostOptions& options, const InputOpener& open_input, const std::function<int()>& run);
};

// The module's one exported symbol, returning its table.
inline constexpr const char* kWindowModuleEntry = "velka_window_module";
inline constexpr const char* kWindowModuleFile = "velka_window.so";

// The module's table, opened on first use from the program's folder; null
// with a one-line `error` when it cannot be loaded.
const WindowModule* LoadWindowModule(std::string* error);

}  // namespace velka
