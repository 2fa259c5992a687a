// The amplitude envelope of each frame: its extremes from the waveform
// (modes 1 and 2) or from a band of the spectrum line (mode 3), the colour
// and the ends of the bar drawn for it, and the value stored per frame.
#pragma once
#include <cstdint>

namespace velka {

// Above this (or below its negative) a frame counts as clipped.
inline constexpr int kEnvelopeClip = 32700;
inline constexpr int kEnvelopeClipColour = 7;

struct EnvelopeResult {
  int16_t min = 0;    // after the mode's transform (mode 2: |min|)
  int16_t max = 0;    // (mode 2: the larger of |min| and |max|)
  int32_t pp = 0;     // EnvePP, |min| + |max|
  int16_t colour = 0;
  // Values at the two ends of the bar (mode 2 runs from 0 to max).
  int16_t bar_from = 0;
  int16_t bar_to = 0;
};

// The envelope of the last frame; the trigger reads it.
extern EnvelopeResult Envelope;

// Measures one frame for ENVEMODE 1..3 into Envelope: the middle half of
// the frame (WSIZE/2 samples from `frame` + WSIZE/4, never past the
// `available` samples) or the spectrum band (EnveFrom for EnveTo lines,
// never past `lines`; none when `line` is null). Returns false for any
// other mode.
bool MeasureEnvelope(const int16_t* frame, int available, const int16_t* line, int lines);

// ENVEC, or 7 when max > 32700 or min < -32700.
int16_t EnvelopeColour(int min, int max);

// Sample value per pixel of the envelope band: 32768 / ENVES.
int EnvelopeScale();

// The 16-bit value the envelope file stores: round(|max|/2 + |min|/2).
int16_t EnvelopeFileValue(const EnvelopeResult& e);

// The extremes over the frames of one packed column.
void ResetPackedEnvelope();
void CollectPackedEnvelope(const EnvelopeResult& e);
// The collected extremes as one result (colour from them), then a reset.
EnvelopeResult TakePackedEnvelope();

}  // namespace velka
