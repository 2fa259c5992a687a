// Each command of the acquisition, analysis, envelope, tracking and trigger
// groups: its value, its fallback, what else it sets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/spectrum.h"
#include "control/control_fixture.h"

namespace velka {
namespace {

using testing::ControlTest;
using testing::NumericField;
using testing::TextField;

// One table row: the state to prepare, the line to run, and what must hold afterwards. The beep
// count comes last and defaults to 0, so a row that leaves it out demands silence.
struct CommandCase {
  std::vector<std::string> before;          // lines run first
  std::string line;
  std::vector<const char*> replies;         // answers to its prompts
  // Field names paired with expected values. Only the fields named in a row are compared, so a
  // side effect that matters has to be listed.
  std::vector<std::pair<const char*, double>> numbers;
  std::vector<std::pair<const char*, const char*>> texts;
  int beeps = 0;
};

class CommandTableTest : public ControlTest {
 protected:
  // Runs every row from fresh defaults, so rows don't depend on each other or on their order. The
  // replies are queued before the line runs because its prompts read them while it executes.
  void Check(const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
      ClearSettings();
      Settings.MaxBlock = kMaxBlock;
      SetDefaults();
      // These lines run with no replies queued, so they should be ones that raise no prompt.
      for (const std::string& line : c.before) ExecuteCommand(line);
      // Discards beeps from the preparation. In the row that runs SF 50000 before M44, the
      // out-of-range rate beeps, yet the row expects none because only M44 is counted.
      ClearSpeaker();
      for (const char* r : c.replies) Reply(r);
      ExecuteCommand(c.line);
      // A leftover reply means the command asked fewer questions than the row expects. Dropping
      // the keys afterwards keeps such a reply from answering a prompt in the next row.
      EXPECT_TRUE(KeysUsed()) << c.line << ": replies left over";
      DropKeys();
      for (const auto& [name, value] : c.numbers) {
        // The expected value is a double narrowed to float here, and the comparison allows a few
        // units in the last place, so decimals such as 0.2 can be written plainly in the tables.
        EXPECT_FLOAT_EQ(NumericField(name), value) << c.line << ": " << name;
      }
      for (const auto& [name, value] : c.texts) {
        EXPECT_EQ(TextField(name), value) << c.line << ": " << name;
      }
      EXPECT_EQ(Beeps(), c.beeps) << c.line;
    }
  }
};

// The fixed-rate commands store their own name as the rate code, while SF stores DAP even when the
// rate ends at 44100. SF pulls a value into 4600..44100 and beeps once; ABC has no numeric value
// and ends at 4600. RIGHT and STEREO share channel mode 5, so only the channel name tells them
// apart.
TEST_F(CommandTableTest, SamplingRateAndChannels) {
  Check({
      {{}, "M08", {}, {{"SF", 8000}}, {{"RateCode", "M08"}}},
      {{}, "M09", {}, {{"SF", 9600}}, {{"RateCode", "M09"}}},
      {{}, "M11", {}, {{"SF", 11025}}, {{"RateCode", "M11"}}},
      {{}, "M16", {}, {{"SF", 16000}}, {{"RateCode", "M16"}}},
      {{}, "M22", {}, {{"SF", 22050}}, {{"RateCode", "M22"}}},
      {{"M08"}, "M32", {}, {{"SF", 32000}}, {{"RateCode", "M32"}}},
      {{}, "M44", {}, {{"SF", 44100}}, {{"RateCode", "M44"}}},
      {{}, "SF 20000", {}, {{"SF", 20000}}, {{"RateCode", "DAP"}}},
      {{}, "SF", {"12345.5"}, {{"SF", 12345.5}}, {{"RateCode", "DAP"}}},
      {{}, "SF 50000", {}, {{"SF", 44100}}, {{"RateCode", "DAP"}}, 1},
      {{}, "SF 100", {}, {{"SF", 4600}}, {{"RateCode", "DAP"}}, 1},
      {{}, "SF ABC", {}, {{"SF", 4600}}, {{"RateCode", "DAP"}}, 1},
      {{"SF 50000"}, "M44", {}, {{"SF", 44100}}, {{"RateCode", "M44"}}},
      {{"LEFT"}, "M", {}, {{"StereoFlag", 0}, {"ChannelMode", 0}}, {{"ChannelName", "M"}}},
      {{}, "L+R", {}, {{"StereoFlag", 1}, {"ChannelMode", 1}}, {{"ChannelName", "L+R"}}},
      {{}, "L-R", {}, {{"StereoFlag", 1}, {"ChannelMode", 2}}, {{"ChannelName", "L-R"}}},
      {{}, "L*R", {}, {{"StereoFlag", 1}, {"ChannelMode", 3}}, {{"ChannelName", "L*R"}}},
      {{}, "LEFT", {}, {{"StereoFlag", 1}, {"ChannelMode", 4}}, {{"ChannelName", "LEFT"}}},
      {{}, "RIGHT", {}, {{"StereoFlag", 1}, {"ChannelMode", 5}}, {{"ChannelName", "RIGHT"}}},
      {{}, "STEREO", {}, {{"StereoFlag", 1}, {"ChannelMode", 5}}, {{"ChannelName", "STEREO"}}},
  });
}

// Fallbacks differ by command and are silent here: a negative DSP becomes 0, DECIMATE below 1
// becomes 1, KEYPOLL outside 1..32 becomes 8, and TAPESPEED at or below zero becomes 1. DITHER 3
// is stored as 6. Giving OFFSET a number also switches the offset on, which the row shows by
// turning it off first.
TEST_F(CommandTableTest, PreProcessingAndAcquisition) {
  Check({
      {{}, "DSP 2", {}, {{"DSP", 2}}, {}},
      {{}, "DSP -3", {}, {{"DSP", 0}}, {}},
      {{}, "DSP", {"1"}, {{"DSP", 1}}, {}},
      {{}, "DITHER 3", {}, {{"DITHER", 6}}, {}},
      {{}, "DITHER", {""}, {{"DITHER", 0}}, {}},
      {{}, "DECIMATE 3", {}, {{"DECIMATE", 3}}, {}},
      {{"DECIMATE 3"}, "DECIMATE 0", {}, {{"DECIMATE", 1}}, {}},
      {{}, "DECIMATE -5", {}, {{"DECIMATE", 1}}, {}},
      {{}, "GAINUP 4", {}, {{"GAINUP", 4}}, {}},
      {{}, "SPECGAIN 2.5", {}, {{"SPECGAIN", 2.5}}, {}},
      {{}, "OFFS OFF", {}, {{"OffsetOn", 0}}, {}},
      {{"OFFS OFF"}, "OFFS ON", {}, {{"OffsetOn", 1}}, {}},
      {{"OFFS 0"}, "OFFSET 12", {}, {{"OffsetOn", 1}, {"OFFSET", 12}}, {}},
      {{}, "BLOCK 2048", {}, {{"BLOCK", 2048}}, {}},
      {{}, "BLOCK 3000", {}, {{"BLOCK", 3000}}, {}},  // stored; the refresh corrects it
      {{}, "TIMELOG ON", {}, {{"TIMELOG", 1}}, {}},
      {{}, "KEYPOLL 16", {}, {{"KEYPOLL", 16}}, {}},
      {{}, "KEYPOLL 0", {}, {{"KEYPOLL", 8}}, {}},
      {{}, "KEYPOLL 33", {}, {{"KEYPOLL", 8}}, {}},
      {{}, "TAPESPEED 0.5", {}, {{"TAPESPEED", 0.5}}, {}},
      {{"TAPESPEED 4"}, "TAPESPEED 0", {}, {{"TAPESPEED", 1}}, {}},
      {{}, "TAPESPEED -2", {}, {{"TAPESPEED", 1}}, {}},
  });
}

// These commands change each other's fields, so most rows name several. FFT sets the window to the
// new size. OVL derives the step from the window for 0, 50, 75, 87.5 and 93.75: with 256 samples,
// 75 leaves a quarter, 64. Overlaps of 25 and 60 store 0 in WSTEP instead. SKIP 50 and 75 widen
// the step to 512 and 1024 and reset PACK to 1, while SKIP 30 leaves the step alone. PACK 4 clears
// SKIP but keeps the step that SKIP had set.
TEST_F(CommandTableTest, TransformWindowAndStep) {
  Check({
      {{}, "FFT 512", {}, {{"FFT", 512}, {"WSIZE", 512}, {"WSTEP", 512}, {"ZoomFactor", 1}}, {}},
      {{}, "FFT 1000", {}, {{"FFT", 256}, {"WSIZE", 256}}, {}},
      {{"FFT 1024"}, "FFT", {""}, {{"FFT", 256}, {"WSIZE", 256}, {"WSTEP", 256}}, {}},
      // The window-to-step ratio (256 / 64 = 4) is kept.
      {{"OVL 75"}, "FFT 512", {}, {{"WSIZE", 512}, {"WSTEP", 128}}, {}},
      {{"OVL 93.75"}, "FFT 1024", {}, {{"WSIZE", 1024}, {"WSTEP", 64}}, {}},
      // A step derived from OVL (WSTEP 0) or one more than twice the window.
      {{"OVL 60"}, "FFT 512", {}, {{"WSIZE", 512}, {"WSTEP", 0}}, {}},
      {{"SKIP 75"}, "FFT 512", {}, {{"WSIZE", 512}, {"WSTEP", 0}}, {}},
      {{"SKIP 50"}, "FFT 1024", {}, {{"WSIZE", 1024}, {"WSTEP", 0}}, {}},
      // The argument is everything after the keyword: its value is 512.
      {{}, "FFT 512 WS 256", {}, {{"FFT", 512}, {"WSIZE", 512}}, {}},
      {{}, "WS 128", {}, {{"WSIZE", 128}}, {}},
      {{}, "WSIZE 0", {}, {{"WSIZE", 256}}, {}},
      {{}, "WS -4", {}, {{"WSIZE", 256}}, {}},
      {{}, "WT 4", {}, {{"WTYPE", 4}}, {}},
      {{}, "WTYPE 9", {}, {{"WTYPE", 9}}, {}},
      {{}, "WX 100", {}, {{"WSTEP", 100}}, {}},
      {{}, "WSTEP 0", {}, {{"WSTEP", 0}}, {}},
      {{}, "OVL 0", {}, {{"OVL", 0}, {"WSTEP", 256}}, {}},
      {{"SKIP 50"}, "OVL 50", {}, {{"OVL", 50}, {"WSTEP", 128}, {"SKIP", 0}}, {}},
      {{}, "OVL 75", {}, {{"WSTEP", 64}}, {}},
      {{}, "OVL 87.5", {}, {{"WSTEP", 32}}, {}},
      {{}, "OVL 93.75", {}, {{"WSTEP", 16}}, {}},
      {{}, "OVL 60", {}, {{"OVL", 60}, {"WSTEP", 0}}, {}},
      {{}, "OVL 25", {}, {{"OVL", 25}, {"WSTEP", 0}}, {}},
      {{"WS 100"}, "OVL 93.75", {}, {{"WSTEP", 6}}, {}},  // 6.25 rounds to 6
      {{"WS 200"}, "OVL 93.75", {}, {{"WSTEP", 12}}, {}},  // 12.5: halves go to even
      {{"SKIP 50"}, "OVL -10", {}, {{"SKIP", 50}, {"WSTEP", 0}}, {}},
      {{}, "SKIP 50", {}, {{"SKIP", 50}, {"WSTEP", 512}, {"PACK", 1}, {"OVL", 0}}, {}},
      {{"PACK 4"}, "SKIP 75", {}, {{"WSTEP", 1024}, {"PACK", 1}}, {}},
      {{"OVL 50"}, "SKIP 0", {}, {{"WSTEP", 256}, {"OVL", 0}}, {}},
      {{"WX 100"}, "SKIP 30", {}, {{"SKIP", 30}, {"WSTEP", 100}, {"PACK", 1}}, {}},
      {{"SKIP 50"}, "PACK 4", {}, {{"PACK", 4}, {"SKIP", 0}, {"WSTEP", 512}}, {}},
      {{"SKIP 50"}, "PACK 1", {}, {{"PACK", 1}, {"SKIP", 50}}, {}},
      {{}, "PACK 0", {}, {{"PACK", 1}}, {}},
      {{}, "PACKMODE 1", {}, {{"PACKMODE", 1}}, {}},
      {{}, "SMARTTUNE 100000", {}, {{"CpuIndex", 100000}}, {}},
      {{"SMARTTUNE 5000"}, "SMART ON", {}, {{"SMART", 1}, {"CpuIndex", 5000}}, {}},
      {{"SMART 1"}, "SMART OFF", {}, {{"SMART", 0}}, {}},
  });
}

// A positive argument asks for zoom, but the factor becomes 2 only in the rows with FFT 1024; at
// the default size ZOOM 40 keeps the start and leaves the factor at 1. Starts outside 2..256 are
// stored as 0, so ZOOM 1 and ZOOM 300 still zoom, from start 0. A zero, negative or absent
// argument turns zoom off and clears the start.
TEST_F(CommandTableTest, Zoom) {
  Check({
      {{"FFT 1024"}, "ZOOM 1", {}, {{"ZoomStart", 0}, {"ZoomFactor", 2}}, {}},
      {{"FFT 1024"}, "ZOOM 300", {}, {{"ZoomStart", 0}, {"ZoomFactor", 2}}, {}},
      {{"FFT 1024"}, "ZOOM 40", {}, {{"ZoomStart", 40}, {"ZoomFactor", 2}}, {}},
      {{}, "ZOOM 40", {}, {{"ZoomStart", 40}, {"ZoomFactor", 1}}, {}},
      {{"FFT 1024", "ZOOM 40"}, "ZOOM", {}, {{"ZoomStart", 0}, {"ZoomFactor", 1}}, {}},
      {{"FFT 1024", "ZOOM 40"}, "ZOOM 0", {}, {{"ZoomStart", 0}, {"ZoomFactor", 1}}, {}},
      {{"FFT 1024"}, "ZOOM -7", {}, {{"ZoomStart", 0}, {"ZoomFactor", 1}}, {}},
      {{"FFT 1024"}, "ZOOM 256", {}, {{"ZoomStart", 256}, {"ZoomFactor", 2}}, {}},
  });
}

// DB96 and DB take no threshold and reset it to 0, which is why their rows first set it to 10. The
// other scales take it from the argument or a prompt, negative values included. SPEC 0 also turns
// tracking off, whereas SPEC 2 leaves it running.
TEST_F(CommandTableTest, LevelScaleAndSpectrumLine) {
  Check({
      {{"DB48 10"}, "DB96", {}, {{"DbScale", 1}, {"DbThreshold", 0}}, {}},
      {{"DB48 10"}, "DB", {}, {{"DbScale", 1}, {"DbThreshold", 0}}, {}},
      {{}, "DB80 10", {}, {{"DbScale", 2}, {"DbThreshold", 10}}, {}},
      {{}, "DB64 -6", {}, {{"DbScale", 3}, {"DbThreshold", -6}}, {}},
      {{}, "DB48", {"20"}, {{"DbScale", 4}, {"DbThreshold", 20}}, {}},
      {{}, "DB32 1", {}, {{"DbScale", 5}, {"DbThreshold", 1}}, {}},
      {{}, "DB16 2", {}, {{"DbScale", 6}, {"DbThreshold", 2}}, {}},
      {{}, "LIN 1024", {}, {{"DbScale", 7}, {"DbThreshold", 1024}}, {}},
      {{"TRACK 1"}, "SPEC 0", {}, {{"SPECMODE", 0}, {"TRACK", 0}}, {}},
      {{"TRACK 1"}, "SPEC 2", {}, {{"SPECMODE", 2}, {"TRACK", 1}}, {}},
      {{"SPEC 0"}, "SPEC ON", {}, {{"SPECMODE", 1}}, {}},
      {{}, "CEPS ON", {}, {{"CEPS", 1}}, {}},
      {{}, "SPECAVG 64", {}, {{"SPECAVG", 64}}, {}},
      {{}, "SPECMODE", {"4"}, {{"SPECMODE", 4}}, {}},
  });
}

// Saving needs an active envelope: ENVESAVE 1 raises mode 0 to 1 but leaves mode 2 as it is, and
// ENVE 0 switches saving off again. File names are cut to eight characters plus a three-character
// extension with the directory kept, so LONGNAME1.TEXT becomes LONGNAME.TEX. A colour outside
// 1..15 becomes 15, and a size of 10 becomes 32.
TEST_F(CommandTableTest, Envelope) {
  Check({
      {{"ENVESAVE 1"}, "ENVE 0", {}, {{"ENVEMODE", 0}, {"ENVESAVE", 0}}, {}},
      {{}, "ENVE 2", {}, {{"ENVEMODE", 2}}, {}},
      {{}, "ENVEC 9", {}, {{"ENVEC", 9}}, {}},
      {{}, "ENVEC 16", {}, {{"ENVEC", 15}}, {}},
      {{}, "ENVEC 0", {}, {{"ENVEC", 15}}, {}},
      {{}, "ENVES 40", {}, {{"ENVES", 40}}, {}},
      {{}, "ENVES 10", {}, {{"ENVES", 32}}, {}},
      {{}, "ENVEP 2", {}, {{"ENVEP", 2}}, {}},
      {{}, "ENVEMODE 2", {}, {{"ENVEMODE", 2}}, {}},
      {{}, "ENVEMODE 3", {"10", "60"}, {{"ENVEMODE", 3}, {"EnveFrom", 10}, {"EnveTo", 60}}, {}},
      {{}, "ENVEMODE", {"3", "5", "7"}, {{"ENVEMODE", 3}, {"EnveFrom", 5}, {"EnveTo", 7}}, {}},
      {{"ENVE 0"}, "ENVESAVE 1", {"C:\\DATA\\LONGNAME1.TEXT"}, {{"ENVESAVE", 1}, {"ENVEMODE", 1}},
       {{"EnveFile", "C:\\DATA\\LONGNAME.TEX"}}},
      {{"ENVE 2"}, "ENVESAVE ON", {"E.DAP"}, {{"ENVEMODE", 2}}, {{"EnveFile", "E.DAP"}}},
      {{}, "ENVESAVE 0", {}, {{"ENVESAVE", 0}}, {{"EnveFile", ""}}},
  });
}

// Missing or empty fields of TRACKSET count as 0, so ,500 means from 0 to 500 with threshold 0.
// TRACKMODE 0 ignores a name given with it and, when prompted, asks for none, which is why that
// row queues a single reply. In modes 1 and 2 an empty name keeps the current one.
TEST_F(CommandTableTest, Tracking) {
  Check({
      {{}, "TRACK ON", {}, {{"TRACK", 1}}, {}},
      {{"TRACK 1"}, "TRACK", {}, {{"TRACK", 0}}, {}},
      {{}, "TRACKSET 100,2000", {}, {{"TrackFrom", 100}, {"TrackTo", 2000}, {"TrackThreshold", 0}}, {}},
      {{}, "TRACKSET 100,2000,30", {}, {{"TrackFrom", 100}, {"TrackTo", 2000}, {"TrackThreshold", 30}}, {}},
      {{}, "TRACKSET ,500", {}, {{"TrackFrom", 0}, {"TrackTo", 500}, {"TrackThreshold", 0}}, {}},
      {{}, "TRACKSET", {"300", "3000", "12"}, {{"TrackFrom", 300}, {"TrackTo", 3000}, {"TrackThreshold", 12}}, {}},
      {{}, "TRACKSET", {"", "", ""}, {{"TrackFrom", 0}, {"TrackTo", 0}, {"TrackThreshold", 0}}, {}},
      {{}, "TRACKMODE 1,LONGFILENAME.DATA", {}, {{"TRACKMODE", 1}, {"TrackFileOn", 1}},
       {{"TrackFile", "LONGFILE.DAT"}}},
      // Without a name the track file keeps its name: data are saved.
      {{}, "TRACKMODE 2", {}, {{"TRACKMODE", 2}, {"TrackFileOn", 1}}, {{"TrackFile", "TRACK.DAT"}}},
      {{}, "TRACKMODE", {"1", ""}, {{"TRACKMODE", 1}, {"TrackFileOn", 1}}, {{"TrackFile", "TRACK.DAT"}}},
      {{"TRACKMODE 1,T.DAT"}, "TRACKMODE 2", {}, {{"TRACKMODE", 2}, {"TrackFileOn", 1}}, {{"TrackFile", "T.DAT"}}},
      {{}, "TRACKMODE 0,X.DAT", {}, {{"TRACKMODE", 0}, {"TrackFileOn", 0}}, {{"TrackFile", "TRACK.DAT"}}},
      {{}, "TRACKMODE", {"1", "T.DAT"}, {{"TRACKMODE", 1}, {"TrackFileOn", 1}}, {{"TrackFile", "T.DAT"}}},
      {{}, "TRACKMODE", {"0"}, {{"TRACKMODE", 0}}, {{"TrackFile", "TRACK.DAT"}}},
  });
}

// Modes 0 and 5 both become 2, and a reject time of 0 becomes 1. The frequency line is kept only
// in mode 3; mode 2 stores 0 even when a fourth value is given. Clip times are limited separately,
// so 45,1000 becomes 30 and 300, negatives become 0, and a missing second value is 0.
TEST_F(CommandTableTest, Trigger) {
  Check({
      {{}, "TRIGGER ON", {}, {{"TRIGGER", 1}}, {}},
      {{}, "TRIGMODE 5,100,0", {}, {{"TRIGMODE", 2}, {"TrigThreshold", 100}, {"TrigReject", 1}}, {}},
      {{}, "TRIGMODE 1,200,50", {}, {{"TRIGMODE", 1}, {"TrigThreshold", 200}, {"TrigReject", 50}}, {}},
      {{}, "TRIGMODE 3,10,20,40", {}, {{"TRIGMODE", 3}, {"TrigLine", 40}}, {}},
      {{}, "TRIGMODE 2,10,20,40", {}, {{"TRIGMODE", 2}, {"TrigLine", 0}}, {}},
      {{}, "TRIGMODE", {"3", "7", "9", "11"},
       {{"TRIGMODE", 3}, {"TrigThreshold", 7}, {"TrigReject", 9}, {"TrigLine", 11}}, {}},
      {{}, "TRIGMODE", {"0", "5", "0"}, {{"TRIGMODE", 2}, {"TrigThreshold", 5}, {"TrigReject", 1}}, {}},
      {{}, "TRIGACTION 1", {"TRIGGERFILE.DATA"}, {{"TRIGACTION", 1}}, {{"TrigFile", "TRIGGERF.DAT"}}},
      {{}, "TRIGACTION 0", {}, {{"TRIGACTION", 0}}, {{"TrigFile", "TRIGGER.DAT"}}},
      // Event clips: seconds before (0..30) and after (0..300) each event.
      {{}, "TRIGCLIP 0.2,0.3", {}, {{"ClipBefore", 0.2}, {"ClipAfter", 0.3}}, {}},
      {{}, "TRIGCLIP 45,1000", {}, {{"ClipBefore", 30}, {"ClipAfter", 300}}, {}},
      {{}, "TRIGCLIP -1,-2", {}, {{"ClipBefore", 0}, {"ClipAfter", 0}}, {}},
      {{}, "TRIGCLIP 5", {}, {{"ClipBefore", 5}, {"ClipAfter", 0}}, {}},
      {{"TRIGCLIP 1,2"}, "TRIGCLIP 0,0", {}, {{"ClipBefore", 0}, {"ClipAfter", 0}}, {}},
      {{}, "TRIGCLIP", {"1.5", "12"}, {{"ClipBefore", 1.5}, {"ClipAfter", 12}}, {}},
      {{"TRIGCLIP 1,2"}, "DEF", {}, {{"ClipBefore", 0}, {"ClipAfter", 0}}, {}},
  });
}

// Prompts exactly as the commands show them, with their question marks.
TEST_F(CommandTableTest, PromptTexts) {
  // Each expected row ends with the reply, because typed keys are echoed right after the prompt.
  // When editing these strings, note that a hex escape takes in every hex digit that follows it,
  // so a digit or a letter from a to f straight after \xFB would change the character.
  const struct {
    const char* line;
    std::vector<const char*> replies;
    std::vector<const char*> rows;  // screen rows from the top
  } cases[] = {
      {"SF", {"8000"}, {" Sampling Frequency (4600-44100)  ? 8000"}},
      {"DSP", {"0"}, {" DSP  0\xFB:none  1:deriv  2:smooth  ? 0"}},
      {"DITHER", {"0"}, {" Dither  0\xFB:none  n: dither level  ? 0"}},
      {"DECIMATE", {"2"}, {" Decimate  ? 2"}},
      {"GAINUP", {"2"}, {" Software Gain x (linear)  ? 2"}},
      {"SPECGAIN", {"2"}, {" SpecGain  ? 2"}},
      {"OFFSET", {"2"}, {" Offset Value  ? 2"}},
      {"BLOCK", {"512"}, {" Block Transfer Size (512\xFB,1024,2048)  ? 512"}},
      {"KEYPOLL", {"4"}, {" KeyBoard Polling (1..32)  ? 4"}},
      {"TAPESPEED", {"1"}, {" Tape Speed Ratio  ? 1"}},
      {"FFT", {"512"}, {" FFT size (256\xFB,512,1024)  ? 512"}},
      {"WS", {"128"}, {" Window Size  ? 128"}},
      {"WTYPE", {"2"}, {" Window Type 0: Flat 1\xFB: Hann 2: Hamm 3: K-Bessel 4: Gauss 5: Hann2  ? 2"}},
      {"WX", {"64"}, {" Scan Step  ? 64"}},
      {"OVL", {"50"}, {" Overlap (0%\xFB 50% 75% 87.5% 93.75%)  ? 50"}},
      {"SKIP", {"0"}, {" Skip (0%\xFB 50% 75%)  ? 0"}},
      {"PACK", {"2"}, {" Pack (0\xFB 2..50)  ? 2"}},
      {"PACKMODE", {"1"}, {" Pack Mode (0\xFB: Hold max  1: Average)  ? 1"}},
      {"SMARTTUNE", {"9"}, {" CPU Index  ? 9"}},
      {"DB80", {"3"}, {" dB Treshold  ? 3"}},
      {"LIN", {"3"}, {" Levels x colour (default 1024)  ? 3"}},
      {"SPECAVG", {"3"}, {" Spec Average n (1..32000)  ? 3"}},
      {"SPECMODE", {"3"}, {" SpecMode  0:off  1:normal  2:averaged  3:sub averaged  4:max hold  ? 3"}},
      {"ENVEC", {"3"}, {" Envelope Color (1-15)  ? 3"}},
      {"ENVES", {"20"}, {" Envelope Size in pixels (16..64 default 32\xFB)  ? 20"}},
      {"ENVEP", {"0"}, {" Envelope Position  0:overlay 1:below 2:above  ? 0"}},
      {"ENVEMODE", {"3", "1", "2"},
       {" EnveMode  0:off  1:normal  2:abs  3:freq.range   ? 3", " From freq line ? 1", " To   freq line ? 2"}},
      {"ENVESAVE 1", {"F"}, {" Enve File F"}},
      {"TRACKSET", {"1", "2", "3"}, {" Track from Hz  ? 1", "       to Hz    ? 2", " Treshold (0-32000)  ? 3"}},
      {"TRACKMODE", {"1", "F"}, {" Track Mode (0\xFB:display  1:save data  2:plot&save1", " Data file F"}},
      {"TRIGMODE", {"3", "1", "2", "4"},
       {" Trigger Mode (1:wave  2:envelope  3: spectra) 3", " Treshold  ? 1", " Trig Reject (ms) 2",
        " Trigger Freq Line  ? 4"}},
      {"TRIGACTION", {"1", "F"}, {" Trigger Action (0\xFB:display  1:save data  ? 1", " Data file F"}},
      {"TRIGCLIP", {"0.2", "0.3"}, {" Clip before event (s)  ? 0.2", " Clip after event (s)  ? 0.3"}},
  };
  for (const auto& c : cases) {
    // Clearing first puts the first prompt on row 1, where the comparison starts.
    ClearScreen();
    Run(c.line, c.replies);
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(RowText(static_cast<int>(i) + 1), c.rows[i]) << c.line;
    }
    // The row below the last expected one must be blank, so an extra prompt or message fails the
    // case.
    EXPECT_EQ(RowText(static_cast<int>(c.rows.size()) + 1), "") << c.line;
  }
}

}  // namespace
}  // namespace velka

namespace velka {
namespace {

// The accumulator is global and holds sums from earlier spectra, so a new averaging count or mode
// must start from zero. One low and one high entry are filled to show that the clearing reaches
// across the array.
TEST_F(CommandTableTest, AveragingCommandsClearTheAccumulator) {
  for (const char* line : {"SPECAVG 10", "SPECMODE 2"}) {
    SpecAverage[0] = 5;
    SpecAverage[512] = 7;
    Run(line);
    EXPECT_EQ(SpecAverage[0], 0) << line;
    EXPECT_EQ(SpecAverage[512], 0) << line;
  }
  SpecAverage[3] = 9;
  // Queued before the command because the refusal message waits for a key. 99999 lies above the
  // 32000 limit shown in the prompt, so this run takes the refusal path.
  Type(" ");  // the key after the message
  Run("SPECAVG 99999");
  EXPECT_EQ(SpecAverage[3], 9);  // a refused value changes nothing
  // Removes the 9 left behind on purpose, so that later tests don't inherit it.
  ClearSpecAverage();
}

}  // namespace
}  // namespace velka
