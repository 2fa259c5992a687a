// Playback and sound commands: file playback with its dialogue, the last
// file, the recording, the play path and the test tone.
#include "control/playback_commands.h"

#include <algorithm>
#include <string>

#include "acquisition/play_header.h"
#include "acquisition/playback.h"
#include "control/arguments.h"
#include "control/keyword_tables.h"
#include "control/line_text.h"
#include "control/program_state.h"
#include "control/refresh.h"
#include "control/toolpad.h"
#include "control/wait_key.h"
#include "platform/dos_file.h"
#include "platform/line_input.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "platform/sound_file_decode.h"
#include "platform/user_file.h"
#include "settings/settings.h"

namespace velka {

namespace {

SettingsBlock& S() { return Settings; }

constexpr int kSummaryCharacters = 48;

// The rates the card plays at. A typed rate outside them is brought to the
// nearer end with a beep, as SF is: far below, one ring half lasts hours and
// the player sees no key meanwhile; above 65535 the card's 16-bit rate
// register would wrap to some other rate.
constexpr int32_t kLowestPlayRate = 4600;
constexpr int32_t kHighestPlayRate = 45000;

int32_t TypedPlayRate(double rate) {
  const int64_t rounded = RoundHalfEven(std::min(rate, 1e9));
  if (rounded >= kLowestPlayRate && rounded <= kHighestPlayRate) return static_cast<int32_t>(rounded);
  Beep();
  return rounded < kLowestPlayRate ? kLowestPlayRate : kHighestPlayRate;
}

// The directory part of a DOS name, up to and including its last "\".
std::string DirectoryOf(const std::string& name) {
  const size_t slash = name.find_last_of("\\:");
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

bool PlayableName(const std::string& name) {
  if (DosExists(name)) return true;
  std::string without = name;
  SplitChannelSuffix(&without);
  return without != name && DosExists(without);
}

void Line(const std::string& text) {
  Pc().text.Print(text);
  Pc().text.NewLine();
}

// Why a name cannot be played, on one line that stays until a key: missing,
// or there but not a file that can be read (a folder, a FIFO, a device, a
// broken link).
void SayWhyNotPlayable(std::string name) {
  const std::string typed = name;
  std::string why;
  if (CheckDosFile(name, &why) == kUserFileMissing && SplitChannelSuffix(&name) != 1) CheckDosFile(name, &why);
  ReportAndWait(" " + (why.empty() ? typed + ": file not found" : why));
}

// A file that is there but is no sound the player reads: the header reader
// has said why on the screen; the line stays until a key.
bool HeaderRead(const std::string& name) {
  if (ReadPlayHeader(name)) return true;
  WaitAfterMessage();
  return false;
}

// The played file with the run's analysis, then SF as it was.
void PlayWithDisplay(PlayMode mode) {
  RefreshDerived();
  PlayAndShow(mode);
  S().SF = Playback.saved_rate;
}

// The picker's way in (IDSL): the file is played at its own rate.
bool PickedHeader(const std::string& name) { return ReadPlayHeader(name); }

void PickedPlay(const std::string& name) {
  S().LastPlayFile = UpperCased(name);
  Playback.play_rate = Playback.default_play_rate;
  Playback.start_offset = 0;
  PlayWithDisplay(PlayMode::kPaced);
}

void PlayRecording(const Command&) {
  if (S().REC <= 0) return;
  if (!DosExists(S().RecFile)) {
    TextScreen& text = Pc().text;
    if (text.Col() != 1) text.NewLine();
    Line(" No recording in " + S().RecFile + " to play yet");
    return;
  }
  Pc().text.Clear();
  if (!HeaderRead(S().RecFile)) return;
  Playback.play_rate = Playback.default_play_rate;
  Playback.start_offset = 0;
  PlayWithDisplay(PlayMode::kPaced);
}

void Synth(const Command& c) {
  if (!ArgReal(" Freq ", c.argument, S().SynthFreq)) return;
  Playback.saved_rate = S().SF;
  PlayWithDisplay(PlayMode::kTone);
}

constexpr KeywordEntry kTable[] = {
    {"PLAY", PlayRecording},
    {"PLAYFILE", [](const Command& c) { PlayFileDialog(std::string(c.argument)); }},
    {"PLAYLAST",
     [](const Command&) {
       if (!S().LastPlayFile.empty()) PlayFileDialog(S().LastPlayFile);
     }},
    {"PLAYBUF",
     [](const Command&) {
       if (S().REC > 0) PlayFileDialog(S().RecFile);
     }},
    {"PLAYPATH", [](const Command& c) { ArgText(" Play Path ", c.argument, S().PLAYPATH); }},
    {"SYNTH", Synth},
};

}  // namespace

void PlayFileDialog(const std::string& argument) {
  Pc().text.Clear();
  std::string name = Trimmed(argument);
  if (name.empty()) name = PickWithToolpad();
  if (name.empty()) return;
  if (!PlayableName(name)) {
    SayWhyNotPlayable(name);
    return;
  }
  if (!HeaderRead(name)) return;
  S().LastPlayFile = Playback.file_name;
  Program.LastPlayDir = DirectoryOf(Playback.file_name);
  Line(Playback.file_name);
  Line(Playback.header_text.substr(0, kSummaryCharacters));
  Line("Original Sampling Rate" + PrintNumber(S().SF));
  const double rate = InputNumber("Play Rate (default" + IntText(Playback.default_play_rate) + ", -1 Mute) ");
  PlayMode mode = PlayMode::kPaced;
  Playback.play_rate = Playback.default_play_rate;
  if (rate > 0) Playback.play_rate = TypedPlayRate(rate);
  if (rate < 0) mode = PlayMode::kMute;
  const double start = InputNumber("Start Play at (s) ");
  Playback.start_offset = StartOffsetBytes(start, S().SF);
  PlayWithDisplay(mode);
}

void InstallFilePlayback() { SetPickedFilePlayback({PickedHeader, PickedPlay}); }

KeywordTable PlaybackKeywords() { return kTable; }

}  // namespace velka
