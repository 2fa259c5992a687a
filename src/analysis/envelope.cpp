/*
 * Reduces each frame to a minimum and maximum, taken from waveform samples or spectrum lines, and
 * derives the bar ends, colour and stored value from them. MeasureEnvelope leaves its result in
 * the global Envelope. Separately, results passed to CollectPackedEnvelope merge into one
 * file-local accumulator until TakePackedEnvelope returns and clears it.
 */
#include "analysis/envelope.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "settings/settings.h"
#include "platform/number_text.h"

namespace velka {

EnvelopeResult Envelope;

namespace {

// Needed because the magnitude of -32768 is 32768, one more than 16 bits hold.
int16_t Saturate(int64_t value) {
  return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767));
}

EnvelopeResult Packed;
bool PackedEmpty = true;

// Extremes of the middle half of the frame.
void WaveExtremes(const int16_t* frame, int available, int* min, int* max) {
  const int wsize = Settings.WSIZE;
  const int start = wsize / 4;
  // WSIZE 1024 gives samples 256 to 767; with only 600 available the count drops from 512 to 344.
  const int count = std::min(wsize / 2, available - start);
  *min = 0;
  *max = 0;
  if (frame == nullptr || count <= 0) return;
  *min = *max = frame[start];
  for (int i = start + 1; i < start + count; ++i) {
    *min = std::min<int>(*min, frame[i]);
    *max = std::max<int>(*max, frame[i]);
  }
}

// Extremes over EnveFrom and the EnveTo lines after it, as FFT x value / 2.
void BandExtremes(const int16_t* line, int lines, int* min, int* max) {
  const SettingsBlock& s = Settings;
  const int first = std::max<int>(s.EnveFrom, 1);
  const int last = std::min(first + std::max<int>(s.EnveTo, 1) - 1, lines);
  *min = 0;
  *max = 0;
  if (line == nullptr || first > last) return;
  int low = line[first], high = line[first];
  for (int i = first + 1; i <= last; ++i) {
    low = std::min<int>(low, line[i]);
    high = std::max<int>(high, line[i]);
  }
  auto scaled = [&](int value) {
    // With FFT 512 a value of 200 gives 51200, held at 32767, which still exceeds the clip limit.
    return static_cast<int>(std::clamp<int64_t>(
        RoundHalfEven(std::fabs(static_cast<float>(s.FFT) * static_cast<float>(value) / 2.0f)), 0, 32767));
  };
  *min = scaled(low);
  *max = scaled(high);
}

}  // namespace

int16_t EnvelopeColour(int min, int max) {
  if (max > kEnvelopeClip || min < -kEnvelopeClip) return kEnvelopeClipColour;
  return Settings.ENVEC;
}

int EnvelopeScale() {
  // Values below 1 count as 1, which also avoids dividing by zero.
  const int size = Settings.ENVES >= 1 ? Settings.ENVES : 1;
  return 32768 / size;
}

bool MeasureEnvelope(const int16_t* frame, int available, const int16_t* line, int lines) {
  const int mode = Settings.ENVEMODE;
  // Any other mode leaves the previous Envelope untouched.
  if (mode < 1 || mode > 3) return false;
  int min = 0, max = 0;
  if (mode == 3) {
    BandExtremes(line, lines, &min, &max);
  } else {
    WaveExtremes(frame, available, &min, &max);
  }
  EnvelopeResult e;
  if (mode == 2) {
    // For extremes -500 and 300, min and max both become 500, the bar runs from 0 to 500 and pp is
    // 1000.
    max = std::max(std::abs(min), std::abs(max));
    min = std::abs(min);
    e.bar_from = 0;
  }
  e.min = Saturate(min);
  e.max = Saturate(max);
  e.pp = std::abs(min) + std::abs(max);
  e.colour = EnvelopeColour(min, max);
  if (mode != 2) e.bar_from = e.min;
  e.bar_to = e.max;
  Envelope = e;
  return true;
}

int16_t EnvelopeFileValue(const EnvelopeResult& e) {
  const float value = std::fabs(static_cast<float>(e.max)) / 2 + std::fabs(static_cast<float>(e.min)) / 2;
  // Extremes -32768 and 32767 give 32767.5, which can round up to 32768, hence the saturation.
  return Saturate(RoundHalfEven(value));
}

void ResetPackedEnvelope() {
  Packed = EnvelopeResult{};
  PackedEmpty = true;
}

void CollectPackedEnvelope(const EnvelopeResult& e) {
  if (PackedEmpty) {
    // The first result is copied whole; merging it with the zeroed start would pull a minimum of
    // 40 down to 0.
    Packed = e;
    PackedEmpty = false;
    return;
  }
  // pp and colour are not merged here; TakePackedEnvelope works them out from the final extremes.
  Packed.min = std::min(Packed.min, e.min);
  Packed.max = std::max(Packed.max, e.max);
  Packed.bar_from = std::min(Packed.bar_from, e.bar_from);
  Packed.bar_to = std::max(Packed.bar_to, e.bar_to);
}

EnvelopeResult TakePackedEnvelope() {
  EnvelopeResult e = Packed;
  e.pp = std::abs(static_cast<int32_t>(e.min)) + std::abs(static_cast<int32_t>(e.max));
  e.colour = EnvelopeColour(e.min, e.max);
  ResetPackedEnvelope();
  return e;
}

}  // namespace velka
