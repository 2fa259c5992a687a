// Sampling rate, channels, pre-processing and acquisition.
#include "control/arguments.h"
#include "control/keyword_tables.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "control/wait_key.h"
#include "platform/platform.h"

namespace velka {

namespace {

SettingsBlock& S() { return Settings; }

// The count goes up even if the rate stays the same, so it records that a rate was chosen, not
// that it changed.
void SetRate(float rate, const Command& c) {
  ++Program.RateCommands;
  S().SF = rate;
  S().RateCode = std::string(c.keyword);
}

void SetChannel(const Command& c, int16_t stereo, int16_t mode) {
  S().StereoFlag = stereo;
  S().ChannelMode = mode;
  S().ChannelName = std::string(c.keyword);
}

// The typed rate goes straight into SF and is then pulled to the nearer limit with a beep: 3000
// becomes 4600 and 48000 becomes 44100. The limits themselves pass silently.
void SamplingFrequency(const Command& c) {
  if (!ArgReal(" Sampling Frequency (4600-44100) ", c.argument, S().SF)) return;
  ++Program.RateCommands;
  S().RateCode = "DAP";
  if (S().SF < 4600) {
    Beep();
    S().SF = 4600;
  } else if (S().SF > 44100) {
    Beep();
    S().SF = 44100;
  }
}

// Negative values become 0. Values above 2 stay stored, but AnalyseFrame filters only for 1 and 2.
void PreFilter(const Command& c) {
  if (ArgInt(" DSP  0\xFB:none  1:deriv  2:smooth ", c.argument, S().DSP) && S().DSP < 1) S().DSP = 0;
}

// DITHER holds twice the typed level, so 3 is stored as 6. The doubling is done in floating point,
// which lets StoreInt judge the full product; if it refuses, Randomize is not called.
void Dither(const Command& c) {
  int16_t level = 0;
  if (!ArgInt(" Dither  0\xFB:none  n: dither level ", c.argument, level)) return;
  if (!StoreInt(2.0 * level, S().DITHER)) return;
  Randomize(static_cast<uint32_t>(Pc().dos.Timer() * 18.2));
}

// Parsing into a local leaves the old factor in place when no value is accepted; 0 and negative
// values become 1.
void Decimate(const Command& c) {
  int16_t value = 1;
  if (!ArgInt(" Decimate ", c.argument, value)) return;
  S().DECIMATE = value < 1 ? int16_t{1} : value;
}

// Giving a value also switches the offset on, even for 0. The OFFS keyword changes the switch
// alone.
void Offset(const Command& c) {
  if (!ArgInt(" Offset Value ", c.argument, S().OFFSET)) return;
  S().OffsetOn = 1;
}

// An out-of-range value falls back to 8, not to the nearer limit: 40 becomes 8.
void KeyPoll(const Command& c) {
  if (!ArgInt(" KeyBoard Polling (1..32) ", c.argument, S().KEYPOLL)) return;
  if (S().KEYPOLL < 1 || S().KEYPOLL > 32) S().KEYPOLL = 8;
}

// The ratio must stay positive, so zero and negative values become 1.0.
void TapeSpeed(const Command& c) {
  if (ArgReal(" Tape Speed Ratio ", c.argument, S().TAPESPEED) && S().TAPESPEED <= 0) {
    S().TAPESPEED = 1.0f;
  }
}

// The fixed-rate and channel entries ignore their argument; the keyword alone selects the setting.
// RIGHT and STEREO store the same flag and mode and differ only in ChannelName.
constexpr KeywordEntry kTable[] = {
    {"M08", [](const Command& c) { SetRate(8000, c); }},
    {"M09", [](const Command& c) { SetRate(9600, c); }},
    {"M11", [](const Command& c) { SetRate(11025, c); }},
    {"M16", [](const Command& c) { SetRate(16000, c); }},
    {"M22", [](const Command& c) { SetRate(22050, c); }},
    {"M32", [](const Command& c) { SetRate(32000, c); }},
    {"M44", [](const Command& c) { SetRate(44100, c); }},
    {"SF", SamplingFrequency},
    {"M", [](const Command& c) { SetChannel(c, 0, 0); }},
    {"L+R", [](const Command& c) { SetChannel(c, 1, 1); }},
    {"L-R", [](const Command& c) { SetChannel(c, 1, 2); }},
    {"L*R", [](const Command& c) { SetChannel(c, 1, 3); }},
    {"LEFT", [](const Command& c) { SetChannel(c, 1, 4); }},
    {"RIGHT", [](const Command& c) { SetChannel(c, 1, 5); }},
    {"STEREO", [](const Command& c) { SetChannel(c, 1, 5); }},
    {"DSP", PreFilter},
    {"DITHER", Dither},
    {"DECIMATE", Decimate},
    {"GAINUP", [](const Command& c) { ArgInt(" Software Gain x (linear) ", c.argument, S().GAINUP); }},
    {"SPECGAIN", [](const Command& c) { ArgReal(" SpecGain ", c.argument, S().SPECGAIN); }},
    {"OFFS", [](const Command& c) { ArgValue(c.argument, S().OffsetOn); }},
    {"OFFSET", Offset},
    {"BLOCK", [](const Command& c) { ArgInt(" Block Transfer Size (512\xFB,1024,2048) ", c.argument, S().BLOCK); }},
    {"TIMELOG", [](const Command& c) { ArgValue(c.argument, S().TIMELOG); }},
    {"KEYPOLL", KeyPoll},
    {"TAPESPEED", TapeSpeed},
};

}  // namespace

KeywordTable AcquisitionKeywords() { return kTable; }

}  // namespace velka
