// Sixteen 16-bit lanes in an AVX2 register, for the vector FFT kernels.
// Only files compiled for AVX2 (or wider) include this, and they are entered
// only after the run-time check of the CPU. Internal linkage: each including
// file gets its own copy for its own instruction set.
#pragma once
#include <immintrin.h>

#include <cstdint>

#include "analysis/fixed_fft_core.h"
#include "analysis/fixed_fft_lanes.h"

namespace velka::fft_detail {
namespace {

struct Avx2Lanes {
  using V = __m256i;
  static constexpr int W = 16;
  using H = __m128i;

  static V Load(const int16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
  static void Store(int16_t* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
  static V Load2(const int16_t* lo, const int16_t* hi) {
    const H l = _mm_loadu_si128(reinterpret_cast<const H*>(lo));
    const H h = _mm_loadu_si128(reinterpret_cast<const H*>(hi));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(l), h, 1);
  }
  static void Store2(int16_t* lo, int16_t* hi, V v) {
    _mm_storeu_si128(reinterpret_cast<H*>(lo), _mm256_castsi256_si128(v));
    _mm_storeu_si128(reinterpret_cast<H*>(hi), _mm256_extracti128_si256(v, 1));
  }
  static V LoadOp(const Operand& o) { return o.contiguous ? Load(o.p[0]) : Load2(o.p[0], o.p[1]); }
  static void StoreOp(const Operand& o, V v) {
    if (o.contiguous)
      Store(o.p[0], v);
    else
      Store2(o.p[0], o.p[1], v);
  }
  static V Load32(const int32_t* p) { return _mm256_load_si256(reinterpret_cast<const V*>(p)); }
  // The unpack instructions work in 128-bit halves: "lo" pairs are lanes
  // 0-3 and 8-11, "hi" pairs lanes 4-7 and 12-15.
  static V PairsLo(const int16_t* p) { return Load2(p, p + 16); }
  static V PairsHi(const int16_t* p) { return Load2(p + 8, p + 24); }

  static V Zero() { return _mm256_setzero_si256(); }
  static V Set16(int16_t v) { return _mm256_set1_epi16(v); }
  static V Set32(int32_t v) { return _mm256_set1_epi32(v); }
  static V LaneIndex() { return _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V AddSat16(V a, V b) { return _mm256_adds_epi16(a, b); }
  static V SubSat16(V a, V b) { return _mm256_subs_epi16(a, b); }
  static V Add32(V a, V b) { return _mm256_add_epi32(a, b); }
  static V Sub32(V a, V b) { return _mm256_sub_epi32(a, b); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
  static V OrXor(V o, V a, V b) { return _mm256_or_si256(o, _mm256_xor_si256(a, b)); }
  static V Lt16(V a, V b) { return _mm256_cmpgt_epi16(b, a); }
  static V Madd(V a, V b) { return _mm256_madd_epi16(a, b); }
  static V MulLo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V MulHi16(V a, V b) { return _mm256_mulhi_epi16(a, b); }
  // <a b>15 in 16 bits (rounded to nearest, ties upward, like Round15).
  static constexpr bool kRoundingMultiply = true;
  static V MulRound15(V a, V b) { return _mm256_mulhrs_epi16(a, b); }
  static V Packs32(V a, V b) { return _mm256_packs_epi32(a, b); }
  static V UnpackLo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
  static V UnpackHi16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
  template <int n> static V Srai16(V a) { return _mm256_srai_epi16(a, n); }
  static V SraBy16(V a, int n) { return _mm256_sra_epi16(a, _mm_cvtsi32_si128(n)); }
  template <int n> static V Srli16(V a) { return _mm256_srli_epi16(a, n); }
  template <int n> static V Srai32(V a) { return _mm256_srai_epi32(a, n); }
  template <int n> static V Srli32(V a) { return _mm256_srli_epi32(a, n); }

  static unsigned OverflowLanes(V ovf) {
    const V clear = _mm256_cmpeq_epi16(ovf, Zero());
    // packs works per half: bytes 0-7 are lanes 0-7, bytes 16-23 lanes 8-15.
    const unsigned m = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_packs_epi16(clear, clear)));
    return ~((m & 0xFFu) | ((m >> 8) & 0xFF00u)) & 0xFFFFu;
  }
  static void HalveWords(int16_t* p, int count) {
    const V one = _mm256_set1_epi16(1);
    for (int n = 0; n < count; n += 16) {
      const V v = Load(p + n);
      Store(p + n, _mm256_add_epi16(_mm256_srai_epi16(v, 1), _mm256_and_si256(v, one)));
    }
  }
  // 16 (even, odd) word pairs at p to the even and the odd words, and back.
  static void Deinterleave(const int16_t* p, V& even, V& odd) {
    const V a = Load(p), b = Load(p + 16);
    // packs works per half: a's and b's words interleave by 64-bit pieces.
    const V e = _mm256_packs_epi32(_mm256_srai_epi32(_mm256_slli_epi32(a, 16), 16),
                                   _mm256_srai_epi32(_mm256_slli_epi32(b, 16), 16));
    const V o = _mm256_packs_epi32(_mm256_srai_epi32(a, 16), _mm256_srai_epi32(b, 16));
    even = _mm256_permute4x64_epi64(e, 0xD8);
    odd = _mm256_permute4x64_epi64(o, 0xD8);
  }
  static void Interleave(int16_t* p, V even, V odd) {
    const V lo = _mm256_unpacklo_epi16(even, odd), hi = _mm256_unpackhi_epi16(even, odd);
    Store(p, _mm256_permute2x128_si256(lo, hi, 0x20));
    Store(p + 16, _mm256_permute2x128_si256(lo, hi, 0x31));
  }

  // Vectors lo and hi (32 words from 32 v) to the a and b points of unit v
  // of the stage of span 8 (si 0), lane l the butterfly 16 v + l; and back.
  static void ToShortUnit(int, V lo, V hi, V& a, V& b) {
    a = _mm256_permute2x128_si256(lo, hi, 0x20);
    b = _mm256_permute2x128_si256(lo, hi, 0x31);
  }
  static void FromShortUnit(int, V a, V b, int16_t* p) {
    Store(p, _mm256_permute2x128_si256(a, b, 0x20));
    Store(p + 16, _mm256_permute2x128_si256(a, b, 0x31));
  }

  static V Reverse(V x) {
    const V inHalf = _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1,
                                      14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
    return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(x, inHalf), 0x4E);
  }
};

}  // namespace
}  // namespace velka::fft_detail
