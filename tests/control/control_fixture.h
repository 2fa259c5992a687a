// Settings tests on the scripted PC: every field as at program start, the
// block limit start-up sets, then the defaults.
#pragma once
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "control/commands.h"
#include "control/defaults.h"
#include "settings/settings.h"
#include "support/fake_pc.h"

namespace velka::testing {

// Starts each settings test from one known state and reads the shared Settings block back by field
// name. SetUp wipes that block, puts in the block limit and applies the defaults; Run then queues
// replies, executes one command line and checks that the replies were used up. NumericField and
// TextField look at the live block at the moment of the call, so a test calls them after the
// command under test.
class ControlTest : public FakePcTest {
 protected:
  void SetUp() override {
    FakePcTest::SetUp();
    // The clear comes first because SetDefaults leaves some fields alone, and those would carry
    // over from the test before.
    ClearSettings();
    ClearQuitCommand();
    // SetDefaults does not write MaxBlock and the clear zeroes it, so it has to be assigned after
    // the clear.
    Settings.MaxBlock = kMaxBlock;
    SetDefaults();
  }
  // Runs a line with the given replies queued; every reply must be used.
  void Run(const std::string& line, const std::vector<const char*>& replies = {}) {
    // The command reads its replies while it runs, so they are queued before it is executed.
    for (const char* r : replies) Reply(r);
    ExecuteCommand(line);
    EXPECT_TRUE(KeysUsed()) << "line \"" << line << "\" left keys unused";
  }
};

// Numeric settings by name, for tables of expected values.
inline double NumericField(const std::string& name) {
  // The map is built anew on each call, so it holds current values and not those of an earlier
  // call.
  const SettingsBlock& s = Settings;
  const std::map<std::string, double> fields = {
      {"SF", s.SF}, {"StereoFlag", s.StereoFlag}, {"ChannelMode", s.ChannelMode},
      {"DSP", s.DSP}, {"DITHER", s.DITHER}, {"DECIMATE", s.DECIMATE}, {"GAINUP", s.GAINUP},
      {"SPECGAIN", s.SPECGAIN}, {"OffsetOn", s.OffsetOn}, {"OFFSET", s.OFFSET}, {"BLOCK", s.BLOCK},
      {"KEYPOLL", static_cast<double>(s.KEYPOLL)}, {"TIMELOG", s.TIMELOG}, {"TAPESPEED", s.TAPESPEED},
      {"FFT", s.FFT}, {"WSIZE", s.WSIZE}, {"WTYPE", s.WTYPE}, {"WSTEP", s.WSTEP}, {"OVL", s.OVL},
      {"SKIP", s.SKIP}, {"PACK", s.PACK}, {"PACKMODE", s.PACKMODE}, {"ZoomStart", s.ZoomStart},
      {"ZoomFactor", s.ZoomFactor}, {"SMART", s.SMART}, {"CpuIndex", s.CpuIndex},
      {"DbScale", s.DbScale}, {"DbThreshold", s.DbThreshold}, {"SPECMODE", s.SPECMODE},
      {"SPECAVG", s.SPECAVG}, {"CEPS", s.CEPS}, {"ENVEMODE", s.ENVEMODE}, {"ENVEP", s.ENVEP},
      {"ENVES", s.ENVES}, {"ENVEC", s.ENVEC}, {"ENVESAVE", s.ENVESAVE}, {"EnveFrom", s.EnveFrom},
      {"EnveTo", s.EnveTo}, {"TRACK", s.TRACK}, {"TRACKMODE", s.TRACKMODE},
      {"TrackFrom", s.TrackFrom}, {"TrackTo", s.TrackTo}, {"TrackThreshold", s.TrackThreshold},
      {"TrackFileOn", s.TrackFileOn}, {"TRIGGER", s.TRIGGER}, {"TRIGMODE", s.TRIGMODE},
      {"TrigThreshold", s.TrigThreshold}, {"TrigReject", s.TrigReject}, {"TrigLine", s.TrigLine},
      {"TRIGACTION", s.TRIGACTION}, {"ClipBefore", s.ClipBefore}, {"ClipAfter", s.ClipAfter},
      {"DisplayMode", s.DisplayMode}, {"XORG", s.XORG},
      {"XSIZE", s.XSIZE}, {"YSIZE", s.YSIZE}, {"YPOS", s.YPOS}, {"YBase", s.YBase},
      {"Xstep", s.Xstep}, {"EnveBase", s.EnveBase}, {"EnveOverlay", s.EnveOverlay},
      {"TrackBinLow", s.TrackBinLow}, {"TrackBinHigh", s.TrackBinHigh},
      {"EffectiveRate", s.EffectiveRate}, {"Resolution", s.Resolution},
      {"SamplePeriod", s.SamplePeriod}, {"ColumnTime", s.ColumnTime}, {"FrameTime", s.FrameTime},
      {"HeaderRate", s.HeaderRate}, {"DisplayColumns", s.DisplayColumns}, {"PictureHeight", s.PictureHeight},
      {"RecActive", s.RecActive}, {"CepsFactor", s.CepsFactor}, {"MaxBlock", s.MaxBlock},
  };
  const auto it = fields.find(name);
  // EXPECT_NE records a failure but carries on, so the next line must not dereference end(). NAN
  // equals nothing, so a misspelt name also fails the caller's comparison.
  EXPECT_NE(it, fields.end()) << "no field " << name;
  return it == fields.end() ? NAN : it->second;
}

inline std::string TextField(const std::string& name) {
  const SettingsBlock& s = Settings;
  const std::map<std::string, std::string> fields = {
      {"RateCode", s.RateCode}, {"ChannelName", s.ChannelName}, {"EnveFile", s.EnveFile},
      {"TrackFile", s.TrackFile}, {"TrigFile", s.TrigFile}, {"RangeText", s.RangeText},
      {"RecFile", s.RecFile}, {"LastCommand", s.LastCommand},
  };
  const auto it = fields.find(name);
  EXPECT_NE(it, fields.end()) << "no field " << name;
  // The fallback is not empty, since an empty text is a valid expected value, as for EnveFile.
  return it == fields.end() ? "?" : it->second;
}

}  // namespace velka::testing
