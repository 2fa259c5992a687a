// The SSE2 path of the fixed-point FFT and the choice between the paths.
#include "analysis/fixed_fft_vector.h"

#include "analysis/fixed_fft.h"

#if defined(__SSE2__)
#include "analysis/fixed_fft_lanes.h"
#include "analysis/fixed_fft_sse2_lanes.h"
#endif

namespace velka::fft_detail {

#if defined(__SSE2__)

bool VectorPathAvailable() { return true; }

int RealFftSse2(int16_t* buffer, int n) { return VectorFft<Sse2Lanes, Sse2Lanes, Sse2Lanes>::Run(buffer, n); }

#else

bool VectorPathAvailable() { return false; }
// Without SSE2 the scalar transform ends the fallback chain, so callers need not ask
// VectorPathAvailable first.
int RealFftSse2(int16_t* buffer, int n) { return RealFftScalar(buffer, n); }

#endif

bool Avx2Available() {
#if defined(__x86_64__) || defined(__i386__)
  // The CPU first: the AVX2 file may not even be entered without it.
  static const bool available = __builtin_cpu_supports("avx2") && Avx2Compiled();
  return available;
#else
  return false;
#endif
}

bool Avx512Available() {
#if defined(__x86_64__) || defined(__i386__)
  // AVX512F alone has no 16-bit lane arithmetic, which comes with AVX512BW, so a CPU with only the
  // first takes a narrower path.
  static const bool available =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && Avx512Compiled();
  return available;
#else
  return false;
#endif
}

int RealFftAvx2(int16_t* buffer, int n) {
  return Avx2Available() ? RealFftAvx2Unchecked(buffer, n) : RealFftSse2(buffer, n);
}

int RealFftAvx512(int16_t* buffer, int n) {
  // The fallback checks again for AVX2, so a call here can end in any of the narrower paths.
  return Avx512Available() ? RealFftAvx512Unchecked(buffer, n) : RealFftAvx2(buffer, n);
}

int RealFftVector(int16_t* buffer, int n) {
  // Each static is set on the first call that reaches it; with AVX-512 present the AVX2 question
  // is never asked here.
  static const bool avx512 = Avx512Available();
  if (avx512) return RealFftAvx512Unchecked(buffer, n);
  static const bool avx2 = Avx2Available();
  return avx2 ? RealFftAvx2Unchecked(buffer, n) : RealFftSse2(buffer, n);
}

// Keep these tests in the order RealFftVector uses, or the name will not match the path taken.
const char* VectorPathName() {
  if (Avx512Available()) return "AVX-512";
  if (Avx2Available()) return "AVX2";
  return VectorPathAvailable() ? "SSE2" : "scalar";
}

}  // namespace velka::fft_detail
