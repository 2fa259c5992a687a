/*
 * Writes the default values straight into the shared Settings block, without the range checks that
 * typed values go through. The full reset also rebuilds the level table and loads the colour map,
 * then ends by running the display reset. The display reset can run alone, and it touches some
 * analysis and envelope fields too, but not the colour map number.
 */
#include "control/defaults.h"

#include <string>

#include "analysis/levels.h"
#include "settings/settings.h"
#include "display/colour_map.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {

namespace {

// Current drive and directory with a final "\": "C:\" or "C:\DATA\".
std::string CurrentDirWithSlash() {
  std::string dir = Pc().dos.CurrentDirectory();
  // The empty test comes first because back() needs at least one character.
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir;
}

}  // namespace

void SetDisplayDefaults() {
  SettingsBlock& s = Settings;
  s.DisplayMode = 0;
  s.FRAME = 1;
  s.FRAMETIC = 32;
  s.XSIZE = 640;
  s.YSIZE = 224;
  s.YBase = 400;
  s.YPOS = 0;
  s.ScrollStep = 0;
  s.XORG = 0;
  s.GRID = 1;
  s.GRIDX = 8;
  s.GRIDY = 32;
  s.GRIDC = 5;
  s.TimeTicStep = 32;
  s.ZoomFactor = 1;
  s.ThresholdColour = 0;
  s.BACKC = 4;
  s.SPECMODE = 1;
  s.CEPS = 0;
  s.ENVEMODE = 1;
  s.ENVEP = 1;
  s.ENVEC = 15;
  s.ENVESAVE = 0;
  s.EnveFile.clear();
  s.PACK = 1;
  s.PACKMODE = 0;
  s.CUTLOW = 0;
  s.CUTHIGH = 0;
}

void SetDefaults() {
  SettingsBlock& s = Settings;
  // Acquisition
  s.SF = 32000;
  s.RateCode = "M32";
  s.StereoFlag = 0;
  s.ChannelMode = 0;
  s.ChannelName = "M";
  s.DECIMATE = 1;
  s.GAINUP = 1;
  s.SPECGAIN = 1.0f;
  s.OffsetOn = 1;
  s.BLOCK = 1024;
  s.KEYPOLL = 8;
  s.TIMELOG = 0;
  s.TAPESPEED = 1.0f;
  // Analysis
  s.FFT = 256;
  s.WSIZE = 256;
  s.WTYPE = 1;
  s.WSTEP = 256;
  s.OVL = 0;
  s.SKIP = 0;
  s.PACK = 1;
  s.PACKMODE = 0;
  s.ZoomFactor = 1;
  s.DbScale = 1;
  // DbScale must be set before this call. DbThreshold is not reset here, so the table is built
  // with the threshold in use.
  BuildLevelTable(s.DbScale, s.DbThreshold);
  s.SPECMODE = 1;
  s.CEPS = 0;
  // Envelope and tracking
  s.ENVEMODE = 1;
  s.ENVEP = 1;
  s.ENVEC = 15;
  s.ENVESAVE = 0;
  s.EnveFile.clear();
  s.TRACK = 0;
  s.TRACKMODE = 0;
  s.TrackFrom = 0;
  // Half of the SF set above: 32000 / 2 gives 16000. The result must fit 16 bits, so a larger
  // default SF has to stay within that limit.
  s.TrackTo = static_cast<int16_t>(RoundHalfEven(s.SF / 2));
  s.TrackThreshold = 4;
  s.TrackFile = "TRACK.DAT";
  // Trigger
  s.TRIGGER = 0;
  s.TRIGMODE = 0;
  s.TrigReject = 16;
  s.TRIGACTION = 0;
  s.TrigFile = "TRIGGER.DAT";
  s.ClipBefore = 0;
  s.ClipAfter = 0;
  // Display
  s.DisplayMode = 0;
  s.XORG = 0;
  s.XSIZE = 640;
  s.YSIZE = 224;
  s.YPOS = 0;
  s.YBase = 400;
  s.FRAME = 1;
  s.FRAMETIC = 32;
  s.CUTLOW = 0;
  s.CUTHIGH = 0;
  s.GRID = 1;
  s.GRIDX = 8;
  s.GRIDY = 32;
  s.GRIDC = 5;
  s.TimeTicStep = 32;
  s.BACKC = 4;
  s.LutNumber = 6;
  LoadColourMap(s.LutNumber);
  s.ThresholdColour = 0;
  s.ScrollStep = 0;
  // Storage, output and program control
  s.REC = 0;
  s.RECMODE = 0;
  s.RECSIZE = 1000;
  s.BUFFERPATH = "C:\\";
  s.BufferFile = "BUFFER.DAP";
  // Joined from the two fields above, giving "C:\BUFFER.DAP"; it does not follow later changes to
  // either of them by itself.
  s.RecFile = s.BUFFERPATH + s.BufferFile;
  s.RECPATH = CurrentDirWithSlash();
  s.DosPath = Pc().dos.CurrentDirectory();
  s.MenuMode = 1;
  s.MenuFile.clear();
  s.RUNMENU = 1;
  s.INFO = 1;
  s.DEBUG = 0;

  // Runs last, so its values win for the fields set in both functions. A default such as YSIZE has
  // to be changed there as well as above.
  SetDisplayDefaults();
}

}  // namespace velka
