// The table of the window module (built into velka_window.so only).
#include "platform/sdl/sdl_capture_source.h"
#include "platform/sdl/sdl_sample_output.h"
#include "window_module.h"

namespace velka {
namespace {

std::unique_ptr<SampleSink> MakeSdlSampleOutput() { return std::make_unique<SdlSampleOutput>(); }

const WindowModule kModule = {OpenSampleSource, CaptureDeviceNames, MakeSdlSampleOutput, RunInWindow};

}  // namespace
}  // namespace velka

extern "C" __attribute__((visibility("default"))) const velka::WindowModule* velka_window_module() {
  return &velka::kModule;
}
