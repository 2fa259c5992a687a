// One frame to one spectrum line, and a line to a column of levels.
//
// All storage is module-level and exists for the whole program; nothing is
// allocated per frame. Lines and columns are 1-based as the settings and
// the display count them: SpectrumLine[1..L], Column[1..YSIZE].
#pragma once
#include <cstdint>

namespace velka {

constexpr int kMaxFft = 1024;
constexpr int kMaxLines = kMaxFft;
constexpr int kMaxColumn = 256;

extern int16_t FftBuffer[kMaxFft + 2];
extern float FrameValues[kMaxFft + 1];      // S(1..FFT)
extern float SpecAverage[kMaxLines + 1];    // A(0..), see ClearSpecAverage
extern int16_t SpectrumLine[kMaxLines + 1]; // line(1..L)
extern int16_t Column[kMaxColumn + 1];      // P(1..YSIZE)

// Number of spectrum lines of the normal layout: 2*YSIZE+1, YSIZE+1 or
// YSIZE/2+2 for FFT 1024, 512, 256.
int NormalLayoutLines(int fft, int ysize);

// All entries of SpecAverage to 0.0 (the SPECAVG and SPECMODE commands).
void ClearSpecAverage();

// S(i) = |X(i)| x 2^s x gain x specGain for i = 1..count, from the
// transform's output in FftBuffer into FrameValues, multiplied in that order
// in single precision (gain x specGain first would round differently); bins
// above the Nyquist bin are 0.
void SpectrumMagnitudes(int fft, int count, int s, float gain, float specGain);

// Analyses the frame whose first raw sample is frame[0]; `available` is the
// number of samples readable from there (the pre-filters read one sample
// past the window; samples beyond are taken as 0). Writes line(1..lines)
// from the settings FFT, WSIZE, DSP, CEPS, SPECGAIN, CUTLOW, CUTHIGH,
// SPECMODE, SPECAVG and the window table.
void AnalyseFrame(const int16_t* frame, int available, int lines);

// Maps line(1..) to Column(1..ysize) through the level table for the FFT
// length and zoom in the settings.
void LineToColumn(const int16_t* line, int ysize);

}  // namespace velka
