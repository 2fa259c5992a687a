#include "window_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/headless/screenshot.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_host.h"
#include "platform/transcript_file.h"
#include "platform/wall_clock.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace velka {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The system libraries behind SDL's video (D-Bus, the X client libraries)
// keep allocations past SDL_Quit; they are not the program's.
using SystemLeaksIgnored = __lsan::ScopedDisabler;
#else
struct SystemLeaksIgnored {
  SystemLeaksIgnored() {}  // nothing to ignore without the sanitizer
};
#endif

// The window's keys with a key script in front: the script's keys first (a
// demonstration, or a start that types itself), then the keyboard. Keys
// typed while the script runs wait in the keyboard's buffer until it ends.
class ScriptThenKeyboard : public Keyboard {
 public:
  ScriptThenKeyboard(std::vector<ScriptStep> steps, Clock* clock, ScreenshotCallback shot, Keyboard* live)
      : script_(std::move(steps), clock, std::move(shot)), live_(live) {}
  int Poll() override {
    if (script_.Exhausted()) return live_->Poll();
    const int key = script_.Poll();  // a poll point of the host too, so the window stays alive
    // Once the window is closed the rest of the script is not typed.
    return Pc().host != nullptr && Pc().host->QuitRequested() ? kNoKey : key;
  }

 private:
  ScriptedKeyboard script_;
  Keyboard* live_;
};

int Report(const std::string& error) {
  std::fprintf(stderr, "%s%s\n", error.rfind("velka:", 0) == 0 ? "" : "velka: ", error.c_str());
  return 1;
}

}  // namespace

int RunInWindow(const HostOptions& options, const InputOpener& open_input, const std::function<int()>& run) {
  std::vector<ScriptStep> steps;
  if (options.keys_given) {
    std::string text;
    std::string error;
    if (!LoadKeyScriptText(options.keys, &text, &error) || !ParseKeyScript(text, &steps, &error)) return Report(error);
  }
  std::string error;
  {
    SystemLeaksIgnored ignored;
    if (!DisplayReachable(&error)) return Report(error);
  }
  std::string heard;
  if (!open_input(&heard, &error)) return Report(error);
  Platform& pc = Pc();
  TranscriptFile transcript_file;
  std::FILE* transcript = nullptr;
  if (options.transcript == "-") {
    transcript = stdout;
  } else if (!options.transcript.empty()) {
    std::string why;
    if (!transcript_file.Open(options.transcript, &why)) {
      std::fprintf(stderr, "velka: %s\n", why.c_str());
      return 1;
    }
    transcript = transcript_file.Stream();
  }
  WallClock clock;
  pc.clock = &clock;
  pc.text.SetTranscript(transcript);
  SdlOptions sdl;
  sdl.scale = options.scale;
  sdl.title += " \u2014 input: " + heard;
  std::unique_ptr<SdlBackend> backend;
  {
    SystemLeaksIgnored ignored;
    backend = SdlBackend::Create(pc, sdl, &error);
  }
  int status = 1;
  if (backend == nullptr) {
    Report(error);
  } else {
    EmulatedScreen& screen = backend->Screen();
    bool shot_failed = false;  // a {SHOT} not saved ends the run with status 1
    ScriptThenKeyboard keys(std::move(steps), &clock,
                            [&screen, &shot_failed](const std::string& name) {
                              std::string message;
                              if (!SaveScreenshot(screen.Vga(), name, &message)) {
                                std::fprintf(stderr, "velka: %s\n", message.c_str());
                                shot_failed = true;
                              }
                            },
                            pc.keyboard);
    Keyboard* live = pc.keyboard;
    if (options.keys_given) pc.keyboard = &keys;
    pc.dos.SetOutputOnScreen(true);
    status = run();
    pc.dos.SetOutputOnScreen(false);
    pc.keyboard = live;
    if (ProgramRan(status) && !options.screenshot.empty() && !SaveScreenshot(screen.Vga(), options.screenshot, &error)) {
      std::fprintf(stderr, "velka: %s\n", error.c_str());
      status = 1;
    }
    if (ProgramRan(status) && shot_failed) status = 1;
    backend.reset();
  }
  pc.text.SetTranscript(nullptr);
  pc.clock = nullptr;
  if (transcript == stdout) std::fflush(stdout);
  if (!transcript_file.Finish(&error)) {
    std::fprintf(stderr, "velka: %s\n", error.c_str());
    if (ProgramRan(status)) status = 1;
  }
  return status;
}

}  // namespace velka
