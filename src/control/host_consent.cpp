/*
 * Decides whether lines of a setup file may start host programs, through the one gate held by the
 * DOS services. LoadWithConsent wraps the gate in force in a new one, runs LoadSetup under it and
 * puts the old gate back, so nested loads unwind like a stack. The new gate puts its question only
 * when a line first tries to start a program; a file without such lines asks nothing.
 * RefuseHostPrograms instead installs a gate that refuses without asking.
 */
#include "control/host_consent.h"

#include <cstdio>
#include <memory>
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
constexpr std::string_view kDefaultSetupName = "MYVELKA.MY2";

void Line(std::string_view text) {
  TextScreen& screen = Pc().text;
  if (screen.Col() != 1) screen.NewLine();
  screen.Print(text);
  screen.NewLine();
}

// Y or N (either case; Esc is N). No key at all (the window closed, the key
// script used up) is N.
bool AskOnce(const std::string& setup_file) {
  TextScreen& screen = Pc().text;
  const int colour = screen.Colour();
  screen.SetColour(kQuestionColour);
  Line(setup_file == kDefaultSetupName
           ? " MYVELKA.MY2 was found in this folder. This line of it runs a host program:"
           : " " + setup_file + " came with the picked file. This line of it runs a host program:");
  // Shows Program.TypedLine, not the line handed to the gate, so TypedLine has to hold the setup
  // file's current line whenever a gate is called.
  Line("   " + Program.TypedLine);
  screen.Print(ConsentQuestion(setup_file));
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

// The gate of one setup file: asks once, then keeps the answer. The gate in
// force before it (a render's, an outer file's) is asked first.
Dos::HostProgramGate ConsentGate(std::string setup_file, Dos::HostProgramGate outer) {
  // The answer sits behind a shared_ptr so that copies of the returned callable share it and the
  // user is not asked twice; it also lets the lambda, whose call operator is const, change the
  // answer.
  auto consent = std::make_shared<Consent>(Consent::kUnasked);
  return [setup_file = std::move(setup_file), outer = std::move(outer), consent](std::string_view line) {
    // A refusal by the outer gate ends the check before this file's question, which stays unasked
    // for a later line.
    if (outer && !outer(line)) return false;
    if (*consent == Consent::kUnasked) {
      *consent = AskOnce(setup_file) ? Consent::kAllowed : Consent::kRefused;
      // Returns here even on a refusal, since the question has just shown the line; the "Not run"
      // message is for the lines after it.
      return *consent == Consent::kAllowed;
    }
    if (*consent == Consent::kAllowed) return true;
    const int colour = Pc().text.Colour();
    Pc().text.SetColour(kNormalColour);
    Line(" Not run (host programs of " + setup_file + " not allowed): " + Program.TypedLine);
    Pc().text.SetColour(colour);
    return false;
  };
}

void LoadWithConsent(std::string_view setup_file, std::string_view command_line) {
  Dos& dos = Pc().dos;
  Dos::HostProgramGate outer = dos.GetHostProgramGate();
  // Each load builds a fresh gate, so an answer never carries over to the next load, even of the
  // same file. The outer gate is copied here because it is needed again below.
  dos.SetHostProgramGate(ConsentGate(std::string(setup_file), outer));
  LoadSetup(command_line);
  dos.SetHostProgramGate(std::move(outer));
}

bool SkipOnStderr(std::string_view) {
  std::fprintf(stderr, "velka: --render starts no host program: skipped %s\n", Program.TypedLine.c_str());
  return false;
}

}  // namespace

std::string ConsentQuestion(std::string_view setup_file) {
  return " Let the lines of " + std::string(setup_file) + " run host programs (Y/N) ? ";
}

void LoadFoundSetupFile(std::string_view command_line) { LoadWithConsent(kDefaultSetupName, command_line); }

void LoadCompanionSetupFile(std::string_view setup_file, std::string_view command_line) {
  LoadWithConsent(setup_file, command_line);
}

// Passing false leaves no gate at all rather than bringing back an earlier one, so this pair of
// calls belongs outside any LoadWithConsent.
void RefuseHostPrograms(bool refuse) { Pc().dos.SetHostProgramGate(refuse ? SkipOnStderr : nullptr); }

}  // namespace velka
