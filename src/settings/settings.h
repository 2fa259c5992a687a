// The settings block: the one global record of acquisition, analysis,
// display and storage parameters. Fields carry the command keyword that sets
// them (FFT, WSIZE) or a plain name (RateCode, LutNumber). Only the command
// interpreter, the defaults procedures and the derived-values refresh write
// it, except the few fields another module names as its own to update
// (LastPlayFile, RecActive, CpuIndex). Derived values are written only by the
// refresh.
#pragma once
#include <cstdint>
#include <string>

namespace velka {

struct SettingsBlock {
  // Acquisition
  float SF = 0;                 // sampling rate, 4600..44100
  std::string RateCode;         // "M08".."M44" or "DAP"
  int16_t StereoFlag = 0;
  int16_t ChannelMode = 0;      // 0 mono, 1 L+R, 2 L-R, 3 L*R, 4 left, 5 right
  std::string ChannelName;
  int16_t DSP = 0;              // pre-filter: 0 none, 1 derivative, 2 smoothing
  int16_t DITHER = 0;           // twice the number typed
  int16_t DECIMATE = 0;
  int16_t GAINUP = 0;
  float SPECGAIN = 0;
  int16_t OffsetOn = 0;
  int16_t OFFSET = 0;
  int16_t BLOCK = 0;
  int16_t MaxBlock = 0;
  int32_t KEYPOLL = 0;
  int16_t TIMELOG = 0;
  float TAPESPEED = 0;

  // Analysis
  int16_t FFT = 0;
  int16_t WSIZE = 0;
  int16_t WTYPE = 0;
  int16_t WSTEP = 0;
  float OVL = 0;
  int16_t SKIP = 0;
  int16_t PACK = 0;
  int16_t PACKMODE = 0;
  int16_t ZoomStart = 0;
  int16_t ZoomFactor = 0;
  int16_t SMART = 0;
  float CpuIndex = 0;
  int16_t DbScale = 0;          // 1..6 dB scales, 7 linear
  int16_t DbThreshold = 0;
  int16_t SPECMODE = 0;
  int16_t SPECAVG = 0;
  int16_t CEPS = 0;

  // Envelope and tracking
  int16_t ENVEMODE = 0;
  int16_t ENVEP = 0;
  int16_t ENVES = 0;
  int16_t ENVEC = 0;
  int16_t ENVESAVE = 0;
  std::string EnveFile;
  int16_t EnveFrom = 0;
  int16_t EnveTo = 0;
  int16_t TRACK = 0;
  int16_t TRACKMODE = 0;
  int16_t TrackFrom = 0;
  int16_t TrackTo = 0;
  int16_t TrackThreshold = 0;
  std::string TrackFile;
  int16_t TrackFileOn = 0;

  // Trigger
  int16_t TRIGGER = 0;
  int16_t TRIGMODE = 0;
  int16_t TrigThreshold = 0;
  int16_t TrigReject = 0;
  int16_t TrigLine = 0;
  int16_t TRIGACTION = 0;
  std::string TrigFile;
  // Event clips (TRIGCLIP): seconds of sound kept before and after each
  // event; both 0 writes no clips.
  float ClipBefore = 0;
  float ClipAfter = 0;

  // Display
  int16_t DisplayMode = 0;      // 0 normal, 1 strip, 2 vertical
  int16_t StripMode = 0;
  int16_t VertiStep = 0;
  int16_t PictureHeight = 0;
  int16_t VertiX = 0;
  int16_t VertiY = 0;
  int16_t VertiYSize = 0;
  int16_t VertiTop = 0;         // VertiY - VertiYSize
  int16_t XORG = 0;
  int16_t XSIZE = 0;
  int16_t YSIZE = 0;
  int16_t YPOS = 0;
  int16_t YBase = 0;
  int16_t FRAME = 0;
  int16_t FRAMETIC = 0;
  int16_t CUTLOW = 0;
  int16_t CUTHIGH = 0;
  int16_t GRID = 0;
  int16_t GRIDX = 0;
  int16_t GRIDY = 0;
  int16_t GRIDC = 0;
  int16_t TimeTicStep = 0;
  int16_t BACKC = 0;
  int16_t MARK = 0;
  int16_t MARK1 = 0, MARK2 = 0, MARK3 = 0, MARK4 = 0;
  int16_t MARKC = 0;
  int16_t LutNumber = 0;        // -1 = loaded from a file
  int16_t ThresholdColour = 0;
  int32_t Palette[16] = {};     // palette copy: red + 256*green + 65536*blue per colour index
  int16_t ScrollStep = 0;       // 0 wrap, n scroll by n pixels
  int16_t WRAPMODE = 0;
  std::string HeadingText;
  std::string ProgName;
  std::string ProgAuthor;
  std::string LogoFile;
  int16_t LogoX = 0;
  int16_t LogoY = 0;
  std::string ShowFile;         // named by SHOW; nothing else reads it

  // Storage, output and program control
  int16_t REC = 0;
  int16_t RECMODE = 0;
  int32_t RECSIZE = 0;          // kB
  std::string BUFFERPATH;       // always ends with "\"
  std::string BufferFile;
  std::string RecFile;
  int16_t RecActive = 1;        // recording not paused; DEF leaves it alone
  std::string RECPATH;          // always ends with "\"
  std::string DosPath;
  std::string PLAYPATH;
  std::string LastPlayFile;
  float SynthFreq = 0;
  int16_t PRINTER = 0;
  int16_t MenuMode = 0;
  std::string MenuFile;
  int16_t RUNMENU = 0;
  int16_t INFO = 0;
  int16_t STATUS = 0;
  int16_t DEBUG = 0;
  std::string LastCommand;

  // Derived values: written only by the refresh.
  int16_t HeaderBytesPerSample = 0;
  int16_t HeaderChannels = 0;
  int32_t HeaderRate = 0;
  float EffectiveRate = 0;
  float SamplePeriod = 0;
  float Resolution = 0;
  std::string WindowName;
  float WindowBandwidthFactor = 0;
  float WindowPowerFactor = 0;
  float WindowGain = 0;
  int16_t Xstep = 0;
  float ColumnTime = 0;
  float FrameTime = 0;
  int16_t DisplayColumns = 0;
  int16_t EnveBase = 0;
  int16_t EnveOverlay = 0;
  std::string RangeText;
  int16_t TrackBinLow = 0;
  int16_t TrackBinHigh = 0;
  int16_t CepsFactor = 0;
};

// The one settings block of the program.
extern SettingsBlock Settings;

// Back to the state at program start: every field zero or empty, except
// RecActive, which starts at 1.
void ClearSettings();

}  // namespace velka
