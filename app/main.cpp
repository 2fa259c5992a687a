// velka: host options, choice of platform, then the system's own start-up.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
#include "platform/whole_file.h"
#include "window_module.h"
#include "window_run.h"

namespace velka {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", message.rfind("velka:", 0) == 0 ? "" : "velka: ", message.c_str());
  return 1;
}

// The printer file must take bytes when the first hardcopy comes. It is
// written whole, through a temporary file beside it, so what is tried here is
// exactly that: the temporary file is made and dropped again, and the file
// itself is not touched (a printer device is opened and closed).
bool PrinterFileWritable(const std::string& path, std::string* error) {
  std::error_code code;
  if (std::filesystem::is_directory(path, code)) {
    *error = "--lpt " + path + ": cannot write there: " + std::strerror(EISDIR);
    return false;
  }
  WholeFileWriter probe;
  if (!probe.Open(path)) {
    const std::string& why = probe.Error();
    const size_t colon = why.rfind(": ");
    *error = "--lpt " + path + ": cannot write there" + (colon == std::string::npos ? "" : why.substr(colon));
    return false;
  }
  probe.Abandon();
  return true;
}

// What the options name outside the program, checked before anything starts.
bool CheckHostPaths(const HostOptions& options, std::string* error) {
  for (const auto& [drive, folder] : options.drives) {
    std::error_code code;
    if (!std::filesystem::is_directory(folder, code)) {
      *error = "--drive " + std::string(1, drive) + "=" + folder + ": no such folder";
      return false;
    }
  }
  return options.lpt.empty() || PrinterFileWritable(options.lpt, error);
}

// The source the card hears, and the words for it. Headless runs stay
// repeatable: a generator unless the options ask for the capture device.
std::unique_ptr<SampleSource> OpenInput(const HostOptions& options, const InputSpec& input, bool headless,
                                        std::string* heard, std::string* error) {
  if (options.no_card) {
    *heard = "none (no sound card)";
    return nullptr;
  }
  InputSpec spec = input;
  if (headless && spec.kind == InputKind::kAuto && !options.input_given) spec.kind = InputKind::kTone;
  std::unique_ptr<SampleSource> source;
  if (spec.kind == InputKind::kMic || spec.kind == InputKind::kAuto) {
    // A capture device: the host's sound system, in the window module.
    const WindowModule* module = LoadWindowModule(error);
    if (module == nullptr) return nullptr;
    source = module->open_sample_source(spec, error);
  } else {
    source = OpenGeneratedOrFileSource(spec, error);
  }
  if (source == nullptr) return nullptr;
  const bool fell_back = spec.kind == InputKind::kAuto && !source->Live();
  error->clear();
  char hz[32];
  std::snprintf(hz, sizeof hz, "%g Hz", fell_back ? kDefaultToneHz : spec.hz);
  switch (fell_back ? InputKind::kTone : spec.kind) {
    case InputKind::kTone: *heard = std::string(hz) + " test tone"; break;
    case InputKind::kNoise: *heard = "white noise generator"; break;
    case InputKind::kSweep: *heard = "sweep generator"; break;
    case InputKind::kFile:
      *heard = "sound file " + spec.path + (spec.channel != 1 ? ", channel " + std::to_string(spec.channel) : "");
      break;
    default: *heard = source->Describe(); break;
  }
  if (fell_back) *heard += " (no capture device)";
  return source;
}

// The program's own folder (where VELKA.HLP is) as DOS sees it: inside a
// drive that holds it, or else on a drive letter of its own from Z: down.
void PlaceProgramDirectory(Dos& dos) {
  std::error_code code;
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", code).parent_path();
  if (code || folder.empty()) return;
  const std::string host = folder.string();
  for (char drive = 'C'; drive <= 'Z'; ++drive) {
    if (!dos.DriveMapped(drive)) continue;
    const std::string root = dos.HostPath(std::string(1, drive) + ":\\");
    if (root.empty() || host.compare(0, root.size(), root) != 0) continue;
    if (host.size() > root.size() && host[root.size()] != '/' && root.back() != '/') continue;
    std::string rest = host.substr(root.size());
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    for (char& ch : rest) ch = ch == '/' ? '\\' : ch;
    dos.SetProgramDirectory(std::string(1, drive) + ":\\" + rest);
    return;
  }
  for (char drive = 'Z'; drive > 'C'; --drive) {
    if (dos.DriveMapped(drive)) continue;
    dos.MapDrive(drive, host);
    // The program's own files: nothing the program does may change them.
    dos.SetDriveReadOnly(drive, true);
    dos.SetProgramDirectory(std::string(1, drive) + ":\\");
    return;
  }
}

// What both backends do once their services are in Pc(): the folders and
// the printer file the options name, the card, the built-in picker, and
// then the program itself.
int RunOnInstalledPlatform(const HostOptions& options, std::unique_ptr<SampleSource> source, bool headless,
                           const std::string& heard) {
  Platform& pc = Pc();
  pc.input_name = heard;
  for (const auto& [drive, folder] : options.drives) pc.dos.MapDrive(drive, folder);
  PlaceProgramDirectory(pc.dos);
  if (!options.lpt.empty()) pc.printer.SetTarget(options.lpt);
  pc.dos.SupplyDefaultBlaster();

  // What the card plays goes to the host's sound output in a window; headless
  // runs discard it on the virtual clock.
  std::unique_ptr<SampleSink> output;
  std::unique_ptr<EmulatedSoundCard> card;
  if (source != nullptr) {
    card = InstallSoundCard(pc, pc.dos.GetEnv("BLASTER"), std::move(source));
    std::string error;
    const WindowModule* module = headless ? nullptr : LoadWindowModule(&error);
    if (module != nullptr) {
      output = module->make_sample_output();
      card->Dsp().SetSink(output.get());
    }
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

void NoteIgnoredStartArgument(const HostOptions& options) {
  if (StartArgumentUsed(options.start_argument)) return;
  std::fprintf(stderr, "velka: start argument \"%s\" ignored: only OK, GO or LOAD name start something\n",
               options.start_argument.c_str());
}

int RunHeadless(const HostOptions& options, const InputSpec& input) {
  CatchQuitSignals();
  std::string error;
  std::string keys;
  if (options.keys_given && !LoadKeyScriptText(options.keys, &keys, &error)) return Fail(error);
  std::string heard;
  std::unique_ptr<SampleSource> source = OpenInput(options, input, true, &heard, &error);
  if (source == nullptr && !options.no_card) return Fail(error);
  NoteIgnoredStartArgument(options);
  EmulatedScreen* screen_seen = nullptr;
  HeadlessOptions headless;
  headless.keys = keys;
  // Without a transcript file, the lines go to stdout as the screen gets them.
  headless.transcript_path = options.transcript.empty() ? "-" : options.transcript;
  headless.memory_transcript = false;
  // A {SHOT} that cannot be saved is said at once and ends the run with
  // status 1.
  bool shot_failed = false;
  headless.screenshot = [&screen_seen, &shot_failed](const std::string& name) {
    std::string message;
    if (screen_seen != nullptr && !SaveScreenshot(screen_seen->Vga(), name, &message)) {
      Fail(message);
      shot_failed = true;
    }
  };
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform(headless, &error);
  if (platform == nullptr) return Fail(error);
  EmulatedScreen screen;
  if (!screen.Install(Pc())) return Fail("the emulated screen could not be installed");
  screen_seen = &screen;
  int status = RunOnInstalledPlatform(options, std::move(source), true, heard);
  if (ProgramRan(status) && !options.screenshot.empty() && !SaveScreenshot(screen.Vga(), options.screenshot, &error)) {
    status = Fail(error);
  }
  if (ProgramRan(status) && shot_failed) status = 1;
  if (!platform->FinishTranscript(&error)) {
    Fail(error);
    if (ProgramRan(status)) status = 1;
  }
  return status;
}

int ListInputs() {
  std::vector<std::string> names;
  std::string error;
  const WindowModule* module = LoadWindowModule(&error);
  if (module == nullptr || !module->capture_device_names(&names, &error)) return Fail(error);
  if (names.empty()) std::puts("no capture devices (--input auto uses a 1000 Hz test tone)");
  for (size_t i = 0; i < names.size(); ++i) std::printf("%zu: %s\n", i + 1, names[i].c_str());
  return 0;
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
  if (options.list_inputs) return ListInputs();
  if (!options.render.empty()) return RunRenderCommand(options);
  if (!options.csv.empty() || options.commands_given || options.axes || options.width != 0 ||
      !options.clips.empty() || options.jobs != 0)
    return Fail("--csv, --commands, --axes, --width, --clips and --jobs go with --render");
  InputSpec input;
  if (!ParseInputOption(options.input, &input, &error)) return Fail(error);
  if (!CheckHostPaths(options, &error)) return Fail(error);
  if (options.headless) return RunHeadless(options, input);
  std::unique_ptr<SampleSource> source;
  std::string heard_words;
  auto open_input = [&](std::string* heard, std::string* message) {
    source = OpenInput(options, input, false, heard, message);
    heard_words = *heard;
    if (source == nullptr && !options.no_card) return false;
    std::fprintf(stderr, "velka: input: %s\n", heard->c_str());
    NoteIgnoredStartArgument(options);
    return true;
  };
  const WindowModule* module = LoadWindowModule(&error);
  if (module == nullptr) return Fail(error);
  return module->run_in_window(options, open_input, [&] { return RunOnInstalledPlatform(options, std::move(source), false, heard_words); });
}
