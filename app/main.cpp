// velka: host options, choice of platform, then the system's own start-up.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "control/file_picker.h"
#include "control/program_state.h"
#include "control/startup.h"
#include "host_options.h"
#include "render_run.h"
#include "platform/emulated/emulated_screen.h"
#include "platform/emulated/input_option.h"
#include "platform/emulated/sound_card.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/key_script.h"
#include "platform/headless/quit_signal.h"
#include "platform/headless/screenshot.h"
#include "platform/line_input.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_capture_source.h"
#include "window_run.h"

namespace velka {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", message.rfind("velka:", 0) == 0 ? "" : "velka: ", message.c_str());
  return 1;
}

// What both backends do once their services are in Pc(): the folders and
// the printer file the options name, the card, the built-in picker, and
// then the program itself.
int RunOnInstalledPlatform(const HostOptions& options, const InputSpec& input, bool headless) {
  Platform& pc = Pc();
  for (const auto& [drive, folder] : options.drives) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
      return Fail("--drive " + std::string(1, drive) + "=" + folder + ": no such folder");
    }
    pc.dos.MapDrive(drive, folder);
  }
  if (!options.lpt.empty()) pc.printer.SetTarget(options.lpt);
  pc.dos.SupplyDefaultBlaster();

  std::unique_ptr<EmulatedSoundCard> card;
  if (!options.no_card) {
    std::string message;
    // Headless runs stay repeatable: a generator unless the options ask for
    // the capture device.
    InputSpec tone;
    tone.kind = InputKind::kTone;
    std::unique_ptr<SampleSource> source = headless && input.kind == InputKind::kAuto && !options.input_given
                                               ? OpenGeneratedOrFileSource(tone, &message)
                                               : OpenSampleSource(input, &message);
    if (source == nullptr) return Fail(message);
    if (!message.empty()) std::fprintf(stderr, "velka: %s\n", message.c_str());
    card = InstallSoundCard(pc, pc.dos.GetEnv("BLASTER"), std::move(source));
  }
  InstallFilePicker();
  if (RunProgram(options.start_argument) == kStartRefused) {
    Fail("start refused: " + Program.StartRefusal);
    if (!headless) {
      // The window would close before the message on it could be read.
      pc.text.Print(" Press a key to close the window");
      WaitForKey();
    }
    return kStartRefused;
  }
  return 0;
}

int RunHeadless(const HostOptions& options, const InputSpec& input) {
  CatchQuitSignals();
  std::string error;
  std::string keys;
  if (options.keys_given && !LoadKeyScriptText(options.keys, &keys, &error)) return Fail(error);
  EmulatedScreen* screen_seen = nullptr;
  HeadlessOptions headless;
  headless.keys = keys;
  headless.transcript_path = options.transcript;
  headless.memory_transcript = false;
  headless.screenshot = [&screen_seen](const std::string& name) {
    std::string message;
    if (screen_seen != nullptr && !SaveScreenshot(screen_seen->Vga(), name, &message)) Fail(message);
  };
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform(headless, &error);
  if (platform == nullptr) return Fail(error);
  EmulatedScreen screen;
  if (!screen.Install(Pc())) return Fail("the emulated screen could not be installed");
  screen_seen = &screen;
  int status = RunOnInstalledPlatform(options, input, true);
  if (ProgramRan(status) && !options.screenshot.empty() && !SaveScreenshot(screen.Vga(), options.screenshot, &error)) {
    status = Fail(error);
  }
  return status;
}

}  // namespace
}  // namespace velka

int main(int argc, char** argv) {
  using namespace velka;
  HostOptions options;
  std::string error;
  if (!ParseHostOptions(argc, argv, &options, &error)) return Fail(error);
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!options.render.empty()) return RunRenderCommand(options);
  if (!options.csv.empty() || options.commands_given || options.axes || options.width != 0)
    return Fail("--csv, --commands, --axes and --width go with --render");
  InputSpec input;
  if (!ParseInputOption(options.input, &input, &error)) return Fail(error);
  if (options.headless) return RunHeadless(options, input);
  return RunInWindow(options, [&options, &input] { return RunOnInstalledPlatform(options, input, false); });
}
