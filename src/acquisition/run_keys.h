// The single keys of a running display: read without waiting at each
// keyboard poll of the run loop. Some act at once (gain, offset, marks, the
// time log, the colour map, the recording pause, Quit); the pause keys of
// each display mode suspend the run in its pause handler (pause_keys.h).
#pragma once
#include <cstdint>
#include <string>

namespace velka {

// The key line of a running display and the rows it stands on.
inline constexpr const char* kRunKeyLine = " RUN: SPACE pause  smartPause  coLours  Offset  Quit   - +";
inline constexpr int kNormalKeyRow = 29;
inline constexpr int kStripKeyRow = 30;
inline constexpr int kVerticalKeyRow = 29;
inline constexpr int kKeyLineColour = 11;
inline constexpr int kTextColour = 15;

// Marks set with C: 0 at program start, reset only by Z, so it counts on
// from one run to the next.
extern int16_t MarkCounter;
// ENVEMODE as it was before E switched the envelope off.
extern int16_t SavedEnveMode;
// The last key, upper case.
extern std::string KeyText;

// The program's current command-line text: the mark number and the text typed
// in a pause go there, and a recording run writes it into its file's header.
// The command layer points it at its own line; until then a line of this
// module stands in.
void SetRunCommandLine(std::string* line);
std::string& RunCommandLine();

// At each keyboard poll: the timers (TIMELOG 1), then one key if one waits.
void RunKeys();

// Clears `row` and, with RUNMENU 1, prints the run key line there in colour
// 11; the text colour is 15 afterwards.
void ShowRunKeyLine(int row);

// C: the counter up by one and its text into the command line; above 0 a
// colour 15 line 16 rows up from the base row left of the current column;
// the counter at text row 30, column 75.
void AddMark();
// Z: the counter to -1, then a mark (it shows 0 and draws nothing).
void ResetMarks();

// L: the next colour table (after the last built-in one, the first).
void NextColourMap();

// The smart pause's rearrangement of the normal layout: the spectrogram band
// and, when the envelope has its own band (ENVEP 1 or 2), that band at the
// column the spectrogram had before.
void RotateBands();

// The 2000 Hz click of one clock tick that follows every pause key.
void KeyClick();

// A key as upper case (letters only).
int UpperKey(int key);

}  // namespace velka
