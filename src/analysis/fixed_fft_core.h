// Shared working storage and scalar kernels of the fixed-point FFT. The
// vector paths use the same storage, the same order of work and the same
// halving (Halve, through their own HalveRun); of these kernels they call
// only SplitEnds (the two end bins of the real split).
#pragma once
#include <cstdint>

namespace velka::fft_detail {

constexpr int kMaxPoints = 1024;  // complex points, N / 2

// The complex points z[n] = Re[n] + i Im[n] while the transform runs. They
// point into one of two stores; the vector path writes the last stages
// into the other one (OutRe/OutIm, null otherwise), already bit-reversed.
extern int16_t* Re;
extern int16_t* Im;
extern int16_t* OutRe;
extern int16_t* OutIm;
// Points both at the first store, the second unused.
void UseFirstStore();
// The second store becomes the working set.
void SwitchToSecondStore();
// The second store, for the vector path to write into.
void OpenSecondStore();
// Eight blocks of eight points held transposed (point-major, block in the
// lane) while the last three stages of a chunk run; halved with the rest.
extern int16_t ChunkRe[64];
extern int16_t ChunkIm[64];
extern bool ChunkActive;
extern int Points;  // M
extern int Scale;   // s

extern const int16_t* const Cos;  // T[0..512]

inline int32_t Round15(int32_t p) { return (p + 0x4000) >> 15; }
inline int32_t Round16(int32_t p) { return (p + 0x8000) >> 16; }
inline bool Fits(int32_t v) { return v >= -32768 && v <= 32767; }
inline int16_t HalfUp(int16_t v) { return static_cast<int16_t>((v >> 1) + (v & 1)); }

// Halves every word of the working set and counts it.
void Halve();
// When set (by a vector path while it runs), halves `count` words, a
// multiple of 64; otherwise Halve uses its own loop.
extern void (*HalveRun)(int16_t* words, int count);

// kMixed marks a set of vector lanes with general and companion twiddles.
enum TwiddleKind : uint8_t { kOne, kMinusI, kQuarter, kThreeQuarter, kGeneral, kCompanion, kMixed };
struct Twiddle {
  int16_t c;  // cos, Q15
  int16_t t;  // sin, Q15
  TwiddleKind kind;
};

// Twiddle of group g in a stage of `groups` groups (bit-reversed order).
Twiddle GroupTwiddle(int groups, int g);

// log2 of a valid length 2..2048, or -1.
int LengthLog2(int n);

// (a, b) -> (a + W b, a - W b), guarded, restarted after each halving.
void Butterfly(int16_t* ar, int16_t* ai, int16_t* br, int16_t* bi, Twiddle w);

// One step of the real split for bin k (and M - k), guarded and restarted.
void SplitBin(int k, int16_t c, int16_t t);
// X[0], X[M] into z[0] and X[M/2] = conj z[M/2].
void SplitEnds();

// The last three stages work on blocks of eight points in twelve steps,
// each step one butterfly per block: points pa, pb of group
// (block << shift) + sub in a stage of (M / 8) << shift groups. Chunk c
// takes the blocks rev(8c + l), l = 0..7 (bits reversed over log2(M / 8)),
// so that point p of its blocks ends at rev3(p) * M / 8 + 8c + l after the
// bit reversal: eight neighbours.
int ChunkBlock(int chunk, int lane, int blocks);
struct ChunkStep {
  uint8_t pa, pb, shift, sub;
};
extern const ChunkStep kChunkSteps[12];

// The twelve steps for the blocks of a chunk, step by step across the
// blocks, in plain scalar arithmetic, in place.
void ScalarChunk(int chunk, int lanes);

// Loads the frame into Re/Im and resets the scale; writes the result back.
void LoadFrame(const int16_t* buffer, int points);
void StoreSpectrum(int16_t* buffer, int points);
void BitReverse(int points);

}  // namespace velka::fft_detail
