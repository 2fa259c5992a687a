// Envelope, frequency tracking and trigger.
#include <algorithm>
#include <cmath>

#include "control/arguments.h"
#include "control/dos_short_name.h"
#include "control/keyword_tables.h"
#include "settings/settings.h"
#include "platform/line_input.h"
#include "platform/number_text.h"

namespace velka {

namespace {

SettingsBlock& S() { return Settings; }

constexpr std::string_view kDataFilePrompt = " Data file ";

void Enve(const Command& c) {
  if (!ArgValue(c.argument, S().ENVEMODE)) return;
  // Switching the envelope off with this command also stops saving it; ENVESAVE 1 does the reverse
  // and switches the envelope on.
  if (S().ENVEMODE == 0) S().ENVESAVE = 0;
}

void EnveColour(const Command& c) {
  if (!ArgInt(" Envelope Color (1-15) ", c.argument, S().ENVEC)) return;
  // Colours outside 1 to 15 become 15 and are not cut to the nearest limit, so 0 gives 15. A value
  // too wide for the setting was already refused above and leaves the old colour.
  if (S().ENVEC < 1 || S().ENVEC > 15) S().ENVEC = 15;
}

void EnveSize(const Command& c) {
  if (!ArgInt(" Envelope Size in pixels (16..64 default 32\xFB) ", c.argument, S().ENVES)) return;
  // Sizes below 16 fall back to the default, so 10 gives 32, not 16.
  if (S().ENVES < 16) S().ENVES = 32;
}

void EnveMode(const Command& c) {
  if (!ArgInt(" EnveMode  0:off  1:normal  2:abs  3:freq.range  ", c.argument, S().ENVEMODE)) return;
  // The two lines are prompted for even when the mode came as an argument, so "ENVEMODE 3" in a
  // setup file still waits for replies.
  if (S().ENVEMODE == 3) {
    AskInt(" From freq line", S().EnveFrom);
    AskInt(" To   freq line", S().EnveTo);
  }
}

void EnveSave(const Command& c) {
  if (!ArgValue(c.argument, S().ENVESAVE)) return;
  // Only the value 1 asks for a file name. The name always comes from the prompt, as the argument
  // holds just the switch.
  if (S().ENVESAVE == 1) {
    S().EnveFile = DosShortName(InputText(" Enve File ", Question::kNone));
    if (S().ENVEMODE == 0) S().ENVEMODE = 1;
  }
}

void TrackSet(const Command& c) {
  if (c.argument.empty()) {
    // Cleared before the prompts, so a refused reply leaves 0 here. In the argument form below, a
    // refused field keeps its previous value and a missing one becomes 0: "500,4000" sets the
    // threshold to 0.
    S().TrackFrom = 0;
    S().TrackTo = 0;
    S().TrackThreshold = 0;
    AskInt(" Track from Hz ", S().TrackFrom);
    AskInt("       to Hz   ", S().TrackTo);
    AskInt(" Treshold (0-32000) ", S().TrackThreshold);
    return;
  }
  StoreField(c.argument, 1, S().TrackFrom);
  StoreField(c.argument, 2, S().TrackTo);
  StoreField(c.argument, 3, S().TrackThreshold);
}

void TrackMode(const Command& c) {
  // Decides the source of the file name as well as of the mode: "TRACKMODE 1" does not prompt for
  // a name, and "TRACKMODE 1,RUN7" takes RUN7 from field 2.
  const bool asked = c.argument.empty();
  int16_t mode = S().TRACKMODE;
  if (asked) {
    if (!AskInt(" Track Mode (0\xFB:display  1:save data  2:plot&save", mode, Question::kNone)) return;
  } else if (!StoreField(c.argument, 1, mode)) {
    return;
  }
  S().TRACKMODE = mode;
  if (mode > 0) {
    const std::string name =
        asked ? InputText(kDataFilePrompt, Question::kNone) : Field(c.argument, 2);
    // Without a name the track file keeps the one it has (TRACK.DAT from the
    // defaults; the track file takes that name when it has none): a mode that
    // saves data always has a file to save it in.
    const std::string short_name = DosShortName(name);
    if (!short_name.empty()) S().TrackFile = short_name;
    S().TrackFileOn = 1;
  }
}

void TrigMode(const Command& c) {
  // Starts from the mode in use, so a refused reply or field falls back to it.
  int16_t mode = S().TRIGMODE;
  if (c.argument.empty()) {
    AskInt(" Trigger Mode (1:wave  2:envelope  3: spectra) ", mode, Question::kNone);
    AskInt(" Treshold ", S().TrigThreshold);
    AskInt(" Trig Reject (ms) ", S().TrigReject, Question::kNone);
    if (mode == 3) AskInt(" Trigger Freq Line ", S().TrigLine);
  } else {
    StoreField(c.argument, 1, mode);
    StoreField(c.argument, 2, S().TrigThreshold);
    StoreField(c.argument, 3, S().TrigReject);
    if (mode == 3) StoreField(c.argument, 4, S().TrigLine);
  }
  S().TRIGMODE = (mode < 1 || mode > 3) ? int16_t{2} : mode;
  // Keeps the reject time at 1 ms or more. "TRIGMODE 1" has no third field, which stores 0 and is
  // raised to 1 here.
  if (S().TrigReject < 1) S().TrigReject = 1;
}

void TrigAction(const Command& c) {
  if (!ArgInt(" Trigger Action (0\xFB:display  1:save data ", c.argument, S().TRIGACTION)) return;
  if (S().TRIGACTION == 1) S().TrigFile = DosShortName(InputText(kDataFilePrompt, Question::kNone));
}

// Seconds before and after each event, each cut into its range: a clip
// keeps at most 30 s from before an event and 300 s after it.
constexpr float kMostBefore = 30;
constexpr float kMostAfter = 300;

// The finite test is needed because std::clamp would pass a NaN through. With a limit of 30, 45
// gives 30 and -2 gives 0.
float Bounded(float seconds, float most) { return std::isfinite(seconds) ? std::clamp(seconds, 0.0f, most) : 0.0f; }

void TrigClip(const Command& c) {
  // Both times are read into copies and stored together at the end, so refusing the second also
  // leaves the first setting unchanged. "TRIGCLIP 5" has no second field and sets the time after
  // the event to 0.
  float before = S().ClipBefore;
  float after = S().ClipAfter;
  if (c.argument.empty()) {
    if (!ArgReal(" Clip before event (s) ", "", before)) return;
    if (!ArgReal(" Clip after event (s) ", "", after)) return;
  } else {
    if (!StoreReal(TextValue(Field(c.argument, 1)), before)) return;
    if (!StoreReal(TextValue(Field(c.argument, 2)), after)) return;
  }
  S().ClipBefore = Bounded(before, kMostBefore);
  S().ClipAfter = Bounded(after, kMostAfter);
}

// Keywords must be written in upper case: ExecuteCommand upper-cases the typed word and
// FindKeyword compares it exactly.
constexpr KeywordEntry kTable[] = {
    {"ENVE", Enve},
    {"ENVEC", EnveColour},
    {"ENVES", EnveSize},
    {"ENVEP", [](const Command& c) { ArgInt(" Envelope Position  0:overlay 1:below 2:above ", c.argument, S().ENVEP); }},
    {"ENVEMODE", EnveMode},
    {"ENVESAVE", EnveSave},
    {"TRACK", [](const Command& c) { ArgValue(c.argument, S().TRACK); }},
    {"TRACKSET", TrackSet},
    {"TRACKMODE", TrackMode},
    {"TRIGGER", [](const Command& c) { ArgValue(c.argument, S().TRIGGER); }},
    {"TRIGMODE", TrigMode},
    {"TRIGACTION", TrigAction},
    {"TRIGCLIP", TrigClip},
};

}  // namespace

// The span only points at kTable, which lives for the whole run, so callers may keep pointers to
// its entries.
KeywordTable EnvelopeTrackTriggerKeywords() { return kTable; }

}  // namespace velka
