// The vector path of the fixed-point FFT, written once for any lane width.
//
// It runs the same butterflies in the same order as the scalar path, W at a
// time (W consecutive butterflies of that order). Every guarded operation
// marks its lane on overflow. The first lane that overflowed (or whose
// twiddle the vector formula does not cover) goes to the scalar kernel,
// which halves and restarts exactly as the scalar path does; the lanes
// before it keep their vector results, the lanes after it are computed again
// from memory as it now is. So the output is the scalar path's bit for bit.
//
// Everything here has internal linkage: each translation unit that includes
// this header (one per instruction set) gets its own copy, compiled for its
// own instruction set, and nothing is shared between them.
#pragma once
#include <cstdint>

#include "analysis/fixed_fft.h"
#include "analysis/fixed_fft_core.h"

namespace velka::fft_detail {
namespace {

inline int32_t PackPair(int lowWord, int highWord) {
  return static_cast<int32_t>(static_cast<uint16_t>(lowWord) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(highWord)) << 16));
}

// Constants of a general twiddle product for W lanes. With (u, v) in
// interleaved pairs, madd against k1, k2, k3 gives the three exact products
// (u - v)(c - t), u t, v c (or (u + v)(c - t), u c, v t for a companion
// group, whose sign lanes are all ones). "lo" and "hi" follow the lanes that
// the unpack instructions put in the low and high halves of the pairs.
template <class L>
struct LaneTwiddle {
  typename L::V k1lo, k1hi, k2lo, k2hi, k3lo, k3hi, signLo, signHi;
};

template <class L>
void BuildLaneTwiddle(const Twiddle* w, LaneTwiddle<L>& out) {
  alignas(32) int32_t k[4][2][L::W / 2];
  for (int l = 0; l < L::W; ++l) {
    // Lanes 0-3 of each group of eight go to "lo", 4-7 to "hi".
    const int half = (l % 8) / 4, slot = (l / 8) * 4 + l % 4;
    const int c = w[l].c, t = w[l].t;
    const bool companion = w[l].kind == kCompanion;
    k[0][half][slot] = companion ? PackPair(c - t, c - t) : PackPair(c - t, t - c);
    k[1][half][slot] = companion ? PackPair(c, 0) : PackPair(t, 0);
    k[2][half][slot] = companion ? PackPair(0, t) : PackPair(0, c);
    k[3][half][slot] = companion ? -1 : 0;
  }
  out = {L::Load32(k[0][0]), L::Load32(k[0][1]), L::Load32(k[1][0]), L::Load32(k[1][1]),
         L::Load32(k[2][0]), L::Load32(k[2][1]), L::Load32(k[3][0]), L::Load32(k[3][1])};
}

template <class L>
void BroadcastTwiddle(const Twiddle& w, LaneTwiddle<L>& out) {
  Twiddle all[L::W];
  for (Twiddle& x : all) x = w;
  BuildLaneTwiddle<L>(all, out);
}

// W 16-bit lanes at lo (lanes 0-7) and hi (lanes 8-15 when W is 16).
struct Operand {
  int16_t* lo;
  int16_t* hi;
  int16_t* Lane(int l) const { return l < 8 ? lo + l : hi + (l - 8); }
};

template <class L>
struct Kernels {
  using V = typename L::V;
  static constexpr int W = L::W;
  static constexpr unsigned kAllLanes = (1u << W) - 1;

  static V AddG(V a, V b, V& ovf) {
    const V w = L::Add16(a, b);
    ovf = L::Or(ovf, L::Xor(w, L::AddSat16(a, b)));
    return w;
  }
  static V SubG(V a, V b, V& ovf) {
    const V w = L::Sub16(a, b);
    ovf = L::Or(ovf, L::Xor(w, L::SubSat16(a, b)));
    return w;
  }
  // Exact 32-bit lanes to 16 bits; a lane is in range when x + 0x8000 has
  // nothing above bit 15.
  static V NarrowG(V lo, V hi, V& ovf) {
    const V bias = L::Set32(0x8000);
    const V outLo = L::template Srli32<16>(L::Add32(lo, bias));
    const V outHi = L::template Srli32<16>(L::Add32(hi, bias));
    ovf = L::Or(ovf, L::Packs32(outLo, outHi));
    return L::Packs32(lo, hi);
  }
  static V Round15(V p) { return L::template Srai32<15>(L::Add32(p, L::Set32(0x4000))); }
  static V Round16(V p) { return L::template Srai32<16>(L::Add32(p, L::Set32(0x8000))); }
  static V Signed(V x, V sign) { return L::Sub32(L::Xor(x, sign), sign); }

  // W b for a general twiddle: wr = q1 + s q2 + q3, wi = s q3 - q2, with
  // s = 1 (kGeneral), -1 (kCompanion) or per lane (kMixed).
  template <TwiddleKind kind>
  static void GeneralProduct(V u, V v, const LaneTwiddle<L>& w, V& wr, V& wi, V& ovf) {
    const V lo = L::UnpackLo16(u, v), hi = L::UnpackHi16(u, v);
    const V q1lo = Round15(L::Madd(lo, w.k1lo)), q1hi = Round15(L::Madd(hi, w.k1hi));
    const V q2lo = Round15(L::Madd(lo, w.k2lo)), q2hi = Round15(L::Madd(hi, w.k2hi));
    const V q3lo = Round15(L::Madd(lo, w.k3lo)), q3hi = Round15(L::Madd(hi, w.k3hi));
    V rlo, rhi, ilo, ihi;
    if constexpr (kind == kGeneral) {
      rlo = L::Add32(L::Add32(q1lo, q2lo), q3lo);
      rhi = L::Add32(L::Add32(q1hi, q2hi), q3hi);
      ilo = L::Sub32(q3lo, q2lo);
      ihi = L::Sub32(q3hi, q2hi);
    } else if constexpr (kind == kCompanion) {
      rlo = L::Add32(L::Sub32(q1lo, q2lo), q3lo);
      rhi = L::Add32(L::Sub32(q1hi, q2hi), q3hi);
      ilo = L::Sub32(L::Sub32(L::Zero(), q3lo), q2lo);
      ihi = L::Sub32(L::Sub32(L::Zero(), q3hi), q2hi);
    } else {
      rlo = L::Add32(L::Add32(q1lo, Signed(q2lo, w.signLo)), q3lo);
      rhi = L::Add32(L::Add32(q1hi, Signed(q2hi, w.signHi)), q3hi);
      ilo = L::Sub32(Signed(q3lo, w.signLo), q2lo);
      ihi = L::Sub32(Signed(q3hi, w.signHi), q2hi);
    }
    wr = NarrowG(rlo, rhi, ovf);
    wi = NarrowG(ilo, ihi, ovf);
  }

  // v + <v * -19195>16, the 1/sqrt(2) scaling.
  static V ScaleInvSqrt2(V v) {
    const V k = L::Set16(static_cast<int16_t>(0xB505));
    const V bit15 = L::template Srli16<15>(L::MulLo16(v, k));
    return L::Add16(v, L::Add16(L::MulHi16(v, k), bit15));
  }

  // Lanes [from, to) of `fresh` replace those of `old`.
  static V TakeLanes(V old, V fresh, int from, int to) {
    const V idx = L::LaneIndex();
    const V take = L::AndNot(L::Lt16(idx, L::Set16(static_cast<int16_t>(from))),
                             L::Lt16(idx, L::Set16(static_cast<int16_t>(to))));
    return L::Or(L::And(take, fresh), L::AndNot(take, old));
  }

  // W butterflies (a[l], b[l]) in lane order; `scalar` holds the twiddle of
  // every lane (or one for all when `same`), `scalarLanes` one bit per lane
  // whose twiddle the vector formula `kind` does not cover.
  static void Butterflies(Operand ar, Operand ai, Operand br, Operand bi, TwiddleKind kind,
                          const LaneTwiddle<L>& lanes, const Twiddle* scalar, bool same,
                          unsigned scalarLanes) {
    int done = 0;
    // Leading lanes for the scalar kernel need no vector work first.
    while (done < W && ((scalarLanes >> done) & 1u)) {
      Butterfly(ar.Lane(done), ai.Lane(done), br.Lane(done), bi.Lane(done), scalar[same ? 0 : done]);
      ++done;
    }
    if (done == W) return;
    for (;;) {
      const V xr0 = L::Load2(ar.lo, ar.hi), xi0 = L::Load2(ai.lo, ai.hi);
      const V u = L::Load2(br.lo, br.hi), v = L::Load2(bi.lo, bi.hi);
      V ovf = L::Zero();
      V wr, wi;
      switch (kind) {
        case kOne: wr = u; wi = v; break;
        case kMinusI: wr = v; wi = u; break;  // the signs are taken below
        case kQuarter:
        case kThreeQuarter: {
          const V su = ScaleInvSqrt2(u), sv = ScaleInvSqrt2(v);
          const V sum = AddG(su, sv, ovf), diff = SubG(sv, su, ovf);
          if (kind == kQuarter) {
            wr = sum; wi = diff;
          } else {
            wr = diff; wi = SubG(L::Zero(), sum, ovf);
          }
          break;
        }
        case kGeneral: GeneralProduct<kGeneral>(u, v, lanes, wr, wi, ovf); break;
        case kCompanion: GeneralProduct<kCompanion>(u, v, lanes, wr, wi, ovf); break;
        default: GeneralProduct<kMixed>(u, v, lanes, wr, wi, ovf); break;
      }
      V xr, xi, yr, yi;
      if (kind == kMinusI) {
        // W b = (v, -u): (Re a + Im b, Im a - Re b) and (Re a - Im b, Im a + Re b).
        xr = AddG(xr0, wr, ovf); xi = SubG(xi0, wi, ovf);
        yr = SubG(xr0, wr, ovf); yi = AddG(xi0, wi, ovf);
      } else {
        xr = AddG(xr0, wr, ovf); xi = AddG(xi0, wi, ovf);
        yr = SubG(xr0, wr, ovf); yi = SubG(xi0, wi, ovf);
      }
      const unsigned pending = (L::OverflowLanes(ovf) | scalarLanes) & (kAllLanes << done) & kAllLanes;
      if (done == 0 && pending == 0) {
        L::Store2(ar.lo, ar.hi, xr); L::Store2(ai.lo, ai.hi, xi);
        L::Store2(br.lo, br.hi, yr); L::Store2(bi.lo, bi.hi, yi);
        return;
      }
      const int stop = pending ? __builtin_ctz(pending) : W;
      L::Store2(ar.lo, ar.hi, TakeLanes(xr0, xr, done, stop));
      L::Store2(ai.lo, ai.hi, TakeLanes(xi0, xi, done, stop));
      L::Store2(br.lo, br.hi, TakeLanes(u, yr, done, stop));
      L::Store2(bi.lo, bi.hi, TakeLanes(v, yi, done, stop));
      if (stop == W) return;
      Butterfly(ar.Lane(stop), ai.Lane(stop), br.Lane(stop), bi.Lane(stop), scalar[same ? 0 : stop]);
      done = stop + 1;
      if (done == W) return;
    }
  }

  // Real split for bins k0 .. k0 + W - 1 (and their mirrors M - k).
  static void SplitUnit(int m, int k0, const int16_t* k1, const int16_t* k2, const int16_t* k3) {
    const int mirror = m - k0 - (W - 1);
    int done = 0;
    for (;;) {
      const V ar = L::Load(Re + k0), ai = L::Load(Im + k0);
      const V br = L::Reverse(L::Load(Re + mirror)), bi = L::Reverse(L::Load(Im + mirror));
      V ovf = L::Zero();
      const V sumR = AddG(ar, br, ovf), difI = SubG(ai, bi, ovf);
      const V dr = SubG(ar, br, ovf), su = AddG(ai, bi, ovf);
      const V one = L::Set16(1);
      const V hr = L::Add16(L::template Srai16<1>(sumR), L::And(sumR, one));
      const V hi = L::Add16(L::template Srai16<1>(difI), L::And(difI, one));
      const V lo = L::UnpackLo16(dr, su), hi2 = L::UnpackHi16(dr, su);
      const int16_t* at1 = k1 + 2 * k0;
      const int16_t* at2 = k2 + 2 * k0;
      const int16_t* at3 = k3 + 2 * k0;
      const V p1lo = Round16(L::Madd(lo, L::PairsLo(at1))), p1hi = Round16(L::Madd(hi2, L::PairsHi(at1)));
      const V p2lo = Round16(L::Madd(lo, L::PairsLo(at2))), p2hi = Round16(L::Madd(hi2, L::PairsHi(at2)));
      const V p3lo = Round16(L::Madd(lo, L::PairsLo(at3))), p3hi = Round16(L::Madd(hi2, L::PairsHi(at3)));
      const V e = NarrowG(L::Add32(L::Add32(p1lo, p2lo), p3lo), L::Add32(L::Add32(p1hi, p2hi), p3hi), ovf);
      const V d = NarrowG(L::Sub32(p3lo, p2lo), L::Sub32(p3hi, p2hi), ovf);
      const V kr = AddG(hr, d, ovf), ki = SubG(hi, e, ovf), mr = SubG(hr, d, ovf);
      const V mi = SubG(L::Zero(), AddG(hi, e, ovf), ovf);
      const unsigned pending = L::OverflowLanes(ovf) & (kAllLanes << done) & kAllLanes;
      const int stop = pending ? __builtin_ctz(pending) : W;
      if (done == 0 && stop == W) {
        L::Store(Re + k0, kr); L::Store(Im + k0, ki);
        L::Store(Re + mirror, L::Reverse(mr)); L::Store(Im + mirror, L::Reverse(mi));
        return;
      }
      L::Store(Re + k0, TakeLanes(ar, kr, done, stop));
      L::Store(Im + k0, TakeLanes(ai, ki, done, stop));
      L::Store(Re + mirror, L::Reverse(TakeLanes(br, mr, done, stop)));
      L::Store(Im + mirror, L::Reverse(TakeLanes(bi, mi, done, stop)));
      if (stop == W) return;
      const int j = (k0 + stop) * 1024 / m;
      SplitBin(k0 + stop, Cos[j], Cos[512 - j]);
      done = stop + 1;
      if (done == W) return;
    }
  }
};

// Tables that depend only on the length, rebuilt when it changes, and the
// transform itself. Narrow is an eight-lane set used where the work comes in
// runs of eight (the stage of span 8).
template <class L, class Narrow>
struct VectorFft {
  using K = Kernels<L>;
  static constexpr int W = L::W;
  static constexpr int kStepsPerUnit = W / 8;
  static constexpr int kUnits = 12 / kStepsPerUnit;
  static constexpr int kMaxChunks = kMaxPoints / 64;

  struct Unit {
    LaneTwiddle<L> lanes;
    Twiddle scalar[W];
    unsigned scalarLanes;
    TwiddleKind kind;  // kGeneral, kCompanion or kMixed over the vector lanes
  };
  static inline Unit Units[kMaxChunks][kUnits];
  static inline int16_t ChunkBlocks[kMaxChunks][8];
  alignas(32) static inline int16_t SplitK1[2 * kMaxPoints + 32];
  alignas(32) static inline int16_t SplitK2[2 * kMaxPoints + 32];
  alignas(32) static inline int16_t SplitK3[2 * kMaxPoints + 32];
  // Stage twiddles of group g in a stage of G groups at G - 1 + g, in both
  // lane widths (the stage of span 8 runs eight lanes at a time).
  static inline Twiddle StageScalar[kMaxPoints / 8];
  static inline LaneTwiddle<L> StageWide[kMaxPoints / 8];
  static inline LaneTwiddle<Narrow> StageNarrow[kMaxPoints / 8];
  static inline int TablesFor = 0;

  template <class S>
  static const LaneTwiddle<S>& StageLanes(int index) {
    if constexpr (S::W == W) {
      return StageWide[index];
    } else {
      return StageNarrow[index];
    }
  }

  static void PrepareTables(int m) {
    if (TablesFor == m) return;
    TablesFor = m;
    const int blocks = m / 8;
    for (int chunk = 0; chunk < blocks / 8; ++chunk) {
      for (int l = 0; l < 8; ++l) ChunkBlocks[chunk][l] = static_cast<int16_t>(ChunkBlock(chunk, l, blocks));
      for (int u = 0; u < kUnits; ++u) {
        Unit& unit = Units[chunk][u];
        unit.scalarLanes = 0;
        bool general = false, companion = false;
        for (int l = 0; l < W; ++l) {
          const ChunkStep& cs = kChunkSteps[u * kStepsPerUnit + l / 8];
          const int b = ChunkBlock(chunk, l % 8, blocks);
          const Twiddle w = GroupTwiddle(blocks << cs.shift, (b << cs.shift) + cs.sub);
          unit.scalar[l] = w;
          general |= w.kind == kGeneral;
          companion |= w.kind == kCompanion;
          if (w.kind != kGeneral && w.kind != kCompanion) unit.scalarLanes |= 1u << l;
        }
        unit.kind = general && companion ? kMixed : (companion ? kCompanion : kGeneral);
        BuildLaneTwiddle<L>(unit.scalar, unit.lanes);
      }
    }
    for (int groups = 1; groups <= m / 16; groups *= 2) {
      for (int g = 0; g < groups; ++g) {
        const Twiddle w = GroupTwiddle(groups, g);
        StageScalar[groups - 1 + g] = w;
        BroadcastTwiddle<L>(w, StageWide[groups - 1 + g]);
        BroadcastTwiddle<Narrow>(w, StageNarrow[groups - 1 + g]);
      }
    }
    for (int k = 1; k < m / 2; ++k) {
      const int j = k * 1024 / m;
      const int c = Cos[j], t = Cos[512 - j];
      SplitK1[2 * k] = static_cast<int16_t>(c - t);
      SplitK1[2 * k + 1] = static_cast<int16_t>(t - c);
      SplitK2[2 * k] = static_cast<int16_t>(t);
      SplitK2[2 * k + 1] = 0;
      SplitK3[2 * k] = 0;
      SplitK3[2 * k + 1] = static_cast<int16_t>(c);
    }
  }

  template <class S>
  static void Stage(int m, int h) {
    const int groups = m / (2 * h);
    for (int g = 0; g < groups; ++g) {
      const Twiddle& w = StageScalar[groups - 1 + g];
      const LaneTwiddle<S>& lanes = StageLanes<S>(groups - 1 + g);
      const int base = g * 2 * h;
      for (int k = base; k < base + h; k += S::W) {
        auto op = [](int16_t* p) { return Operand{p, p + 8}; };
        Kernels<S>::Butterflies(op(Re + k), op(Im + k), op(Re + k + h), op(Im + k + h), w.kind, lanes, &w,
                                true, 0);
      }
    }
  }

  static void LastStages(int m) {
    const int blocks = m / 8;
    static constexpr int kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    OpenSecondStore();
    for (int chunk = 0; chunk < blocks / 8; ++chunk) {
      Narrow::ChunkIn(ChunkBlocks[chunk]);
      ChunkActive = true;
      for (int u = 0; u < kUnits; ++u) {
        const Unit& unit = Units[chunk][u];
        const ChunkStep& s0 = kChunkSteps[u * kStepsPerUnit];
        const ChunkStep& s1 = kChunkSteps[u * kStepsPerUnit + kStepsPerUnit - 1];
        const Operand ar{ChunkRe + 8 * s0.pa, ChunkRe + 8 * s1.pa}, ai{ChunkIm + 8 * s0.pa, ChunkIm + 8 * s1.pa};
        const Operand br{ChunkRe + 8 * s0.pb, ChunkRe + 8 * s1.pb}, bi{ChunkIm + 8 * s0.pb, ChunkIm + 8 * s1.pb};
        K::Butterflies(ar, ai, br, bi, unit.kind, unit.lanes, unit.scalar, false, unit.scalarLanes);
      }
      ChunkActive = false;
      // Point p of the chunk's blocks goes to rev3(p) * blocks + 8 * chunk +
      // lane: the bit reversal comes for free.
      for (int p = 0; p < 8; ++p) {
        const int at = kRev3[p] * blocks + 8 * chunk;
        Narrow::Store(OutRe + at, Narrow::Load(ChunkRe + 8 * p));
        Narrow::Store(OutIm + at, Narrow::Load(ChunkIm + 8 * p));
      }
    }
    SwitchToSecondStore();
  }

  static void SplitBins(int m) {
    const int q = m / 2;
    int k0 = 1;
    for (; k0 + W - 1 <= q - 1; k0 += W) K::SplitUnit(m, k0, SplitK1, SplitK2, SplitK3);
    for (; k0 + 7 <= q - 1; k0 += 8) Kernels<Narrow>::SplitUnit(m, k0, SplitK1, SplitK2, SplitK3);
    for (; k0 < q; ++k0) {
      const int j = k0 * 1024 / m;
      SplitBin(k0, Cos[j], Cos[512 - j]);
    }
  }

  static int Run(int16_t* buffer, int n) {
    if (LengthLog2(n) < 0) return kFftBadLength;
    const int m = n / 2;
    if (m < 64) return RealFftScalar(buffer, n);  // too short to fill the lanes
    PrepareTables(m);
    HalveRun = L::HalveWords;  // the scalar kernels halve with this path's vectors
    Narrow::LoadFrame(buffer, m);
    for (int h = m / 2; h >= 8; h >>= 1) {
      if (h >= W)
        Stage<L>(m, h);
      else
        Stage<Narrow>(m, h);
    }
    LastStages(m);  // ends bit-reversed in the second store
    SplitEnds();
    SplitBins(m);
    Narrow::StoreSpectrum(buffer, m);
    HalveRun = nullptr;
    return Scale;
  }
};

}  // namespace
}  // namespace velka::fft_detail
