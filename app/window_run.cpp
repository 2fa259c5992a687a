#include "window_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/headless/screenshot.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_host.h"
#include "platform/wall_clock.h"

namespace velka {

int RunInWindow(const HostOptions& options, const std::function<int()>& run) {
  if (options.keys_given) {
    std::fputs("velka: --keys needs --headless (a window takes its keys from the keyboard)\n", stderr);
    return 1;
  }
  Platform& pc = Pc();
  std::FILE* transcript = nullptr;
  if (!options.transcript.empty()) {
    transcript = std::fopen(options.transcript.c_str(), "ab");
    if (transcript == nullptr) {
      std::fprintf(stderr, "velka: cannot open transcript %s: %s\n", options.transcript.c_str(), std::strerror(errno));
      return 1;
    }
  }
  WallClock clock;
  pc.clock = &clock;
  pc.text.SetTranscript(transcript);
  SdlOptions sdl;
  sdl.scale = options.scale;
  std::string error;
  std::unique_ptr<SdlBackend> backend = SdlBackend::Create(pc, sdl, &error);
  int status = 1;
  if (backend == nullptr) {
    std::fprintf(stderr, "velka: no window: %s\n", error.c_str());
  } else {
    status = run();
    if (status == 0 && !options.screenshot.empty() && !SaveScreenshot(backend->Screen().Vga(), options.screenshot, &error)) {
      std::fprintf(stderr, "velka: %s\n", error.c_str());
      status = 1;
    }
    backend.reset();
  }
  pc.text.SetTranscript(nullptr);
  pc.clock = nullptr;
  if (transcript != nullptr) std::fclose(transcript);
  return status;
}

}  // namespace velka
