// Eight 16-bit lanes in an SSE2 register, for the vector FFT kernels.
// Internal linkage: each including file gets its own copy for its own
// instruction set.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "analysis/fixed_fft_core.h"
#include "analysis/fixed_fft_lanes.h"

namespace velka::fft_detail {
namespace {

struct Sse2Lanes {
  using V = __m128i;
  static constexpr int W = 8;

  static V Load(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
  static void Store(int16_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
  static V LoadOp(const Operand& o) { return Load(o.p[0]); }
  static void StoreOp(const Operand& o, V v) { Store(o.p[0], v); }
  static V Load32(const int32_t* p) { return _mm_load_si128(reinterpret_cast<const V*>(p)); }
  // Pairs of lanes 0-3 and 4-7 from interleaved (word, word) pairs.
  static V PairsLo(const int16_t* p) { return Load(p); }
  static V PairsHi(const int16_t* p) { return Load(p + 8); }

  static V Zero() { return _mm_setzero_si128(); }
  static V Set16(int16_t v) { return _mm_set1_epi16(v); }
  static V Set32(int32_t v) { return _mm_set1_epi32(v); }
  static V LaneIndex() { return _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7); }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V AddSat16(V a, V b) { return _mm_adds_epi16(a, b); }
  static V SubSat16(V a, V b) { return _mm_subs_epi16(a, b); }
  static V Add32(V a, V b) { return _mm_add_epi32(a, b); }
  static V Sub32(V a, V b) { return _mm_sub_epi32(a, b); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
  static V OrXor(V o, V a, V b) { return _mm_or_si128(o, _mm_xor_si128(a, b)); }
  static V Lt16(V a, V b) { return _mm_cmplt_epi16(a, b); }
  static V Madd(V a, V b) { return _mm_madd_epi16(a, b); }
  static V MulLo16(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V MulHi16(V a, V b) { return _mm_mulhi_epi16(a, b); }
  // No rounding multiply before SSSE3: the general product takes all three
  // products in 32-bit pairs.
  static constexpr bool kRoundingMultiply = false;
  static V Packs32(V a, V b) { return _mm_packs_epi32(a, b); }
  static V UnpackLo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
  static V UnpackHi16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
  template <int n> static V Srai16(V a) { return _mm_srai_epi16(a, n); }
  static V SraBy16(V a, int n) { return _mm_sra_epi16(a, _mm_cvtsi32_si128(n)); }
  template <int n> static V Srli16(V a) { return _mm_srli_epi16(a, n); }
  template <int n> static V Srai32(V a) { return _mm_srai_epi32(a, n); }
  template <int n> static V Srli32(V a) { return _mm_srli_epi32(a, n); }

  // One bit per lane whose overflow word is not zero.
  static unsigned OverflowLanes(V ovf) {
    const V clear = _mm_cmpeq_epi16(ovf, Zero());
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(clear, clear))) & 0xFFu;
  }
  // (v + 1) >> 1 for every word, without wrap.
  static void HalveWords(int16_t* p, int count) {
    const V one = _mm_set1_epi16(1);
    for (int n = 0; n < count; n += 8) {
      const V v = Load(p + n);
      Store(p + n, _mm_add_epi16(_mm_srai_epi16(v, 1), _mm_and_si128(v, one)));
    }
  }
  static V Reverse(V x) {
    x = _mm_shufflelo_epi16(x, 0x1B);
    x = _mm_shufflehi_epi16(x, 0x1B);
    return _mm_shuffle_epi32(x, 0x4E);
  }

  static void Transpose8(V r[8]) {
    const V a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
    const V a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
    const V a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
    const V a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
    const V b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    const V b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    const V b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    const V b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    r[0] = _mm_unpacklo_epi64(b0, b4); r[1] = _mm_unpackhi_epi64(b0, b4);
    r[2] = _mm_unpacklo_epi64(b1, b5); r[3] = _mm_unpackhi_epi64(b1, b5);
    r[4] = _mm_unpacklo_epi64(b2, b6); r[5] = _mm_unpackhi_epi64(b2, b6);
    r[6] = _mm_unpacklo_epi64(b3, b7); r[7] = _mm_unpackhi_epi64(b3, b7);
  }

  // The blocks of a chunk into the scratch, transposed so that a block sits
  // in one lane.
  static void ChunkIn(const int16_t* chunkBlocks) {
    V re[8], im[8];
    for (int l = 0; l < 8; ++l) {
      const int b = chunkBlocks[l];
      re[l] = Load(Re + 8 * b);
      im[l] = Load(Im + 8 * b);
    }
    Transpose8(re);
    Transpose8(im);
    for (int p = 0; p < 8; ++p) {
      Store(ChunkRe + 8 * p, re[p]);
      Store(ChunkIm + 8 * p, im[p]);
    }
  }

  // 8 (even, odd) word pairs at p to the even and the odd words, and back.
  static void Deinterleave(const int16_t* p, V& even, V& odd) {
    const V a = Load(p), b = Load(p + 8);
    even = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
    odd = _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
  }
  static void Interleave(int16_t* p, V even, V odd) {
    Store(p, _mm_unpacklo_epi16(even, odd));
    Store(p + 8, _mm_unpackhi_epi16(even, odd));
  }
};

}  // namespace
}  // namespace velka::fft_detail
