// DEF and the display defaults: the fields each one sets, and the fields
// each one leaves alone.
#include "control/defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/control_fixture.h"

namespace velka {
namespace {

using testing::ControlTest;
using testing::NumericField;
using testing::TextField;

// Every numeric field that has a name in the test's field list gets 77.
void Scramble(SettingsBlock& s) {
  // 77 is none of the defaults expected below, so a field still at 77 after a reset was left
  // alone, and one at its default was written.
  s.SF = 77; s.StereoFlag = 77; s.ChannelMode = 77; s.DSP = 77; s.DITHER = 77; s.DECIMATE = 77;
  s.GAINUP = 77; s.SPECGAIN = 77; s.OffsetOn = 77; s.OFFSET = 77; s.BLOCK = 77; s.KEYPOLL = 77;
  s.TIMELOG = 77; s.TAPESPEED = 77; s.FFT = 77; s.WSIZE = 77; s.WTYPE = 77; s.WSTEP = 77; s.OVL = 77;
  s.SKIP = 77; s.PACK = 77; s.PACKMODE = 77; s.ZoomStart = 77; s.ZoomFactor = 77; s.SMART = 77;
  s.CpuIndex = 77; s.DbScale = 77; s.DbThreshold = 77; s.SPECMODE = 77; s.SPECAVG = 77; s.CEPS = 77;
  s.ENVEMODE = 77; s.ENVEP = 77; s.ENVES = 77; s.ENVEC = 77; s.ENVESAVE = 77; s.EnveFrom = 77;
  s.EnveTo = 77; s.TRACK = 77; s.TRACKMODE = 77; s.TrackFrom = 77; s.TrackTo = 77;
  s.TrackThreshold = 77; s.TrackFileOn = 77; s.TRIGGER = 77; s.TRIGMODE = 77; s.TrigThreshold = 77;
  s.TrigReject = 77; s.TrigLine = 77; s.TRIGACTION = 77; s.DisplayMode = 77; s.XORG = 77;
  s.XSIZE = 77; s.YSIZE = 77; s.YPOS = 77; s.YBase = 77; s.PictureHeight = 77; s.RecActive = 77;
  // This overwrites the limit the fixture set. BLOCK is still expected at 1024 after DEF, so the
  // defaults do not bound it by MaxBlock.
  s.MaxBlock = 77;
  s.RateCode = s.ChannelName = s.EnveFile = s.TrackFile = s.TrigFile = "OLD";
}

TEST_F(ControlTest, DefFieldsAndKeptFields) {
  // The fixture has already applied the defaults, so the fields must be moved away first;
  // otherwise a second SetDefaults that did nothing would look the same as one that worked.
  Scramble(Settings);
  // Scramble does not touch the fields in this group of lines, so they are moved away by hand and
  // later read straight from Settings.
  Settings.FRAME = Settings.FRAMETIC = Settings.CUTLOW = Settings.GRIDX = Settings.BACKC = 77;
  Settings.LutNumber = Settings.ThresholdColour = Settings.ScrollStep = Settings.TimeTicStep = 77;
  Settings.REC = Settings.RECMODE = Settings.MenuMode = Settings.RUNMENU = Settings.INFO = 77;
  Settings.DEBUG = Settings.STATUS = Settings.PRINTER = Settings.WRAPMODE = 77;
  Settings.RECSIZE = 77;
  Settings.HeadingText = Settings.LastCommand = Settings.PLAYPATH = "OLD";
  SetDefaults();

  // Some values depend on each other: TrackTo 16000 is half of SF 32000, and WSTEP equals WSIZE
  // while OVL is 0. YBase is the plain 400 because no refresh runs here; the refresh would move it
  // to 388 for ENVEP 1.
  const std::vector<std::pair<const char*, double>> reset = {
      {"SF", 32000}, {"StereoFlag", 0}, {"ChannelMode", 0}, {"DECIMATE", 1}, {"GAINUP", 1},
      {"SPECGAIN", 1}, {"OffsetOn", 1}, {"BLOCK", 1024}, {"KEYPOLL", 8}, {"TIMELOG", 0},
      {"TAPESPEED", 1}, {"FFT", 256}, {"WSIZE", 256}, {"WTYPE", 1}, {"WSTEP", 256}, {"OVL", 0},
      {"SKIP", 0}, {"PACK", 1}, {"PACKMODE", 0}, {"ZoomFactor", 1}, {"DbScale", 1},
      {"SPECMODE", 1}, {"CEPS", 0}, {"ENVEMODE", 1}, {"ENVEP", 1}, {"ENVEC", 15},
      {"ENVESAVE", 0}, {"TRACK", 0}, {"TRACKMODE", 0}, {"TrackFrom", 0}, {"TrackTo", 16000},
      {"TrackThreshold", 4}, {"TRIGGER", 0}, {"TRIGMODE", 0}, {"TrigReject", 16},
      {"TRIGACTION", 0}, {"ClipBefore", 0}, {"ClipAfter", 0}, {"DisplayMode", 0}, {"XORG", 0}, {"XSIZE", 640}, {"YSIZE", 224},
      {"YPOS", 0}, {"YBase", 400},
  };
  // The comparison is made in float with a small tolerance, which whole numbers of this size pass
  // exactly. The streamed name tells which row failed.
  for (const auto& [name, value] : reset) EXPECT_FLOAT_EQ(NumericField(name), value) << name;
  // RecFile is the full path, so it must agree with BUFFERPATH "C:\\" followed by BufferFile
  // "BUFFER.DAP", both checked below.
  const std::vector<std::pair<const char*, const char*>> texts = {
      {"RateCode", "M32"}, {"ChannelName", "M"}, {"EnveFile", ""}, {"TrackFile", "TRACK.DAT"},
      {"TrigFile", "TRIGGER.DAT"}, {"RecFile", "C:\\BUFFER.DAP"},
  };
  for (const auto& [name, value] : texts) EXPECT_EQ(TextField(name), value) << name;

  const SettingsBlock& s = Settings;
  // These fields have no entry in NumericField or TextField, so they are compared directly.
  EXPECT_EQ(s.FRAME, 1);
  EXPECT_EQ(s.FRAMETIC, 32);
  EXPECT_EQ(s.CUTLOW, 0);
  EXPECT_EQ(s.GRIDX, 8);
  EXPECT_EQ(s.BACKC, 4);
  EXPECT_EQ(s.LutNumber, 6);
  EXPECT_EQ(s.ThresholdColour, 0);
  EXPECT_EQ(s.ScrollStep, 0);
  EXPECT_EQ(s.TimeTicStep, 32);
  EXPECT_EQ(s.REC, 0);
  EXPECT_EQ(s.RECMODE, 0);
  EXPECT_EQ(s.RECSIZE, 1000);
  EXPECT_EQ(s.BUFFERPATH, "C:\\");
  EXPECT_EQ(s.BufferFile, "BUFFER.DAP");
  EXPECT_EQ(s.MenuMode, 1);
  EXPECT_EQ(s.RUNMENU, 1);
  EXPECT_EQ(s.INFO, 1);
  EXPECT_EQ(s.DEBUG, 0);
  // ASSERT stops the test here, because calling back() on an empty string is undefined.
  ASSERT_FALSE(s.RECPATH.empty());
  EXPECT_EQ(s.RECPATH.back(), '\\');
  // RECPATH must begin with DosPath. If it is shorter, substr returns what there is and the
  // comparison fails without an exception.
  EXPECT_EQ(s.RECPATH.substr(0, s.DosPath.size()), s.DosPath);

  // Not reset by DEF.
  for (const char* name : {"DSP", "DITHER", "OFFSET", "ZoomStart", "SMART", "CpuIndex", "DbThreshold",
                           "SPECAVG", "ENVES", "EnveFrom", "EnveTo", "TrackFileOn", "TrigThreshold",
                           "TrigLine", "PictureHeight", "RecActive", "MaxBlock"}) {
    // A field that SetDefaults starts to write belongs in the reset table above instead of in this
    // list.
    EXPECT_FLOAT_EQ(NumericField(name), 77) << name;
  }
  EXPECT_EQ(s.STATUS, 77);
  EXPECT_EQ(s.PRINTER, 77);
  EXPECT_EQ(s.WRAPMODE, 77);
  EXPECT_EQ(s.HeadingText, "OLD");
  EXPECT_EQ(s.LastCommand, "OLD");
  EXPECT_EQ(s.PLAYPATH, "OLD");
}

// This is a plain TEST without the fixture, so no SetUp has run and it fills in its own values
// before the clear.
TEST(ProgramStart, FieldsAreZeroOrEmptyExceptRecActive) {
  // Set to the opposite of the expected 1, so the check shows that ClearSettings writes the field
  // and does not merely skip it.
  Settings.RecActive = 0;
  Settings.FFT = 512;
  Settings.ENVES = 20;
  Settings.TrackFile = "T.DAT";
  ClearSettings();
  EXPECT_EQ(Settings.RecActive, 1);  // its table default, never reset by DEF
  EXPECT_EQ(Settings.FFT, 0);
  EXPECT_EQ(Settings.ENVES, 0);
  EXPECT_EQ(Settings.TrackFile, "");
}

// SetDisplayDefaults covers only a part of what DEF sets: the picture fields return to their
// defaults, while the sampling and analysis fields keep 77.
TEST_F(ControlTest, DisplayDefaultsOnly) {
  Scramble(Settings);
  // These four are outside Scramble, so they need their own start value before the checks on 1,
  // 32, 5 and 0 mean anything.
  Settings.GRID = Settings.GRIDY = Settings.GRIDC = Settings.CUTHIGH = 77;
  SetDisplayDefaults();
  const std::vector<std::pair<const char*, double>> set = {
      {"DisplayMode", 0}, {"XSIZE", 640}, {"YSIZE", 224}, {"YBase", 400}, {"YPOS", 0}, {"XORG", 0},
      {"ZoomFactor", 1}, {"SPECMODE", 1}, {"CEPS", 0}, {"ENVEMODE", 1}, {"ENVEP", 1}, {"ENVEC", 15},
      {"ENVESAVE", 0}, {"PACK", 1}, {"PACKMODE", 0},
  };
  for (const auto& [name, value] : set) EXPECT_FLOAT_EQ(NumericField(name), value) << name;
  EXPECT_EQ(Settings.GRID, 1);
  EXPECT_EQ(Settings.GRIDY, 32);
  EXPECT_EQ(Settings.GRIDC, 5);
  EXPECT_EQ(Settings.CUTHIGH, 0);
  EXPECT_EQ(Settings.EnveFile, "");
  for (const char* name : {"SF", "FFT", "WSIZE", "BLOCK", "DECIMATE", "TrackTo", "SKIP", "OVL"}) {
    // FFT, WSIZE and the others are untouched, so a return to the normal display does not lose the
    // user's analysis settings.
    EXPECT_FLOAT_EQ(NumericField(name), 77) << name;
  }
  EXPECT_EQ(Settings.RateCode, "OLD");
}

}  // namespace
}  // namespace velka
