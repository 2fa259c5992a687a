// SSE2 path of the fixed-point FFT. It runs the same butterflies in the same
// order as the scalar path, eight at a time. Every guarded operation sets an
// overflow flag in its lane; when any lane of a group of eight overflowed,
// the lanes before it are stored as they are (they come first in the scalar
// order) and the rest are handed to the scalar kernels, which halve and
// restart exactly as the scalar path does. The output is therefore the
// scalar path's output bit for bit.
#include "analysis/fixed_fft_vector.h"

#include "analysis/fixed_fft.h"
#include "analysis/fixed_fft_core.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velka::fft_detail {

#if defined(__SSE2__)

namespace {

using V = __m128i;

inline V Load(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
inline void Store(int16_t* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
inline V Zero() { return _mm_setzero_si128(); }

// Guarded 16-bit addition and subtraction: the wrapped result, and the
// lanes where it differs from the saturated one marked in `ovf`.
inline V AddG(V a, V b, V& ovf) {
  const V w = _mm_add_epi16(a, b);
  ovf = _mm_or_si128(ovf, _mm_xor_si128(w, _mm_adds_epi16(a, b)));
  return w;
}
inline V SubG(V a, V b, V& ovf) {
  const V w = _mm_sub_epi16(a, b);
  ovf = _mm_or_si128(ovf, _mm_xor_si128(w, _mm_subs_epi16(a, b)));
  return w;
}
// Exact 32-bit lanes (0-3 in lo, 4-7 in hi) to 16 bits, out of range marked.
// A lane is in range when (x + 0x8000) has nothing above bit 15.
inline V NarrowG(V lo, V hi, V& ovf) {
  const V bias = _mm_set1_epi32(0x8000);
  const V outLo = _mm_srli_epi32(_mm_add_epi32(lo, bias), 16);
  const V outHi = _mm_srli_epi32(_mm_add_epi32(hi, bias), 16);
  ovf = _mm_or_si128(ovf, _mm_packs_epi32(outLo, outHi));
  return _mm_packs_epi32(lo, hi);
}
// One bit per overflowing lane.
inline unsigned OverflowLanes(V ovf) {
  const V clear = _mm_cmpeq_epi16(ovf, Zero());
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(clear, clear))) & 0xFFu;
}
// Index of the first overflowing lane, or 8.
inline int FirstOverflow(V ovf) {
  const int clear = _mm_movemask_epi8(_mm_cmpeq_epi16(ovf, Zero()));
  const int bad = ~clear & 0xFFFF;
  return bad ? __builtin_ctz(static_cast<unsigned>(bad)) / 2 : 8;
}
inline V HalfUp(V x) { return _mm_add_epi16(_mm_srai_epi16(x, 1), _mm_and_si128(x, _mm_set1_epi16(1))); }
inline V Reverse(V x) {
  x = _mm_shufflelo_epi16(x, 0x1B);
  x = _mm_shufflehi_epi16(x, 0x1B);
  return _mm_shuffle_epi32(x, 0x4E);
}

// Constants of a general twiddle product for eight lanes. With (u, v) in
// interleaved pairs, madd against k1, k2, k3 gives the three exact products;
// sign is all ones in the lanes of a companion group (-i W).
struct LaneTwiddle {
  V k1lo, k1hi, k2lo, k2hi, k3lo, k3hi, signLo, signHi;
};

inline int32_t Pair(int lowWord, int highWord) {
  return static_cast<int32_t>(static_cast<uint16_t>(lowWord) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(highWord)) << 16));
}

void LaneConstants(const Twiddle* w, LaneTwiddle& out) {
  alignas(16) int32_t k1[8], k2[8], k3[8], sign[8];
  for (int l = 0; l < 8; ++l) {
    const int c = w[l].c, t = w[l].t;
    if (w[l].kind == kCompanion) {
      k1[l] = Pair(c - t, c - t); k2[l] = Pair(c, 0); k3[l] = Pair(0, t); sign[l] = -1;
    } else {
      k1[l] = Pair(c - t, t - c); k2[l] = Pair(t, 0); k3[l] = Pair(0, c); sign[l] = 0;
    }
  }
  auto load = [](const int32_t* p) { return _mm_load_si128(reinterpret_cast<const V*>(p)); };
  out = {load(k1), load(k1 + 4), load(k2), load(k2 + 4), load(k3), load(k3 + 4), load(sign), load(sign + 4)};
}

inline V Round15(V p) { return _mm_srai_epi32(_mm_add_epi32(p, _mm_set1_epi32(0x4000)), 15); }
inline V Round16(V p) { return _mm_srai_epi32(_mm_add_epi32(p, _mm_set1_epi32(0x8000)), 16); }
inline V Signed(V x, V sign) { return _mm_sub_epi32(_mm_xor_si128(x, sign), sign); }

// W b for a general twiddle: wr = q1 + s q2 + q3, wi = s q3 - q2.
inline void GeneralProduct(V u, V v, const LaneTwiddle& w, V& wr, V& wi, V& ovf) {
  const V lo = _mm_unpacklo_epi16(u, v), hi = _mm_unpackhi_epi16(u, v);
  const V q1lo = Round15(_mm_madd_epi16(lo, w.k1lo)), q1hi = Round15(_mm_madd_epi16(hi, w.k1hi));
  const V q2lo = Round15(_mm_madd_epi16(lo, w.k2lo)), q2hi = Round15(_mm_madd_epi16(hi, w.k2hi));
  const V q3lo = Round15(_mm_madd_epi16(lo, w.k3lo)), q3hi = Round15(_mm_madd_epi16(hi, w.k3hi));
  const V rlo = _mm_add_epi32(_mm_add_epi32(q1lo, Signed(q2lo, w.signLo)), q3lo);
  const V rhi = _mm_add_epi32(_mm_add_epi32(q1hi, Signed(q2hi, w.signHi)), q3hi);
  const V ilo = _mm_sub_epi32(Signed(q3lo, w.signLo), q2lo);
  const V ihi = _mm_sub_epi32(Signed(q3hi, w.signHi), q2hi);
  wr = NarrowG(rlo, rhi, ovf);
  wi = NarrowG(ilo, ihi, ovf);
}

// v + <v * -19195>16, the 1/sqrt(2) scaling.
inline V ScaleInvSqrt2(V v) {
  const V k = _mm_set1_epi16(static_cast<int16_t>(0xB505));
  const V bit15 = _mm_srli_epi16(_mm_mullo_epi16(v, k), 15);
  return _mm_add_epi16(v, _mm_add_epi16(_mm_mulhi_epi16(v, k), bit15));
}

// Lanes [from, to) of `fresh` replace those of `old`.
inline V TakeLanes(V old, V fresh, int from, int to) {
  const V idx = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const V take = _mm_andnot_si128(_mm_cmplt_epi16(idx, _mm_set1_epi16(static_cast<int16_t>(from))),
                                  _mm_cmplt_epi16(idx, _mm_set1_epi16(static_cast<int16_t>(to))));
  return _mm_or_si128(_mm_and_si128(take, fresh), _mm_andnot_si128(take, old));
}

// Eight butterflies (a[l], b[l]) in lane order. The lanes in `scalarLanes`
// (a bit per lane, twiddles the vector formula does not cover) and the
// first lane that overflows go to the scalar kernel, which halves when it
// must; the lanes after it are then computed again from the memory as it
// is now, exactly as the scalar path would meet them.
void Butterflies8(int16_t* ar, int16_t* ai, int16_t* br, int16_t* bi, TwiddleKind kind,
                  const LaneTwiddle* lanes, const Twiddle* scalar, bool sameTwiddle,
                  unsigned scalarLanes = 0) {
  int done = 0;
  for (;;) {
    const V xr0 = Load(ar), xi0 = Load(ai), u = Load(br), v = Load(bi);
    V ovf = Zero();
    V xr, xi, yr, yi;
    switch (kind) {
      case kOne:
        xr = AddG(xr0, u, ovf); xi = AddG(xi0, v, ovf);
        yr = SubG(xr0, u, ovf); yi = SubG(xi0, v, ovf);
        break;
      case kMinusI:
        xr = AddG(xr0, v, ovf); xi = SubG(xi0, u, ovf);
        yr = SubG(xr0, v, ovf); yi = AddG(xi0, u, ovf);
        break;
      case kQuarter:
      case kThreeQuarter: {
        const V su = ScaleInvSqrt2(u), sv = ScaleInvSqrt2(v);
        const V sum = AddG(su, sv, ovf), diff = SubG(sv, su, ovf);
        V wr = sum, wi = diff;
        if (kind == kThreeQuarter) {
          wr = diff;
          wi = SubG(Zero(), sum, ovf);
        }
        xr = AddG(xr0, wr, ovf); xi = AddG(xi0, wi, ovf);
        yr = SubG(xr0, wr, ovf); yi = SubG(xi0, wi, ovf);
        break;
      }
      default: {
        V wr, wi;
        GeneralProduct(u, v, *lanes, wr, wi, ovf);
        xr = AddG(xr0, wr, ovf); xi = AddG(xi0, wi, ovf);
        yr = SubG(xr0, wr, ovf); yi = SubG(xi0, wi, ovf);
        break;
      }
    }
    // The first lane at or after `done` that the vector cannot finish.
    unsigned pending = (OverflowLanes(ovf) | scalarLanes) & (0xFFu << done);
    const int stop = pending ? __builtin_ctz(pending) : 8;
    if (done == 0 && stop == 8) {
      Store(ar, xr); Store(ai, xi); Store(br, yr); Store(bi, yi);
      return;
    }
    Store(ar, TakeLanes(xr0, xr, done, stop));
    Store(ai, TakeLanes(xi0, xi, done, stop));
    Store(br, TakeLanes(u, yr, done, stop));
    Store(bi, TakeLanes(v, yi, done, stop));
    if (stop == 8) return;
    Butterfly(ar + stop, ai + stop, br + stop, bi + stop, scalar[sameTwiddle ? 0 : stop]);
    done = stop + 1;
    if (done == 8) return;
  }
}

// Tables that depend only on the length, rebuilt when it changes.
constexpr int kMaxChunks = kMaxPoints / 64;
constexpr int kChunkSets = 7;
constexpr int kStepSet[12] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 4, 5, 6};
LaneTwiddle ChunkTwiddles[kMaxChunks][kChunkSets];
Twiddle ChunkScalar[kMaxChunks][kChunkSets][8];
// Lanes whose group has a trivial twiddle (blocks 0..3 only), one bit each.
unsigned ChunkSpecial[kMaxChunks][kChunkSets];
alignas(16) int16_t SplitK1[kMaxPoints + 16], SplitK2[kMaxPoints + 16], SplitK3[kMaxPoints + 16];
// Per stage of G groups (G = 1, 2, 4, ...), group g at index G - 1 + g.
LaneTwiddle StageLanes[kMaxPoints / 8];
Twiddle StageScalar[kMaxPoints / 8];
int TablesFor = 0;

void PrepareTables(int m) {
  if (TablesFor == m) return;
  TablesFor = m;
  const int blocks = m / 8;
  for (int chunk = 0; chunk < blocks / 8; ++chunk) {
    for (int step = 0; step < 12; ++step) {
      const int set = kStepSet[step];
      const ChunkStep& cs = kChunkSteps[step];
      ChunkSpecial[chunk][set] = 0;
      for (int l = 0; l < 8; ++l) {
        const int b = ChunkBlock(chunk, l, blocks);
        const Twiddle w = GroupTwiddle(blocks << cs.shift, (b << cs.shift) + cs.sub);
        ChunkScalar[chunk][set][l] = w;
        if (w.kind != kGeneral && w.kind != kCompanion) ChunkSpecial[chunk][set] |= 1u << l;
      }
      LaneConstants(ChunkScalar[chunk][set], ChunkTwiddles[chunk][set]);
    }
  }
  for (int groups = 1; groups <= m / 16; groups *= 2) {
    for (int g = 0; g < groups; ++g) {
      const Twiddle w = GroupTwiddle(groups, g);
      const Twiddle all[8] = {w, w, w, w, w, w, w, w};
      StageScalar[groups - 1 + g] = w;
      LaneConstants(all, StageLanes[groups - 1 + g]);
    }
  }
  for (int k = 1; k < m / 2; ++k) {
    const int j = k * 1024 / m;
    const int c = Cos[j], t = Cos[512 - j];
    SplitK1[2 * k] = static_cast<int16_t>(c - t); SplitK1[2 * k + 1] = static_cast<int16_t>(t - c);
    SplitK2[2 * k] = static_cast<int16_t>(t); SplitK2[2 * k + 1] = 0;
    SplitK3[2 * k] = 0; SplitK3[2 * k + 1] = static_cast<int16_t>(c);
  }
}

void LoadFrameVector(const int16_t* buffer, int m) {
  UseFirstStore();
  Points = m;
  Scale = 0;
  ChunkActive = false;
  for (int n = 0; n < m; n += 8) {
    const V a = Load(buffer + 2 * n), b = Load(buffer + 2 * n + 8);
    const V re = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16),
                                 _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
    const V im = _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
    Store(Re + n, re);
    Store(Im + n, im);
  }
}

void StoreSpectrumVector(int16_t* buffer, int m) {
  const int16_t nyquist = Im[0];
  for (int n = 0; n < m; n += 8) {
    const V re = Load(Re + n), im = Load(Im + n);
    Store(buffer + 2 * n, _mm_unpacklo_epi16(re, im));
    Store(buffer + 2 * n + 8, _mm_unpackhi_epi16(re, im));
  }
  buffer[2 * m] = nyquist;
  buffer[2 * m + 1] = 0;
  buffer[1] = 0;
}

void Transpose8(V r[8]) {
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

// Loads the blocks of a chunk into the scratch, transposed so that a block
// sits in one lane.
void ChunkIn(int chunk, int blocks) {
  V re[8], im[8];
  for (int l = 0; l < 8; ++l) {
    const int b = ChunkBlock(chunk, l, blocks);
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
// Point p of the chunk's blocks goes to rev3(p) * blocks + 8 * chunk + lane
// of the second store: the bit reversal comes for free.
void ChunkOut(int chunk, int blocks) {
  static constexpr int kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int p = 0; p < 8; ++p) {
    const int at = kRev3[p] * blocks + 8 * chunk;
    Store(OutRe + at, Load(ChunkRe + 8 * p));
    Store(OutIm + at, Load(ChunkIm + 8 * p));
  }
}

void Stages(int m) {
  for (int h = m / 2; h >= 8; h >>= 1) {
    const int groups = m / (2 * h);
    for (int g = 0; g < groups; ++g) {
      const Twiddle& w = StageScalar[groups - 1 + g];
      const LaneTwiddle& lanes = StageLanes[groups - 1 + g];
      const int base = g * 2 * h;
      for (int k = base; k < base + h; k += 8)
        Butterflies8(Re + k, Im + k, Re + k + h, Im + k + h, w.kind, &lanes, &w, true);
    }
  }
}

void LastStages(int m) {
  const int blocks = m / 8;
  OpenSecondStore();
  for (int chunk = 0; chunk < blocks / 8; ++chunk) {
    ChunkIn(chunk, blocks);
    ChunkActive = true;
    for (int step = 0; step < 12; ++step) {
      const ChunkStep& cs = kChunkSteps[step];
      const int set = kStepSet[step];
      const Twiddle* lanes = ChunkScalar[chunk][set];
      int16_t *ar = ChunkRe + 8 * cs.pa, *ai = ChunkIm + 8 * cs.pa;
      int16_t *br = ChunkRe + 8 * cs.pb, *bi = ChunkIm + 8 * cs.pb;
      Butterflies8(ar, ai, br, bi, kGeneral, &ChunkTwiddles[chunk][set], lanes, false,
                   ChunkSpecial[chunk][set]);
    }
    ChunkActive = false;
    ChunkOut(chunk, blocks);
  }
  SwitchToSecondStore();
}

void SplitBins(int m) {
  const int q = m / 2;
  const V one = _mm_set1_epi16(1);
  int k0 = 1;
  for (; k0 + 7 <= q - 1; k0 += 8) {
    const int mirror = m - k0 - 7;
    const V ar = Load(Re + k0), ai = Load(Im + k0);
    const V br = Reverse(Load(Re + mirror)), bi = Reverse(Load(Im + mirror));
    V ovf = Zero();
    const V sumR = AddG(ar, br, ovf), difI = SubG(ai, bi, ovf);
    const V dr = SubG(ar, br, ovf), su = AddG(ai, bi, ovf);
    const V hr = _mm_add_epi16(_mm_srai_epi16(sumR, 1), _mm_and_si128(sumR, one));
    const V hi = _mm_add_epi16(_mm_srai_epi16(difI, 1), _mm_and_si128(difI, one));
    const V lo = _mm_unpacklo_epi16(dr, su), hi2 = _mm_unpackhi_epi16(dr, su);
    const V* k1 = reinterpret_cast<const V*>(SplitK1 + 2 * k0);
    const V* k2 = reinterpret_cast<const V*>(SplitK2 + 2 * k0);
    const V* k3 = reinterpret_cast<const V*>(SplitK3 + 2 * k0);
    const V p1lo = Round16(_mm_madd_epi16(lo, _mm_loadu_si128(k1))), p1hi = Round16(_mm_madd_epi16(hi2, _mm_loadu_si128(k1 + 1)));
    const V p2lo = Round16(_mm_madd_epi16(lo, _mm_loadu_si128(k2))), p2hi = Round16(_mm_madd_epi16(hi2, _mm_loadu_si128(k2 + 1)));
    const V p3lo = Round16(_mm_madd_epi16(lo, _mm_loadu_si128(k3))), p3hi = Round16(_mm_madd_epi16(hi2, _mm_loadu_si128(k3 + 1)));
    const V e = NarrowG(_mm_add_epi32(_mm_add_epi32(p1lo, p2lo), p3lo),
                        _mm_add_epi32(_mm_add_epi32(p1hi, p2hi), p3hi), ovf);
    const V d = NarrowG(_mm_sub_epi32(p3lo, p2lo), _mm_sub_epi32(p3hi, p2hi), ovf);
    const V kr = AddG(hr, d, ovf), ki = SubG(hi, e, ovf), mr = SubG(hr, d, ovf);
    const V mi = SubG(Zero(), AddG(hi, e, ovf), ovf);
    const int first = FirstOverflow(ovf);
    if (first == 8) {
      Store(Re + k0, kr); Store(Im + k0, ki);
      Store(Re + mirror, Reverse(mr)); Store(Im + mirror, Reverse(mi));
      continue;
    }
    alignas(16) int16_t t[4][8];
    Store(t[0], kr); Store(t[1], ki); Store(t[2], mr); Store(t[3], mi);
    for (int l = 0; l < first; ++l) {
      Re[k0 + l] = t[0][l]; Im[k0 + l] = t[1][l];
      Re[m - k0 - l] = t[2][l]; Im[m - k0 - l] = t[3][l];
    }
    for (int l = first; l < 8; ++l) {
      const int j = (k0 + l) * 1024 / m;
      SplitBin(k0 + l, Cos[j], Cos[512 - j]);
    }
  }
  for (; k0 < q; ++k0) {
    const int j = k0 * 1024 / m;
    SplitBin(k0, Cos[j], Cos[512 - j]);
  }
}

}  // namespace

bool VectorPathAvailable() { return true; }

int RealFftVector(int16_t* buffer, int n) {
  if (LengthLog2(n) < 0) return kFftBadLength;
  const int m = n / 2;
  if (m < 64) return RealFftScalar(buffer, n);  // too short to fill the lanes
  PrepareTables(m);
  LoadFrameVector(buffer, m);
  Stages(m);
  LastStages(m);  // ends bit-reversed in the second store
  SplitEnds();
  SplitBins(m);
  StoreSpectrumVector(buffer, m);
  return Scale;
}

#else

bool VectorPathAvailable() { return false; }
int RealFftVector(int16_t* buffer, int n) { return RealFftScalar(buffer, n); }

#endif

}  // namespace velka::fft_detail
