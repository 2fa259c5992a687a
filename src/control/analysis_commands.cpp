// Transform, window, overlap and step, packing, level scale, spectrum line
// and cepstrum.
#include "analysis/levels.h"
#include "analysis/spectrum.h"
#include "control/arguments.h"
#include "control/keyword_tables.h"
#include "settings/settings.h"
#include "platform/number_text.h"

namespace velka {

namespace {

SettingsBlock& S() { return Settings; }

// Keeps the overlap proportion across a size change: a window of 512 with step 128 has ratio 4, so
// FFT 1024 gets step 256. The window length is reset to the new size and any zoom ends. An
// unsupported size becomes 256 instead of being refused.
void FftSize(const Command& c) {
  // The window-to-step ratio before the change; a step of 0 (derived from
  // OVL) or a ratio that rounds to 0 keeps the step derived from OVL.
  const int64_t ratio = S().WSTEP == 0 ? 0 : RoundHalfEven(static_cast<double>(S().WSIZE) / S().WSTEP);
  int16_t fft = S().FFT;
  if (!ArgInt(" FFT size (256\xFB,512,1024) ", c.argument, fft)) return;
  if (fft != 256 && fft != 512 && fft != 1024) fft = 256;
  S().FFT = fft;
  S().WSIZE = fft;
  S().ZoomFactor = 1;
  S().WSTEP = ratio == 0 ? int16_t{0}
                         : static_cast<int16_t>(RoundHalfEven(static_cast<double>(S().WSIZE) / ratio));
}

void Zoom(const Command& c) {
  int16_t start = 0;
  if (!ArgValue(c.argument, start)) return;
  const bool requested = start >= 1;
  S().ZoomStart = requested ? start : int16_t{0};
  if (S().ZoomStart < 2 || S().ZoomStart > 256) S().ZoomStart = 0;
  // Only these two pairs of FFT size and layout can zoom; elsewhere the offset is stored but the
  // factor stays 1.
  const bool zoomable = (S().FFT == 1024 && S().DisplayMode == 0) || (S().FFT == 512 && S().DisplayMode == 1);
  S().ZoomFactor = requested && zoomable ? 2 : 1;
}

// Only the lower end is checked here; AnalyseFrame holds the length to the FFT size when it uses
// it.
void WindowSize(const Command& c) {
  int16_t size = 0;
  if (ArgInt(" Window Size ", c.argument, size) && size > 0) S().WSIZE = size;
}

// A step of 0 means the step is to be derived from OVL. The listed percentages set it at once, so
// 75 with a window of 512 gives 128; another value such as 60 leaves the 0 standing.
void Overlap(const Command& c) {
  float ovl = 0;
  if (!ArgReal(" Overlap (0%\xFB 50% 75% 87.5% 93.75%) ", c.argument, ovl)) return;
  S().WSTEP = 0;
  S().OVL = ovl;
  const int16_t w = S().WSIZE;
  const struct {
    float ovl;
    int divisor;
  } kSteps[] = {{0, 1}, {50, 2}, {75, 4}, {87.5f, 8}, {93.75f, 16}};
  for (const auto& step : kSteps) {
    // Exact comparison works because all five percentages are exactly representable in a float.
    if (ovl == step.ovl) S().WSTEP = static_cast<int16_t>(RoundHalfEven(static_cast<double>(w) / step.divisor));
  }
  // Overlapping and skipping exclude each other, and Skip clears OVL in turn.
  if (ovl > 0) S().SKIP = 0;
}

// Skipping makes the step longer than the window: with 512 samples, 50 gives step 1024 and 75
// gives 2048. Other values keep the current step. The settings are written only after the step has
// been accepted, so a refusal changes none of them.
void Skip(const Command& c) {
  int16_t skip = S().SKIP;
  if (!ArgInt(" Skip (0%\xFB 50% 75%) ", c.argument, skip)) return;
  int16_t step = S().WSTEP;
  const int multiple = skip == 0 ? 1 : skip == 50 ? 2 : skip == 75 ? 4 : 0;
  // A long window typed before the refresh could make the step too long for
  // its 16 bits: refused like a typed value.
  if (multiple > 0 && !StoreInt(static_cast<double>(multiple) * S().WSIZE, step)) return;
  S().SKIP = skip;
  S().WSTEP = step;
  S().PACK = 1;
  S().OVL = 0;
}

// A count of 1 means no packing, and lower values become 1. Real packing cancels skipping, just as
// Skip sets PACK back to 1.
void Pack(const Command& c) {
  if (!ArgInt(" Pack (0\xFB 2..50) ", c.argument, S().PACK)) return;
  if (S().PACK < 1) S().PACK = 1;
  if (S().PACK != 1) S().SKIP = 0;
}

void Smart(const Command& c) {
  if (!ArgValue(c.argument, S().SMART)) return;
  // The speed test measures the CPU index when none is known yet.
  if (S().SMART == 1 && S().CpuIndex == 0) RunKeyword("TEST", "");
}

// Scale and threshold change together, and only once a value is accepted. Scale 1 has no prompt,
// so its table entries set both fields directly.
void DbScale(const Command& c, int16_t scale) {
  int16_t threshold = S().DbThreshold;
  if (!ArgInt(LevelScalePrompt(scale), c.argument, threshold)) return;
  S().DbScale = scale;
  S().DbThreshold = threshold;
}

// Switching the spectrum line off here also ends tracking.
void SpecMode(const Command& c) {
  if (!ArgValue(c.argument, S().SPECMODE)) return;
  if (S().SPECMODE == 0) S().TRACK = 0;
}

// SPECAVG and SPECMODE clear the running average only after accepting a value, so frames gathered
// under the old setting do not mix in. SpectrumOptions divides SPECAVG by 100: 400 gives a weight
// of 4 to the old average and 1 to the new frame.
constexpr KeywordEntry kTable[] = {
    {"FFT", FftSize},
    {"ZOOM", Zoom},
    {"WS", WindowSize},
    {"WSIZE", WindowSize},
    {"WT", [](const Command& c) { ArgInt(" Window Type 0: Flat 1\xFB: Hann 2: Hamm 3: K-Bessel 4: Gauss 5: Hann2 ", c.argument, S().WTYPE); }},
    {"WTYPE", [](const Command& c) { ArgInt(" Window Type 0: Flat 1\xFB: Hann 2: Hamm 3: K-Bessel 4: Gauss 5: Hann2 ", c.argument, S().WTYPE); }},
    {"WX", [](const Command& c) { ArgInt(" Scan Step ", c.argument, S().WSTEP); }},
    {"WSTEP", [](const Command& c) { ArgInt(" Scan Step ", c.argument, S().WSTEP); }},
    {"OVL", Overlap},
    {"SKIP", Skip},
    {"PACK", Pack},
    {"PACKMODE", [](const Command& c) { ArgInt(" Pack Mode (0\xFB: Hold max  1: Average) ", c.argument, S().PACKMODE); }},
    {"SMART", Smart},
    {"SMARTTUNE", [](const Command& c) { ArgReal(" CPU Index ", c.argument, S().CpuIndex); }},
    {"DB96", [](const Command&) { S().DbScale = 1; S().DbThreshold = 0; }},
    {"DB", [](const Command&) { S().DbScale = 1; S().DbThreshold = 0; }},
    {"DB80", [](const Command& c) { DbScale(c, 2); }},
    {"DB64", [](const Command& c) { DbScale(c, 3); }},
    {"DB48", [](const Command& c) { DbScale(c, 4); }},
    {"DB32", [](const Command& c) { DbScale(c, 5); }},
    {"DB16", [](const Command& c) { DbScale(c, 6); }},
    {"LIN", [](const Command& c) { DbScale(c, 7); }},
    {"SPEC", SpecMode},
    {"CEPS", [](const Command& c) { ArgValue(c.argument, S().CEPS); }},
    {"SPECAVG", [](const Command& c) { if (ArgInt(" Spec Average n (1..32000) ", c.argument, S().SPECAVG)) ClearSpecAverage(); }},
    {"SPECMODE", [](const Command& c) { if (ArgInt(" SpecMode  0:off  1:normal  2:averaged  3:sub averaged  4:max hold ", c.argument, S().SPECMODE)) ClearSpecAverage(); }},
};

}  // namespace

KeywordTable AnalysisKeywords() { return kTable; }

}  // namespace velka
