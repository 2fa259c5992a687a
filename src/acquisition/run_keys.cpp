/*
 * Takes at most one key per call during a run or playback and acts on it at once. A key goes first
 * through the commands shared by all display modes, then through those of the current mode. The
 * effects travel through shared state: Run.stop_flag ends the run, Settings carries gain, envelope
 * and recording switches, and the mark number replaces the run's command line. That text is what a
 * recording run later puts into the file header.
 */
#include "acquisition/run_keys.h"

#include "acquisition/block_conditioning.h"
#include "acquisition/capture_ring.h"
#include "acquisition/pause_keys.h"
#include "acquisition/time_log.h"
#include "analysis/frame_schedule.h"
#include "display/colour_map.h"
#include "display/layout.h"
#include "output/run_functions.h"
#include "platform/keyboard.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

int16_t MarkCounter = 0;
// Starts at 0, so E pressed with the envelope off and nothing saved leaves it off.
int16_t SavedEnveMode = 0;
std::string KeyText;

namespace {

constexpr int kMarkRow = 30;
constexpr int kMarkColumn = 75;
constexpr int kMarkHeight = 16;
constexpr int kMaxGain = 256;
constexpr double kClickHz = 2000;
constexpr double kClockTick = 1 / 18.2;

std::string own_command_line;
// Never null: SetRunCommandLine falls back to the string above. A string passed in is not owned
// and must outlive its use here.
std::string* command_line = &own_command_line;

// The keys every display mode knows; only the first that matches acts.
void CommonKey(int key) {
  SettingsBlock& s = Settings;
  switch (key) {
    // Quit only raises the flag; RecordBlock writes nothing more once it is set, and the players
    // test it between blocks.
    case 'Q': Run.stop_flag = 1; break;
    case 'L': NextColourMap(); break;
    case '-':
      if (s.GAINUP > 1) s.GAINUP = static_cast<int16_t>(s.GAINUP / 2);
      break;
    // From 1, eight presses reach 256 and a ninth does nothing; halving 3 gives 1.
    case '+':
      if (s.GAINUP < kMaxGain) s.GAINUP = static_cast<int16_t>(s.GAINUP * 2);
      break;
    case 'O': MeasureOffset(); break;
    case 'C': AddMark(); break;
    case 'Z': ResetMarks(); break;
    case 'M': TriggerMark(); break;
    case 'T': TriggerSwitch(); break;
    // The recording run reads RecActive: while it is 0 the file receives
    // nothing and the recording status says so.
    case 'R': s.RecActive = s.RecActive == 0 ? 1 : 0; break;
    case '0': RestartStopwatch(); break;
    // Space, P and E also arrive here and pass through untouched, to be handled by the display
    // mode's own function.
    default:
      if (key >= '1' && key <= '9') {
        RunClock.key_label = KeyText;
        TimeLogEntry();
      }
      break;
  }
}

// P turns the bands before pausing, and unlike Space it leaves SpectraCount as it was.
void NormalKey(int key) {
  SettingsBlock& s = Settings;
  if (key == key::kSpace) {
    PauseNormal();
    SpectraCount = 0;
  } else if (key == 'P') {
    RotateBands();
    PauseNormal();
  } else if (key == 'E') {
    if (s.ENVEMODE > 0) {
      SavedEnveMode = s.ENVEMODE;
      s.ENVEMODE = 0;
    } else {
      s.ENVEMODE = SavedEnveMode;
    }
  }
}

void StripKey(int key) {
  if (key == key::kSpace) {
    PauseStrip();
    SpectraCount = 0;
  } else if (key == 'P') {
    // P only raises a request, whereas Space pauses on the spot.
    StripPauseRequest = 1;
  }
}

void VerticalKey(int key) {
  if (key == key::kSpace) {
    PauseVertical();
    SpectraCount = 0;
  }
}

}  // namespace

void SetRunCommandLine(std::string* line) { command_line = line != nullptr ? line : &own_command_line; }
std::string& RunCommandLine() { return *command_line; }

int UpperKey(int key) { return key >= 'a' && key <= 'z' ? key - ('a' - 'A') : key; }

// One tick of the PC clock, about 55 ms, at 2,000 Hz; silent without a speaker.
void KeyClick() {
  if (Pc().speaker != nullptr) Pc().speaker->Tone(kClickHz, kClockTick);
}

void RunKeys() {
  // Done before the keyboard is looked at, so the timers move on even when no key is waiting.
  if (Settings.TIMELOG == 1) ShowTimers();
  if (Pc().keyboard == nullptr) return;
  int key = Pc().keyboard->Poll();
  if (key == kNoKey) return;
  key = UpperKey(key);
  // Set before CommonKey, which copies it as the label of a time log entry; an extended key has no
  // character and leaves it empty.
  KeyText = IsExtended(key) ? std::string() : std::string(1, static_cast<char>(key));
  CommonKey(key);
  switch (Settings.DisplayMode) {
    case 1: StripKey(key); break;
    case 2: VerticalKey(key); break;
    default: NormalKey(key); break;
  }
}

void ShowRunKeyLine(int row) {
  TextScreen& text = Pc().text;
  text.ClearRow(row);
  text.Locate(row, 1);
  if (Settings.RUNMENU == 1) {
    text.SetColour(kKeyLineColour);
    text.Print(kRunKeyLine);
  }
  // Set whether or not the key line was shown, so later text does not inherit the key line's
  // colour.
  text.SetColour(kTextColour);
}

void AddMark() {
  ++MarkCounter;
  // The blank sign place of a number from 0 up is cut off; a minus sign is kept.
  const std::string number = IntText(MarkCounter).substr(MarkCounter < 0 ? 0 : 1);
  RunCommandLine() = number;
  if (MarkCounter > 0 && Pc().graphics != nullptr) {
    const int x = ColumnX - 1;
    Pc().graphics->Line(x, Layout.base_row, x, Layout.base_row - kMarkHeight, kTextColour);
  }
  TextScreen& text = Pc().text;
  // The trailing blanks wipe leftover digits when the number gets shorter, as from 12 back to 0.
  text.PrintAt(kMarkRow, kMarkColumn, number + "   ", text.Colour());
}

void ResetMarks() {
  // AddMark raises this to 0, which is shown and stored as the command line but draws no mark
  // line.
  MarkCounter = -1;
  AddMark();
}

void NextColourMap() {
  // The number ApplyColourMap returns is kept, not simply the old one plus 1.
  Settings.LutNumber = static_cast<int16_t>(ApplyColourMap(Settings.LutNumber + 1));
}

void RotateBands() {
  const SettingsBlock& s = Settings;
  const int column = ColumnX;
  // The layout's own step: a ScrollStep that rounds to no whole byte wraps.
  const int step = Layout.scroll_step;
  // Both bands get the same column, right edge and step, so the spectrogram and the envelope stay
  // lined up.
  RotateBand(Layout.base_row, Layout.top_row, column, Layout.right_edge, step);
  // The envelope's own band (ENVEP 1 or 2): its centre row - ENVES to its
  // centre row + ENVES, as the layout placed it.
  if ((s.ENVEP == 1 || s.ENVEP == 2) && Layout.has_envelope_band != 0)
    RotateBand(Layout.envelope_first_row, Layout.envelope_last_row, column, Layout.right_edge, step);
}

}  // namespace velka
