// Real FFT of a 16-bit frame in 16-bit fixed point with block floating point.
//
// Contract:
// - Buffer: N + 2 signed 16-bit words. In: x[0..N-1]; words N, N+1 scratch.
//   Out: word 2k = Re X[k], word 2k+1 = Im X[k] for k = 0..N/2, each
//   divided by 2^s, where s is the return value; Im X[0] = Im X[N/2] = 0.
//   X[k] = sum x[n] e^(-2 pi i k n / N).
// - N: any power of two 2..2048. Anything else returns -2 and leaves the
//   buffer untouched.
// - Twiddles are Q15: T[k] = round(32768 cos(k pi / 1024)), k = 1..511,
//   limited to 32767; sin is read as T[512 - k]. 1/sqrt(2) is applied as
//   v + <v * -19195>16 (the word 0xB505).
// - Products are 32-bit and rounded to nearest with ties upward:
//   <P>15 = floor(P / 2^15) + bit 14 of P, <P>16 = floor(P / 2^16) + bit 15.
// - Guarded (checked against the 16-bit range): every butterfly sum and
//   difference; each component of a twiddle product, taken as the exact sum
//   of its rounded products (or of the two 1/sqrt(2)-scaled values), also
//   when it is negated; in the real split Re A + Re B, Im A - Im B,
//   Re A - Re B, Im A + Im B, e, d, the four outputs (hi + e and its
//   negation) and the negated Im z[M/2]. On overflow the whole working set
//   is halved as (v + 1) >> 1
//   (32767 -> 16384, -32768 -> -16384), s is incremented and the butterfly
//   that overflowed is computed again from its halved inputs.
// - No floating point and no allocation inside the transform; working
//   storage is module-level, so the routine is not reentrant.
//
// The butterfly order is fixed (stages of span M/2 .. 8 group by group, k
// increasing; then the last three stages in chunks of eight blocks of eight
// points, each of twelve steps across the chunk's blocks; then the bit
// reversal and the real split, k increasing), so the vector paths and the
// scalar path halve at the same points and give bit-identical output.
#pragma once
#include <cstdint>

namespace velka {

constexpr int kFftMaxLength = 2048;
constexpr int kFftBadLength = -2;

// The transform: uses the vector path when the CPU has one.
int RealFft(int16_t* buffer, int n);

// The plain scalar path, same output bit for bit.
int RealFftScalar(int16_t* buffer, int n);

// True when RealFft runs the vector path on this machine.
bool RealFftUsesVectors();

// The Q15 cosine table, T[0..512]; entries 1..511 are the transform's.
const int16_t* FftCosineTable();

}  // namespace velka
