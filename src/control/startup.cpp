#include "control/startup.h"

#include <string>

#include "acquisition/capture_ring.h"
#include "acquisition/recording.h"
#include "acquisition/run_entries.h"
#include "acquisition/run_keys.h"
#include "acquisition/sound_card_driver.h"
#include "control/commands.h"
#include "control/defaults.h"
#include "control/external.h"
#include "control/host_consent.h"
#include "control/line_text.h"
#include "control/menu_page.h"
#include "control/playback_commands.h"
#include "control/program_state.h"
#include "control/refresh.h"
#include "settings/settings.h"
#include "control/setup_files.h"
#include "control/summary.h"
#include "control/toolpad.h"
#include "control/wait_key.h"
#include "display/layout.h"
#include "output/pcx_logo.h"
#include "platform/line_input.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr const char* kStartPrompt = " Press the ENTER key to start, type Q to quit ";
constexpr const char* kDefaultSetup = "MYVELKA.MY2";
constexpr const char* kNoBasePort = "no sound card base port: BLASTER is missing and the base port typed is 0 or not a number";

RunStarter run_starter = StartRun;

void SetGraphicsMode(bool graphics) {
  if (Pc().graphics != nullptr) Pc().graphics->SetGraphicsMode(graphics);
}

void Line(std::string_view text) {
  Pc().text.Print(text);
  Pc().text.NewLine();
}

void Banner() {
  SetGraphicsMode(false);
  Pc().text.Clear();
  Line(Settings.ProgName + " " + Settings.ProgAuthor);
  for (const char* line : kBannerLines) Line(line);
}

// The whole line typed after the prompt, as it was typed.
std::string AskLine(std::string_view prompt) {
  Pc().text.Print(prompt);
  return ReadReply();
}

bool IsRunCommand(const std::string& line) { return line == "OK" || line == "GO"; }
bool IsLoadCommand(const std::string& line) { return line.rfind("LOAD", 0) == 0; }

void BeginRun() {
  if (run_starter != nullptr) {
    // The run works with the derived values of the settings as they stand
    // (the start argument GO comes before any refresh), and its marks and
    // pause text go to the program's command line.
    RefreshDerived();
    SetRunCommandLine(&Program.CommandLine);
    run_starter();
    Program.LastRunRingWords = kRingWords;
    return;
  }
  Line(" The run display is not built yet: OK and GO start nothing for now");
  WaitKey();
}

}  // namespace

void SetRunStarter(RunStarter starter) { run_starter = starter; }

bool StartArgumentUsed(const std::string& start_argument) {
  const std::string line = UpperTrimmed(start_argument);
  return line.empty() || IsRunCommand(line) || IsLoadCommand(line);
}

StartResult StartUp(const std::string& start_argument, bool* run_at_once) {
  *run_at_once = false;
  // The normal layout prints the settings summary above its band.
  SetLayoutSummaryPrinter(Summary);
  // Every set-up draws the logo picture the LOGO command names.
  SetLayoutLogoPainter(DrawSettingsLogo);
  Settings.ProgName = kDefaultProgName;
  Settings.ProgAuthor = kDefaultProgAuthor;
  Banner();
  if (CheckSoundCard([](std::string_view prompt) { return InputText(prompt); }) != 0) {
    // A base port of 0 ends the start without a message of its own; the
    // other checks wrote theirs on the line just before the cursor.
    Program.StartRefusal = Card.base_port == 0 ? std::string(kNoBasePort)
                                               : ReadScreenText(Pc().text.Row() - 1, 1, kTextColumns);
    return StartResult::kRefused;
  }
  Settings.MaxBlock = kMaxBlock;
  if (LocateRing() == kNoRingSpace) {
    Program.StartRefusal = "NO SUITABLE DMA SPACE";
    Line(Program.StartRefusal);
    return StartResult::kRefused;
  }
  FillTestNoise();
  std::string reply = AskLine(kStartPrompt);
  if (reply == "Q" || reply == "q") return StartResult::kEnded;
  // The window closed (or the key script ended) before Enter: the user left
  // here, so the default setup file and the start argument are not run.
  if (HostQuit() && !ReplyEndedByEnter()) return StartResult::kEnded;
  SetGraphicsMode(true);
  Pc().text.Clear();
  SetDefaults();
  Program.StartArgument = start_argument;
  if (Pc().dos.Exists(kDefaultSetup)) {
    Program.CommandLine = "LOAD MYVELKA";
    LoadFoundSetupFile(Program.CommandLine);
    if (ProgramEnding()) return StartResult::kEnded;
  }
  Program.CommandLine = UpperTrimmed(Program.StartArgument);
  Program.StartArgument.clear();
  if (IsRunCommand(Program.CommandLine)) {
    *run_at_once = true;
  } else if (IsLoadCommand(Program.CommandLine)) {
    LoadSetup(Program.CommandLine);
  }
  return ProgramEnding() ? StartResult::kEnded : StartResult::kStarted;
}

void CommandLoop(bool run_first) {
  bool run = run_first;
  while (!ProgramEnding()) {
    if (run) {
      BeginRun();
      run = false;
      continue;
    }
    RefreshDerived();
    Program.CommandLine = MenuPage();
    // Only Enter sends a line: one cut short because the host asked to quit
    // (the window closed, the key script used up) is not carried out.
    if (HostQuit() && !ReplyEndedByEnter()) break;
    if (IsRunCommand(Program.CommandLine)) {
      run = true;
    } else if (!Program.CommandLine.empty()) {
      ExecuteCommand(Program.CommandLine);
    }
  }
}

int RunProgram(const std::string& start_argument) {
  ClearProgramState();
  ClearRecordingState();
  InstallRecording();
  InstallFilePlayback();
  ClearQuitCommand();
  bool run_at_once = false;
  StartResult result = StartUp(start_argument, &run_at_once);
  if (result == StartResult::kRefused) return kStartRefused;
  if (result == StartResult::kStarted) CommandLoop(run_at_once);
  if (QuitCommandGiven()) ExitProgram();
  return 0;
}

}  // namespace velka
