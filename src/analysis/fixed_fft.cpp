#include "analysis/fixed_fft.h"

#include "analysis/fixed_fft_core.h"
#include "analysis/fixed_fft_vector.h"

namespace velka {

using namespace fft_detail;

const int16_t* FftCosineTable() { return Cos; }

int RealFftScalar(int16_t* buffer, int n) {
  if (LengthLog2(n) < 0) return kFftBadLength;
  const int m = n / 2;
  LoadFrame(buffer, m);

  // Stages of span M/2 down to 8 (or 1 when there are fewer than eight
  // points), group by group.
  const int lastSpan = m >= 8 ? 8 : 1;
  for (int h = m / 2; h >= lastSpan; h >>= 1) {
    const int groups = m / (2 * h);
    for (int g = 0; g < groups; ++g) {
      const Twiddle w = GroupTwiddle(groups, g);
      const int base = g * 2 * h;
      for (int k = base; k < base + h; ++k) Butterfly(&Re[k], &Im[k], &Re[k + h], &Im[k + h], w);
    }
  }

  // The last three stages, eight blocks of eight points at a time, step by
  // step across the blocks (chunk order as the vector path).
  if (m >= 8) {
    const int blocks = m / 8;
    for (int chunk = 0; chunk * 8 < blocks; ++chunk)
      ScalarChunk(chunk, blocks - chunk * 8 < 8 ? blocks - chunk * 8 : 8);
  }

  BitReverse(m);
  SplitEnds();
  for (int k = 1; k < m / 2; ++k) {
    const int j = k * 1024 / m;
    SplitBin(k, Cos[j], Cos[512 - j]);
  }
  StoreSpectrum(buffer, m);
  return Scale;
}

bool RealFftUsesVectors() { return fft_detail::VectorPathAvailable(); }

int RealFft(int16_t* buffer, int n) {
  if (fft_detail::VectorPathAvailable()) return fft_detail::RealFftVector(buffer, n);
  return RealFftScalar(buffer, n);
}

}  // namespace velka
