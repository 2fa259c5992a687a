#include "control/host_consent.h"

#include <string>

#include "control/program_state.h"
#include "control/setup_files.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/platform.h"

namespace velka {

namespace {

enum class Consent { kUnasked, kAllowed, kRefused };

constexpr int kQuestionColour = 11;
constexpr int kNormalColour = 15;

Consent consent = Consent::kUnasked;

void Line(std::string_view text) {
  TextScreen& screen = Pc().text;
  if (screen.Col() != 1) screen.NewLine();
  screen.Print(text);
  screen.NewLine();
}

// Y or N (either case; Esc is N). No key at all (the window closed, the key
// script used up) is N.
bool AskOnce() {
  TextScreen& screen = Pc().text;
  const int colour = screen.Colour();
  screen.SetColour(kQuestionColour);
  Line(" MYVELKA.MY2 was found in this folder. This line of it runs a host program:");
  Line("   " + Program.TypedLine);
  screen.Print(kConsentQuestion);
  bool allowed = false;
  while (true) {
    const int key = WaitForKey();
    if (key == kNoKey || key == 27 || key == 'N' || key == 'n') break;
    if (key == 'Y' || key == 'y') {
      allowed = true;
      break;
    }
  }
  screen.Print(allowed ? "Y" : "N");
  screen.NewLine();
  screen.SetColour(colour);
  return allowed;
}

bool Gate(std::string_view) {
  if (consent == Consent::kUnasked) {
    consent = AskOnce() ? Consent::kAllowed : Consent::kRefused;
    return consent == Consent::kAllowed;
  }
  if (consent == Consent::kAllowed) return true;
  const int colour = Pc().text.Colour();
  Pc().text.SetColour(kNormalColour);
  Line(" Not run (host programs of MYVELKA.MY2 not allowed): " + Program.TypedLine);
  Pc().text.SetColour(colour);
  return false;
}

}  // namespace

void LoadFoundSetupFile(std::string_view command_line) {
  consent = Consent::kUnasked;
  Pc().dos.SetHostProgramGate(Gate);
  LoadSetup(command_line);
  Pc().dos.SetHostProgramGate(nullptr);
}

}  // namespace velka
