// The vector paths of the fixed-point FFT: SSE2 (always there on x86-64)
// and AVX2 (used when the CPU has it). Both give the scalar path's output
// bit for bit.
#pragma once
#include <cstdint>

namespace velka::fft_detail {

bool VectorPathAvailable();
bool Avx2Available();
// The widest available vector path.
int RealFftVector(int16_t* buffer, int n);
// The individual paths, for tests and benchmarks; each falls back to the
// scalar path where its instruction set is missing.
int RealFftSse2(int16_t* buffer, int n);
int RealFftAvx2(int16_t* buffer, int n);

// In the AVX2 file: whether it was built for AVX2, and its transform, to be
// called only when the CPU has AVX2.
bool Avx2Compiled();
int RealFftAvx2Unchecked(int16_t* buffer, int n);

}  // namespace velka::fft_detail
