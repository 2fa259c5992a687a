// The AVX2 path of the fixed-point FFT: sixteen lanes. This file alone is
// compiled for AVX2 (see CMakeLists.txt) and is entered only after the
// run-time check in fixed_fft_vector.cpp; everything it defines besides its
// two entry points has
// internal linkage, so no AVX2 code can stand in for code of other files.
#include "analysis/fixed_fft.h"
#include "analysis/fixed_fft_vector.h"

#if defined(__AVX2__)
#include "analysis/fixed_fft_avx2_lanes.h"
#include "analysis/fixed_fft_lanes.h"
#include "analysis/fixed_fft_sse2_lanes.h"

namespace velka::fft_detail {

bool Avx2Compiled() { return true; }

int RealFftAvx2Unchecked(int16_t* buffer, int n) {
  return VectorFft<Avx2Lanes, Sse2Lanes, Sse2Lanes>::Run(buffer, n);
}

}  // namespace velka::fft_detail

#else

namespace velka::fft_detail {
bool Avx2Compiled() { return false; }
int RealFftAvx2Unchecked(int16_t* buffer, int n) { return RealFftSse2(buffer, n); }
}  // namespace velka::fft_detail

#endif
