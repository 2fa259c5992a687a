// The vector path of the fixed-point FFT (SSE2 on x86-64).
#pragma once
#include <cstdint>

namespace velka::fft_detail {

bool VectorPathAvailable();
int RealFftVector(int16_t* buffer, int n);

}  // namespace velka::fft_detail
