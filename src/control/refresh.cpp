#include "control/refresh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/levels.h"
#include "analysis/window.h"
#include "settings/settings.h"
#include "control/smart_tune.h"
#include "display/colour_map.h"
#include "platform/number_text.h"

namespace velka {

namespace {

constexpr int16_t kScreenWidth = 640;
constexpr int16_t kScreenHeight = 480;
constexpr int16_t kLowestBaseRow = 430;
constexpr int16_t kMaxVertiStep = 16;

int16_t Round16(double value) { return static_cast<int16_t>(RoundHalfEven(value)); }

bool IsBlockSize(int block) {
  return block == 256 || block == 512 || block == 1024 || block == 2048 || block == 4096;
}

bool IsOverlapStep(float ovl) {
  static constexpr float kAccepted[] = {0, 12.5f, 25, 31.25f, 37.5f, 50, 62.5f, 75, 87.5f, 93.75f};
  for (float a : kAccepted) {
    if (ovl == a) return true;
  }
  return false;
}

// Steps 1 to 6. Returns true when the block limit changed DECIMATE and the
// refresh has to start again.
bool RateAndBlock() {
  SettingsBlock& s = Settings;
  s.HeaderBytesPerSample = 2;
  s.HeaderChannels = 1;
  s.HeaderRate = static_cast<int32_t>(RoundHalfEven(s.SF));
  if (s.DECIMATE > 1) s.RateCode = "DAP";
  s.EffectiveRate = s.SF / s.DECIMATE * s.TAPESPEED;
  s.SamplePeriod = 1 / s.EffectiveRate;
  s.Resolution = s.EffectiveRate / s.FFT;
  if (s.OffsetOn == 0) s.OFFSET = 0;
  if ((s.SF == 48000 || s.SF == 32000 || s.SF == 16000 || s.SF == 9600 || s.SF == 8000) &&
      (s.YSIZE == 225 || s.YSIZE == 220)) {
    s.YSIZE = 224;
  }

  if ((s.BLOCK == 256 || s.BLOCK == 512) && s.BLOCK < s.FFT) s.BLOCK = s.FFT;
  if (!IsBlockSize(s.BLOCK)) s.BLOCK = 1024;
  // In 32 bits: a large DECIMATE must not wrap the product. The block grows
  // to the next block size that holds DECIMATE x FFT samples: the capture
  // ring divides only into whole blocks of the offered sizes, so a product
  // such as 3 x 512 = 1536 takes a block of 2048.
  const int32_t wanted = int32_t{s.DECIMATE} * s.FFT;
  if (s.DECIMATE > 1 && wanted > s.BLOCK) {
    int32_t block = 256;
    while (block < wanted) block *= 2;
    if (block > s.MaxBlock && s.FFT > 0) {
      s.BLOCK = s.MaxBlock;
      s.DECIMATE = static_cast<int16_t>(s.MaxBlock / s.FFT);
      return true;
    }
    s.BLOCK = static_cast<int16_t>(block);
  }
  return false;
}

void OverlapAndStep() {
  SettingsBlock& s = Settings;
  if (!IsOverlapStep(s.OVL)) s.OVL = 0;
  s.Xstep = Round16(s.WSIZE - s.WSIZE * s.OVL / 100);
  if (s.WSTEP > 0) {
    s.Xstep = s.WSTEP;
    s.OVL = static_cast<float>(s.WSIZE - s.WSTEP) / s.WSIZE * 100;
    // DECIMATE is at least 1 once the defaults are set; the guard keeps a
    // block with nothing set from dividing by zero.
    const int per_block = s.BLOCK / (s.DECIMATE > 0 ? s.DECIMATE : 1);
    if (per_block < s.Xstep) s.Xstep = static_cast<int16_t>(per_block);
  }
  // A window of a few samples with a large overlap rounds to no step at
  // all, and a frame schedule that never advances would never end.
  if (s.Xstep < 1) s.Xstep = 1;
}

void EnvelopeGeometry() {
  SettingsBlock& s = Settings;
  switch (s.ENVEP) {
    case 0:
      s.ENVES = 32;
      s.EnveBase = static_cast<int16_t>(s.YSIZE - s.ENVES - 1);
      s.EnveOverlay = 1;
      break;
    case 1:
      s.ENVES = 20;
      s.EnveBase = static_cast<int16_t>(-s.ENVES - 17);
      s.EnveOverlay = 0;
      s.YBase = 388;
      break;
    case 2:
      s.ENVES = 20;
      s.EnveBase = static_cast<int16_t>(s.ENVES + s.YSIZE + 16);
      s.EnveOverlay = 0;
      s.YBase = 430;
      break;
    default:
      break;
  }
  if (s.YPOS > 0) s.YBase = s.YPOS;

  if (s.ENVEMODE == 3) {
    const int half = s.FFT / 2;
    if (s.EnveFrom < 1) s.EnveFrom = 1;
    if (s.EnveTo < 1 || s.EnveTo > half) s.EnveTo = static_cast<int16_t>(half);
    if (s.EnveTo < s.EnveFrom) s.EnveFrom = 1;
  }
}

// The display fields commands store as given, brought into the ranges the
// layouts can draw: values outside them go to the nearer bound, so every
// column, row and pixel of the picture lies on the 640 x 480 screen.
void BoundDisplayModes() {
  SettingsBlock& s = Settings;
  if (s.DisplayMode < 0 || s.DisplayMode > 2) s.DisplayMode = 0;
  s.StripMode = std::clamp<int16_t>(s.StripMode, 0, 3);
  if (s.DisplayMode == 2) s.VertiStep = std::clamp<int16_t>(s.VertiStep, 1, kMaxVertiStep);
  if (s.YSIZE < 50) s.YSIZE = 224;
  if (s.YSIZE > 256) s.YSIZE = 256;
}

// The band of YSIZE rows ends at the base row: at least YSIZE rows above it,
// and at most row 430, the lowest base the YPOS command accepts.
void BoundBaseRow() {
  SettingsBlock& s = Settings;
  s.YBase = std::clamp<int16_t>(s.YBase, s.YSIZE, kLowestBaseRow);
}

// At least one 8-pixel byte of band right of the origin.
void BoundColumns() {
  SettingsBlock& s = Settings;
  s.XORG = std::clamp<int16_t>(s.XORG, 0, kScreenWidth - 8);
  if (s.XSIZE < 1) s.XSIZE = kScreenWidth;
}

// After XSIZE is cut to the screen: the scroll step, the marks inside the
// band, the vertical region, the logo's corner.
void BoundDrawing() {
  SettingsBlock& s = Settings;
  // The restart column (right edge - step) and the cleared strip (left edge
  // .. left edge + step - 1) stay on the screen.
  const int right = s.XORG + s.XSIZE - 1;
  const int widest = std::min(right, kScreenWidth - s.XORG);
  s.ScrollStep = static_cast<int16_t>(std::clamp<int>(s.ScrollStep, 0, widest));

  // A mark is a height above the base row, within the normal band.
  if (s.DisplayMode == 0) {
    for (int16_t* mark : {&s.MARK1, &s.MARK2, &s.MARK3, &s.MARK4}) *mark = std::clamp<int16_t>(*mark, 0, s.YSIZE);
  }

  // A region given by VERTIPOS (all three 0: the default region) keeps a
  // margin of the largest step above and below it, and its L pixels per row
  // right of the origin.
  if (s.VertiX != 0 || s.VertiY != 0 || s.VertiYSize != 0) {
    const int lines = s.FFT >= 1024 ? 2 * s.YSIZE : s.FFT >= 512 ? s.YSIZE : s.YSIZE / 2;
    s.VertiX = static_cast<int16_t>(std::clamp<int>(s.VertiX, 0, kScreenWidth - 1 - lines));
    s.VertiY = std::clamp<int16_t>(s.VertiY, 2 * kMaxVertiStep, kScreenHeight - 1 - kMaxVertiStep);
    s.VertiYSize = std::clamp<int16_t>(s.VertiYSize, kMaxVertiStep, static_cast<int16_t>(s.VertiY - kMaxVertiStep));
    s.VertiTop = static_cast<int16_t>(s.VertiY - s.VertiYSize);
  }

  s.LogoX = std::clamp<int16_t>(s.LogoX, 0, kScreenWidth - 1);
  s.LogoY = std::clamp<int16_t>(s.LogoY, 0, kScreenHeight - 1);
}

void BuildRangeText() {
  SettingsBlock& s = Settings;
  const float span = std::trunc(s.DisplayColumns * s.ColumnTime);
  const std::string time_part = NumberText(span) + " " + "ms ";
  if (s.CEPS == 0) {
    const float lines = static_cast<float>(s.ZoomFactor) * 512;
    if (s.DisplayMode == 0 || s.DisplayMode == 1) {
      const int height = s.DisplayMode == 0 ? s.YSIZE : 200;
      const float low = s.ZoomStart / lines * s.EffectiveRate;
      const float high = (height + s.ZoomStart) / lines * s.EffectiveRate;
      s.RangeText = NumberText(low) + " -" + NumberText(high) + " " + "Hz " + time_part;
    } else if (s.DisplayMode == 2) {
      s.RangeText = " 0 -" + NumberText(s.YSIZE * s.EffectiveRate / 512) + " " + "Hz " + time_part;
    }
  } else if (s.CEPS == 1) {
    s.CepsFactor = s.StripMode > 0 ? 2 : 1;
    const float quefrency =
        static_cast<float>(s.YSIZE) * s.CepsFactor * s.FFT / (s.SF * 512) * 1000;
    s.RangeText = NumberText(quefrency) + " " + "ms " + time_part;
    s.ZoomFactor = 1;
  }
}

void TrackBand() {
  SettingsBlock& s = Settings;
  s.TrackBinLow = Round16(static_cast<float>(s.TrackFrom) * s.FFT / s.SF);
  s.TrackBinHigh = Round16(static_cast<float>(s.TrackTo) * s.FFT / s.SF);
  if (s.TrackBinHigh > s.FFT / 2) s.TrackBinHigh = static_cast<int16_t>(s.FFT / 2);
  if (s.TrackBinHigh <= s.TrackBinLow) s.TrackBinLow = 1;
}

}  // namespace

bool DerivedValuesFinite() {
  const SettingsBlock& s = Settings;
  // As RateAndBlock, OverlapAndStep and the times below compute them, in
  // single precision; the step is at least 1 and at most the window.
  const float rate = s.SF / s.DECIMATE * s.TAPESPEED;
  const float period = 1 / rate;
  const float resolution = rate / s.FFT;
  const float frame_time = s.FFT * period * 1000;
  const float longest_step = static_cast<float>(std::max<int>(1, std::max<int>(s.WSIZE, s.WSTEP)));
  const float column_time = longest_step * std::max<int>(1, s.PACK) / rate * 1000;
  for (float value : {rate, period, resolution, frame_time, column_time}) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

void RefreshDerived() {
  SettingsBlock& s = Settings;
  // The restart after the block limit happens once: the second pass finds
  // DECIMATE x FFT within MaxBlock. The bound only guards an unset MaxBlock.
  for (int pass = 0; pass < 3 && RateAndBlock(); ++pass) {
  }

  s.RecActive = 1;
  s.RecFile = s.BUFFERPATH + s.BufferFile;

  if (s.WSIZE > s.FFT) s.WSIZE = s.FFT;
  if (s.WTYPE < 0 || s.WTYPE > 6) s.WTYPE = 1;
  BuildWindow(s.WTYPE, s.WSIZE);  // also WindowName, the factors and WindowGain

  if (s.SMART == 1) SmartTune();

  OverlapAndStep();

  BoundDisplayModes();

  if (s.PACK < 1) s.PACK = 1;
  if (s.DisplayMode > 0 && s.PACK > 1) s.PACK = 1;

  if (s.DisplayMode == 2 || (s.DisplayMode == 1 && s.FFT < 512) ||
      (s.DisplayMode == 0 && s.FFT < 1024)) {
    s.ZoomFactor = 1;
    s.ZoomStart = 0;
  }

  EnvelopeGeometry();
  BoundBaseRow();

  BoundColumns();
  if (s.XSIZE + s.XORG > 640) s.XSIZE = static_cast<int16_t>(640 - s.XORG);
  BoundDrawing();

  s.ColumnTime = static_cast<float>(s.Xstep) * s.PACK / s.EffectiveRate * 1000;
  s.FrameTime = s.FFT * s.SamplePeriod * 1000;
  s.DisplayColumns = s.XSIZE;

  BuildRangeText();

  BuildLevelTable(s.DbScale, s.DbThreshold);
  // The colour table in force; a number above the built-in maps comes back
  // as the map actually applied.
  s.LutNumber = static_cast<int16_t>(LoadColourMap(s.LutNumber));

  TrackBand();
}

}  // namespace velka
