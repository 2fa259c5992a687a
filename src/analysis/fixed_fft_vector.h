// The vector paths of the fixed-point FFT: SSE2 (always there on x86-64),
// AVX2 and AVX-512 (AVX512F and AVX512BW; each used when the CPU has it).
// All give the scalar path's output bit for bit.
#pragma once
#include <cstdint>

namespace velka::fft_detail {

bool VectorPathAvailable();
bool Avx2Available();
bool Avx512Available();
// The widest available vector path.
int RealFftVector(int16_t* buffer, int n);
// The individual paths, for tests and benchmarks; each falls back to the
// next narrower path where its instruction set is missing.
int RealFftSse2(int16_t* buffer, int n);
int RealFftAvx2(int16_t* buffer, int n);
int RealFftAvx512(int16_t* buffer, int n);
// The name of the path RealFftVector takes: "AVX-512", "AVX2", "SSE2" or
// "scalar".
const char* VectorPathName();

// In the AVX2 and AVX-512 files: whether each was built for its instruction
// set, and its transform, to be called only when the CPU has that set.
bool Avx2Compiled();
int RealFftAvx2Unchecked(int16_t* buffer, int n);
bool Avx512Compiled();
int RealFftAvx512Unchecked(int16_t* buffer, int n);

}  // namespace velka::fft_detail
