#include "analysis/fixed_fft_vector.h"
#include "analysis/fixed_fft.h"
namespace velka::fft_detail {
bool VectorPathAvailable() { return false; }
int RealFftVector(int16_t* buffer, int n) { return RealFftScalar(buffer, n); }
}
