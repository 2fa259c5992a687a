// The AVX-512 path of the fixed-point FFT: thirty-two lanes (AVX512BW for
// the 16-bit operations). This file alone is compiled for AVX-512 (see
// CMakeLists.txt) and is entered only after the run-time check in
// fixed_fft_vector.cpp; everything it defines besides its two entry points
// has internal linkage, so no AVX-512 code can stand in for code of other
// files.
#include "analysis/fixed_fft.h"
#include "analysis/fixed_fft_vector.h"

#if defined(__AVX512F__) && defined(__AVX512BW__)
// GCC 12's immediate shifts pass an "undefined" register as the unused
// merge source and then warn that it may be uninitialised; nothing reads it.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>

#include "analysis/fixed_fft_avx2_lanes.h"
#include "analysis/fixed_fft_lanes.h"
#include "analysis/fixed_fft_sse2_lanes.h"

namespace velka::fft_detail {
namespace {

struct Avx512Lanes {
  using V = __m512i;
  static constexpr int W = 32;
  using Q = __m128i;

  static V Load(const int16_t* p) { return _mm512_loadu_si512(p); }
  static void Store(int16_t* p, V v) { _mm512_storeu_si512(p, v); }
  static Q LoadQ(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const Q*>(p)); }
  static void StoreQ(int16_t* p, Q v) { _mm_storeu_si128(reinterpret_cast<Q*>(p), v); }
  static V LoadOp(const Operand& o) {
    if (o.contiguous) return Load(o.p[0]);
    V v = _mm512_castsi128_si512(LoadQ(o.p[0]));
    v = _mm512_inserti32x4(v, LoadQ(o.p[1]), 1);
    v = _mm512_inserti32x4(v, LoadQ(o.p[2]), 2);
    return _mm512_inserti32x4(v, LoadQ(o.p[3]), 3);
  }
  static void StoreOp(const Operand& o, V v) {
    if (o.contiguous) {
      Store(o.p[0], v);
      return;
    }
    StoreQ(o.p[0], _mm512_castsi512_si128(v));
    StoreQ(o.p[1], _mm512_extracti32x4_epi32(v, 1));
    StoreQ(o.p[2], _mm512_extracti32x4_epi32(v, 2));
    StoreQ(o.p[3], _mm512_extracti32x4_epi32(v, 3));
  }
  static V Load32(const int32_t* p) { return _mm512_load_si512(p); }
  // The unpack instructions work in 128-bit quarters: "lo" pairs are lanes
  // 0-3, 8-11, 16-19 and 24-27 (pairs at p, p + 16, p + 32, p + 48), "hi"
  // pairs the other lanes (at p + 8, p + 24, p + 40, p + 56).
  static V PairsLo(const int16_t* p) {
    return _mm512_permutex2var_epi64(Load(p), _mm512_setr_epi64(0, 1, 4, 5, 8, 9, 12, 13), Load(p + 32));
  }
  static V PairsHi(const int16_t* p) {
    return _mm512_permutex2var_epi64(Load(p), _mm512_setr_epi64(2, 3, 6, 7, 10, 11, 14, 15), Load(p + 32));
  }

  static V Zero() { return _mm512_setzero_si512(); }
  static V Set16(int16_t v) { return _mm512_set1_epi16(v); }
  static V Set32(int32_t v) { return _mm512_set1_epi32(v); }
  static V LaneIndex() {
    alignas(64) static constexpr int16_t kIndex[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                       11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                       22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    return _mm512_load_si512(kIndex);
  }
  static V Add16(V a, V b) { return _mm512_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm512_sub_epi16(a, b); }
  static V AddSat16(V a, V b) { return _mm512_adds_epi16(a, b); }
  static V SubSat16(V a, V b) { return _mm512_subs_epi16(a, b); }
  static V Add32(V a, V b) { return _mm512_add_epi32(a, b); }
  static V Sub32(V a, V b) { return _mm512_sub_epi32(a, b); }
  static V And(V a, V b) { return _mm512_and_si512(a, b); }
  static V AndNot(V a, V b) { return _mm512_andnot_si512(a, b); }
  static V Or(V a, V b) { return _mm512_or_si512(a, b); }
  static V Xor(V a, V b) { return _mm512_xor_si512(a, b); }
  // o | (a ^ b) in one instruction.
  static V OrXor(V o, V a, V b) { return _mm512_ternarylogic_epi32(o, a, b, 0xF6); }
  static V Lt16(V a, V b) { return _mm512_movm_epi16(_mm512_cmplt_epi16_mask(a, b)); }
  static V Madd(V a, V b) { return _mm512_madd_epi16(a, b); }
  static V MulLo16(V a, V b) { return _mm512_mullo_epi16(a, b); }
  static V MulHi16(V a, V b) { return _mm512_mulhi_epi16(a, b); }
  // <a b>15 in 16 bits (rounded to nearest, ties upward, like Round15).
  static constexpr bool kRoundingMultiply = true;
  static V MulRound15(V a, V b) { return _mm512_mulhrs_epi16(a, b); }
  static V Packs32(V a, V b) { return _mm512_packs_epi32(a, b); }
  static V UnpackLo16(V a, V b) { return _mm512_unpacklo_epi16(a, b); }
  static V UnpackHi16(V a, V b) { return _mm512_unpackhi_epi16(a, b); }
  template <int n> static V Srai16(V a) { return _mm512_srai_epi16(a, n); }
  static V SraBy16(V a, int n) { return _mm512_sra_epi16(a, _mm_cvtsi32_si128(n)); }
  template <int n> static V Srli16(V a) { return _mm512_srli_epi16(a, n); }
  template <int n> static V Srai32(V a) { return _mm512_srai_epi32(a, n); }
  template <int n> static V Srli32(V a) { return _mm512_srli_epi32(a, n); }

  static unsigned OverflowLanes(V ovf) { return static_cast<unsigned>(_mm512_test_epi16_mask(ovf, ovf)); }
  static void HalveWords(int16_t* p, int count) {
    const V one = _mm512_set1_epi16(1);
    for (int n = 0; n < count; n += 32) {
      const V v = Load(p + n);
      Store(p + n, _mm512_add_epi16(_mm512_srai_epi16(v, 1), _mm512_and_si512(v, one)));
    }
  }
  // The eight blocks of a chunk (8 points each at base + 8 * block) into two
  // registers in the order of the chunk's first unit: a holds points 0-3,
  // b points 4-7, lane 8 * point + block.
  static void ChunkLoad(const int16_t* base, const int16_t* blocks, V& a, V& b) {
    V lo = _mm512_castsi128_si512(LoadQ(base + 8 * blocks[0]));
    lo = _mm512_inserti32x4(lo, LoadQ(base + 8 * blocks[1]), 1);
    lo = _mm512_inserti32x4(lo, LoadQ(base + 8 * blocks[2]), 2);
    lo = _mm512_inserti32x4(lo, LoadQ(base + 8 * blocks[3]), 3);
    V hi = _mm512_castsi128_si512(LoadQ(base + 8 * blocks[4]));
    hi = _mm512_inserti32x4(hi, LoadQ(base + 8 * blocks[5]), 1);
    hi = _mm512_inserti32x4(hi, LoadQ(base + 8 * blocks[6]), 2);
    hi = _mm512_inserti32x4(hi, LoadQ(base + 8 * blocks[7]), 3);
    // lo word 8 l + p is point p of block l (l < 4); hi the same for l - 4.
    alignas(64) static constexpr int16_t kFirst[32] = {
        0, 8, 16, 24, 32, 40, 48, 56, 1, 9, 17, 25, 33, 41, 49, 57,
        2, 10, 18, 26, 34, 42, 50, 58, 3, 11, 19, 27, 35, 43, 51, 59};
    alignas(64) static constexpr int16_t kSecond[32] = {
        4, 12, 20, 28, 36, 44, 52, 60, 5, 13, 21, 29, 37, 45, 53, 61,
        6, 14, 22, 30, 38, 46, 54, 62, 7, 15, 23, 31, 39, 47, 55, 63};
    a = _mm512_permutex2var_epi16(lo, _mm512_load_si512(kFirst), hi);
    b = _mm512_permutex2var_epi16(lo, _mm512_load_si512(kSecond), hi);
  }
  // Vectors lo and hi (64 words from 64 v) to the a and b points of unit v
  // of a stage of span 16 (si 0) or 8 (si 1), lane l the butterfly 32 v + l;
  // and back.
  static void ToShortUnit(int si, V lo, V hi, V& a, V& b) {
    if (si == 0) {
      a = _mm512_shuffle_i64x2(lo, hi, 0x44);
      b = _mm512_shuffle_i64x2(lo, hi, 0xEE);
    } else {
      a = _mm512_shuffle_i64x2(lo, hi, 0x88);
      b = _mm512_shuffle_i64x2(lo, hi, 0xDD);
    }
  }
  static void FromShortUnit(int si, V a, V b, int16_t* p) {
    if (si == 0) {
      Store(p, _mm512_shuffle_i64x2(a, b, 0x44));
      Store(p + 32, _mm512_shuffle_i64x2(a, b, 0xEE));
    } else {
      Store(p, _mm512_permutex2var_epi64(a, _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11), b));
      Store(p + 32, _mm512_permutex2var_epi64(a, _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15), b));
    }
  }

  // Points (0 1 2 3 | 4 5 6 7) to (0 1 4 5 | 2 3 6 7), a piece per point.
  static void ToSecondUnit(V& a, V& b) {
    const V na = _mm512_shuffle_i64x2(a, b, 0x44), nb = _mm512_shuffle_i64x2(a, b, 0xEE);
    a = na;
    b = nb;
  }
  // Points (0 1 4 5 | 2 3 6 7) to (0 2 4 6 | 1 3 5 7).
  static void ToThirdUnit(V& a, V& b) {
    const V na = _mm512_permutex2var_epi64(a, _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13), b);
    const V nb = _mm512_permutex2var_epi64(a, _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15), b);
    a = na;
    b = nb;
  }
  // Points (0 2 4 6 | 1 3 5 7) of the chunk's blocks to their places after
  // the bit reversal: point p at rev3(p) * blocks + 8 * chunk.
  static void ChunkStore(V a, V b, int16_t* out, int blocks, int chunk) {
    int16_t* at = out + 8 * chunk;
    StoreQ(at, _mm512_castsi512_si128(a));                         // point 0
    StoreQ(at + 2 * blocks, _mm512_extracti32x4_epi32(a, 1));      // point 2
    StoreQ(at + 1 * blocks, _mm512_extracti32x4_epi32(a, 2));      // point 4
    StoreQ(at + 3 * blocks, _mm512_extracti32x4_epi32(a, 3));      // point 6
    StoreQ(at + 4 * blocks, _mm512_castsi512_si128(b));            // point 1
    StoreQ(at + 6 * blocks, _mm512_extracti32x4_epi32(b, 1));      // point 3
    StoreQ(at + 5 * blocks, _mm512_extracti32x4_epi32(b, 2));      // point 5
    StoreQ(at + 7 * blocks, _mm512_extracti32x4_epi32(b, 3));      // point 7
  }

  // 32 (even, odd) word pairs at p to the even and the odd words, and back.
  static void Deinterleave(const int16_t* p, V& even, V& odd) {
    alignas(64) static constexpr int16_t kEven[32] = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20,
                                                      22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42,
                                                      44, 46, 48, 50, 52, 54, 56, 58, 60, 62};
    const V idx = _mm512_load_si512(kEven), a = Load(p), b = Load(p + 32);
    even = _mm512_permutex2var_epi16(a, idx, b);
    odd = _mm512_permutex2var_epi16(a, _mm512_add_epi16(idx, _mm512_set1_epi16(1)), b);
  }
  static void Interleave(int16_t* p, V even, V odd) {
    alignas(64) static constexpr int16_t kLow[32] = {0,  32, 1,  33, 2,  34, 3,  35, 4,  36, 5,
                                                     37, 6,  38, 7,  39, 8,  40, 9,  41, 10, 42,
                                                     11, 43, 12, 44, 13, 45, 14, 46, 15, 47};
    const V idx = _mm512_load_si512(kLow);
    Store(p, _mm512_permutex2var_epi16(even, idx, odd));
    Store(p + 32, _mm512_permutex2var_epi16(even, _mm512_add_epi16(idx, _mm512_set1_epi16(16)), odd));
  }

  static V Reverse(V x) {
    alignas(64) static constexpr int16_t kDown[32] = {31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21,
                                                      20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10,
                                                      9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
    return _mm512_permutexvar_epi16(_mm512_load_si512(kDown), x);
  }
};

}  // namespace

bool Avx512Compiled() { return true; }

int RealFftAvx512Unchecked(int16_t* buffer, int n) {
  return VectorFft<Avx512Lanes, Avx2Lanes, Sse2Lanes>::Run(buffer, n);
}

}  // namespace velka::fft_detail

#else

namespace velka::fft_detail {
bool Avx512Compiled() { return false; }
int RealFftAvx512Unchecked(int16_t* buffer, int n) { return RealFftAvx2(buffer, n); }
}  // namespace velka::fft_detail

#endif
