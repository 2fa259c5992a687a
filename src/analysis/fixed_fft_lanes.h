// The vector path of the fixed-point FFT, written once for any lane width.
//
// It runs the same butterflies in the same order as the scalar path, W at a
// time (W consecutive butterflies of that order). Every guarded operation
// marks its lane on overflow. The lanes before the first lane that
// overflowed keep their results; then the whole working set is halved and
// the lanes from that one on are computed again from memory as it now is,
// exactly as the scalar path restarts that butterfly and goes on. So the
// output is the scalar path's bit for bit, and no lane leaves the vectors.
// Where the halvings are deferred (the last three stages with 32 lanes),
// only the registers are halved at once and each word in memory is brought
// up by the halvings it missed before it is read again.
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
//
// Lane sets with a rounding multiply (L::kRoundingMultiply) take the two
// products that fit 16 bits, u t and v c (u c and v t), as <P>15 in 16-bit
// lanes from m2, m3, with sign16 all ones in companion lanes; only
// (u - v)(c - t) needs the 32-bit pairs.
template <class L>
struct LaneTwiddle {
  typename L::V k1lo, k1hi, k2lo, k2hi, k3lo, k3hi, signLo, signHi;
  typename L::V m2, m3, sign16;
};

template <class L>
void BuildLaneTwiddle(const Twiddle* w, LaneTwiddle<L>& out) {
  alignas(64) int32_t k[4][2][L::W / 2];
  alignas(64) int16_t m[3][L::W];
  for (int l = 0; l < L::W; ++l) {
    // Lanes 0-3 of each group of eight go to "lo", 4-7 to "hi".
    const int half = (l % 8) / 4, slot = (l / 8) * 4 + l % 4;
    const int c = w[l].c, t = w[l].t;
    const bool companion = w[l].kind == kCompanion;
    k[0][half][slot] = companion ? PackPair(c - t, c - t) : PackPair(c - t, t - c);
    k[1][half][slot] = companion ? PackPair(c, 0) : PackPair(t, 0);
    k[2][half][slot] = companion ? PackPair(0, t) : PackPair(0, c);
    k[3][half][slot] = companion ? -1 : 0;
    m[0][l] = static_cast<int16_t>(companion ? c : t);
    m[1][l] = static_cast<int16_t>(companion ? t : c);
    m[2][l] = static_cast<int16_t>(companion ? -1 : 0);
  }
  out = {L::Load32(k[0][0]), L::Load32(k[0][1]), L::Load32(k[1][0]), L::Load32(k[1][1]),
         L::Load32(k[2][0]), L::Load32(k[2][1]), L::Load32(k[3][0]), L::Load32(k[3][1]),
         L::Load(m[0]),      L::Load(m[1]),      L::Load(m[2])};
}

template <class L>
void BroadcastTwiddle(const Twiddle& w, LaneTwiddle<L>& out) {
  Twiddle all[L::W];
  for (Twiddle& x : all) x = w;
  BuildLaneTwiddle<L>(all, out);
}

// W 16-bit lanes in pieces of eight: lanes 8i..8i+7 at p[i]. Contiguous
// when every piece follows the one before (one load instead of several).
struct Operand {
  int16_t* p[4];
  bool contiguous;
};
inline Operand Contiguous(int16_t* at) { return {{at, at + 8, at + 16, at + 24}, true}; }
inline Operand Pieces(int16_t* p0, int16_t* p1, int16_t* p2, int16_t* p3) {
  return {{p0, p1, p2, p3}, p1 == p0 + 8 && p2 == p1 + 8 && p3 == p2 + 8};
}

// Per-lane masks (all ones) of the lanes whose twiddle is one of the four
// trivial ones, for a set of lanes that mixes them with general twiddles.
template <class L>
struct TrivialLanes {
  typename L::V one, minusI, quarter, threeQuarter;
  bool hasOne, hasMinusI, hasQuarter, hasThreeQuarter;
  bool hasGeneral;  // some lane has a general (or companion) twiddle
  bool Any() const { return hasOne || hasMinusI || hasQuarter || hasThreeQuarter; }
};

template <class L>
void BuildTrivialLanes(const Twiddle* w, TrivialLanes<L>& out) {
  alignas(64) int16_t m[4][L::W];
  bool has[4] = {false, false, false, false}, general = false;
  for (int l = 0; l < L::W; ++l) {
    for (int k = 0; k < 4; ++k) {
      const bool on = w[l].kind == static_cast<TwiddleKind>(kOne + k);
      m[k][l] = on ? -1 : 0;
      has[k] |= on;
    }
    general |= w[l].kind == kGeneral || w[l].kind == kCompanion;
  }
  out = {L::Load(m[0]), L::Load(m[1]), L::Load(m[2]), L::Load(m[3]), has[0], has[1], has[2], has[3], general};
}

template <class L>
struct Kernels {
  using V = typename L::V;
  static constexpr int W = L::W;
  static constexpr unsigned kAllLanes = W == 32 ? 0xFFFFFFFFu : (1u << W) - 1;

  static V AddG(V a, V b, V& ovf) {
    const V w = L::Add16(a, b);
    ovf = L::OrXor(ovf, w, L::AddSat16(a, b));
    return w;
  }
  static V SubG(V a, V b, V& ovf) {
    const V w = L::Sub16(a, b);
    ovf = L::OrXor(ovf, w, L::SubSat16(a, b));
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
  [[gnu::always_inline]] static inline void GeneralProduct(V u, V v, const LaneTwiddle<L>& w, V& wr, V& wi, V& ovf) {
    if constexpr (L::kRoundingMultiply) {
      GeneralProductRounding<kind>(u, v, w, wr, wi, ovf);
      return;
    }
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

  // The same with q2 and q3 as <P>15 in 16-bit lanes: |u t| and |v c| stay
  // below 32768 * 32767, so each rounded product is exact there. wi = s q3 -
  // q2 is a guarded 16-bit difference; wr = q1 + (s q2 + q3) is summed in
  // the 32-bit pairs of q1 (one multiply-add of (s q2, q3) against (1, 1)).
  template <TwiddleKind kind>
  [[gnu::always_inline]] static inline void GeneralProductRounding(V u, V v, const LaneTwiddle<L>& w, V& wr, V& wi,
                                                                    V& ovf) {
    const V lo = L::UnpackLo16(u, v), hi = L::UnpackHi16(u, v);
    const V q1lo = Round15(L::Madd(lo, w.k1lo)), q1hi = Round15(L::Madd(hi, w.k1hi));
    const V q2 = L::MulRound15(u, w.m2), q3 = L::MulRound15(v, w.m3);
    V sq2, sq3;  // s q2 and s q3, exact: |q2|, |q3| <= 32767
    if constexpr (kind == kGeneral) {
      sq2 = q2;
      sq3 = q3;
    } else if constexpr (kind == kCompanion) {
      sq2 = L::Sub16(L::Zero(), q2);
      sq3 = L::Sub16(L::Zero(), q3);
    } else {
      sq2 = L::Sub16(L::Xor(q2, w.sign16), w.sign16);
      sq3 = L::Sub16(L::Xor(q3, w.sign16), w.sign16);
    }
    wi = SubG(sq3, q2, ovf);
    const V ones = L::Set16(1);
    const V rlo = L::Add32(q1lo, L::Madd(L::UnpackLo16(sq2, q3), ones));
    const V rhi = L::Add32(q1hi, L::Madd(L::UnpackHi16(sq2, q3), ones));
    wr = NarrowG(rlo, rhi, ovf);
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
  static V Select(V mask, V yes, V no) { return L::Or(L::And(mask, yes), L::AndNot(mask, no)); }

  struct Out {
    V xr, xi, yr, yi, ovf;
  };

  // One butterfly per lane, (a, b) -> (a + W b, a - W b), all lanes with the
  // twiddles of `kind`; every guarded operation marks its lane in ovf.
  template <TwiddleKind kind>
  [[gnu::always_inline]] static inline Out Compute(V ar, V ai, V u, V v, const LaneTwiddle<L>& lanes) {
    Out o;
    o.ovf = L::Zero();
    if constexpr (kind == kMinusI) {
      // W b = (v, -u): (Re a + Im b, Im a - Re b) and (Re a - Im b, Im a + Re b).
      o.xr = AddG(ar, v, o.ovf); o.xi = SubG(ai, u, o.ovf);
      o.yr = SubG(ar, v, o.ovf); o.yi = AddG(ai, u, o.ovf);
      return o;
    }
    V wr, wi;
    if constexpr (kind == kOne) {
      wr = u; wi = v;
    } else if constexpr (kind == kQuarter || kind == kThreeQuarter) {
      const V su = ScaleInvSqrt2(u), sv = ScaleInvSqrt2(v);
      const V sum = AddG(su, sv, o.ovf), diff = SubG(sv, su, o.ovf);
      if constexpr (kind == kQuarter) {
        wr = sum; wi = diff;
      } else {
        wr = diff; wi = SubG(L::Zero(), sum, o.ovf);
      }
    } else {
      GeneralProduct<kind>(u, v, lanes, wr, wi, o.ovf);
    }
    o.xr = AddG(ar, wr, o.ovf); o.xi = AddG(ai, wi, o.ovf);
    o.yr = SubG(ar, wr, o.ovf); o.yi = SubG(ai, wi, o.ovf);
    return o;
  }

  // The butterflies of a set of lanes that mixes trivial twiddles with
  // general ones. The general product and (when present) the 1/sqrt(2)
  // forms are computed once for all lanes; each lane takes its own
  // twiddle's W b and overflow marks, and one final sum and difference
  // serve every lane. For -i the lane takes W b as (v, u) and swaps the
  // imaginary sum and difference: (Im a - Re b, Im a + Re b), guarded as such.
  template <TwiddleKind kind>
  [[gnu::always_inline]] static inline Out ComputeWithTrivial(V ar, V ai, V u, V v, const LaneTwiddle<L>& lanes, const TrivialLanes<L>& t) {
    V wr = L::Zero(), wi = L::Zero();
    Out o;
    o.ovf = L::Zero();
    if (t.hasGeneral) {  // a set of trivial twiddles alone (the first groups of a short stage) skips it
      V generalOvf = L::Zero();
      GeneralProduct<kind>(u, v, lanes, wr, wi, generalOvf);
      const V trivialLanes = L::Or(L::Or(t.one, t.minusI), L::Or(t.quarter, t.threeQuarter));
      o.ovf = L::AndNot(trivialLanes, generalOvf);
    }
    if (t.hasOne) {
      wr = Select(t.one, u, wr);
      wi = Select(t.one, v, wi);
    }
    if (t.hasMinusI) {
      wr = Select(t.minusI, v, wr);
      wi = Select(t.minusI, u, wi);
    }
    if (t.hasQuarter || t.hasThreeQuarter) {
      V scaledOvf = L::Zero();
      const V su = ScaleInvSqrt2(u), sv = ScaleInvSqrt2(v);
      const V sum = AddG(su, sv, scaledOvf), diff = SubG(sv, su, scaledOvf);
      if (t.hasQuarter) {
        wr = Select(t.quarter, sum, wr);
        wi = Select(t.quarter, diff, wi);
        o.ovf = L::Or(o.ovf, L::And(t.quarter, scaledOvf));
      }
      if (t.hasThreeQuarter) {
        const V negSum = SubG(L::Zero(), sum, scaledOvf);
        wr = Select(t.threeQuarter, diff, wr);
        wi = Select(t.threeQuarter, negSum, wi);
        o.ovf = L::Or(o.ovf, L::And(t.threeQuarter, scaledOvf));
      }
    }
    o.xr = AddG(ar, wr, o.ovf);
    o.yr = SubG(ar, wr, o.ovf);
    const V plus = AddG(ai, wi, o.ovf), minus = SubG(ai, wi, o.ovf);
    if (t.hasMinusI) {
      o.xi = Select(t.minusI, minus, plus);
      o.yi = Select(t.minusI, plus, minus);
    } else {
      o.xi = plus;
      o.yi = minus;
    }
    return o;
  }

  // W butterflies held in registers (a in ar/ai, b in br/bi, lanes in the
  // transform's order), with `kind`'s formula and, for the lanes `trivial`
  // marks, the trivial twiddles' own. On overflow the lanes before the first
  // overflowing one keep their results, the registers and the working set
  // in memory are halved, and the rest are computed again: the scalar
  // path's restart of that butterfly, then on to the next.
  // Always inlined, as are the formulas it calls: called out of line, the
  // registers and the results go through memory on every call.
  template <TwiddleKind kind, bool withTrivial>
  [[gnu::always_inline]] static inline void InRegistersOf(V& ar, V& ai, V& br, V& bi, const LaneTwiddle<L>& lanes, const TrivialLanes<L>* trivial) {
    int done = 0;
    for (;;) {
      Out o;
      if constexpr (withTrivial)
        o = ComputeWithTrivial<kind>(ar, ai, br, bi, lanes, *trivial);
      else
        o = Compute<kind>(ar, ai, br, bi, lanes);
      const unsigned pending = L::OverflowLanes(o.ovf) & (kAllLanes << done);
      if (done == 0 && pending == 0) {
        ar = o.xr; ai = o.xi; br = o.yr; bi = o.yi;
        return;
      }
      const int stop = pending ? __builtin_ctz(pending) : W;
      ar = TakeLanes(ar, o.xr, done, stop);
      ai = TakeLanes(ai, o.xi, done, stop);
      br = TakeLanes(br, o.yr, done, stop);
      bi = TakeLanes(bi, o.yi, done, stop);
      if (stop == W) return;
      ar = HalfUp(ar); ai = HalfUp(ai); br = HalfUp(br); bi = HalfUp(bi);
      if (DeferHalving)
        ++Scale;  // the caller halves the words in memory when it reads them or at its end
      else
        Halve();
      done = stop;
    }
  }
  static V HalfUp(V v) { return L::Add16(L::template Srai16<1>(v), L::And(v, L::Set16(1))); }
  // k halvings in a row: (v + 1) >> 1 taken k times is v / 2^k rounded up,
  // that is v >> k plus one when any of the k bits shifted out is set.
  static V HalveTimes(V v, int k) {
    for (; k > 15; k -= 15) v = HalveTimes(v, 15);
    const V low = L::And(v, L::Set16(static_cast<int16_t>((1 << k) - 1)));
    return L::Sub16(L::SraBy16(v, k), L::Lt16(L::Zero(), low));
  }
  // While set, an overflow inside InRegistersOf halves only its registers
  // and counts the halving; the words in memory are left to the caller
  // (VectorFft's last stages in registers), which halves each of them by
  // the halvings it missed before it is read again.
  static inline bool DeferHalving = false;

  // Calls f.operator()<kind, withTrivial>() for the formula of a set of
  // lanes. The lanes of the four trivial twiddles, when a set has any, cost
  // the blending of their forms; a set without them pays nothing.
  template <class F>
  static void WithKind(TwiddleKind kind, bool trivial, F&& f) {
    if (trivial) {
      switch (kind) {
        case kGeneral: f.template operator()<kGeneral, true>(); break;
        case kCompanion: f.template operator()<kCompanion, true>(); break;
        default: f.template operator()<kMixed, true>(); break;
      }
      return;
    }
    switch (kind) {
      case kOne: f.template operator()<kOne, false>(); break;
      case kMinusI: f.template operator()<kMinusI, false>(); break;
      case kQuarter: f.template operator()<kQuarter, false>(); break;
      case kThreeQuarter: f.template operator()<kThreeQuarter, false>(); break;
      case kGeneral: f.template operator()<kGeneral, false>(); break;
      case kCompanion: f.template operator()<kCompanion, false>(); break;
      default: f.template operator()<kMixed, false>(); break;
    }
  }

  static void InRegisters(V& ar, V& ai, V& br, V& bi, TwiddleKind kind, const LaneTwiddle<L>& lanes,
                          const TrivialLanes<L>* trivial) {
    WithKind(kind, trivial != nullptr,
             [&]<TwiddleKind k, bool t>() { InRegistersOf<k, t>(ar, ai, br, bi, lanes, trivial); });
  }

  // W butterflies (a[l], b[l]) in memory, lane l the l-th in the
  // transform's order. `kind` is the formula of the lanes (kGeneral,
  // kCompanion or kMixed when `trivial` marks lanes of the four trivial
  // twiddles, which get their own formulas).
  static void Butterflies(const Operand& ar, const Operand& ai, const Operand& br, const Operand& bi,
                          TwiddleKind kind, const LaneTwiddle<L>& lanes, const TrivialLanes<L>* trivial) {
    WithKind(kind, trivial != nullptr, [&]<TwiddleKind k, bool t>() {
      V xr = L::LoadOp(ar), xi = L::LoadOp(ai), yr = L::LoadOp(br), yi = L::LoadOp(bi);
      // The halving inside also halves these words in memory; they are
      // overwritten with the registers below.
      InRegistersOf<k, t>(xr, xi, yr, yi, lanes, trivial);
      L::StoreOp(ar, xr); L::StoreOp(ai, xi);
      L::StoreOp(br, yr); L::StoreOp(bi, yi);
    });
  }

  // Real split for bins k0 .. k0 + W - 1 (and their mirrors M - k); the
  // first `done` lanes are finished already and stay as they are. k1 holds
  // the pairs (c - t, t - c) of each bin, ts and cs its t and c. With dr and
  // su in 16 bits, <dr t>16 and <su c>16 stay within 16383 and
  // <(dr - su)(c - t)>16 within 32767, so p1, p2, p3, p2 + p3 and d are
  // exact in 16-bit lanes and e is their guarded sum; only (dr - su)(c - t)
  // is multiplied in 32-bit pairs.
  static void SplitUnit(int m, int k0, const int16_t* k1, const int16_t* ts, const int16_t* cs, int done) {
    const int mirror = m - k0 - (W - 1);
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
      const V p1 = L::Packs32(Round16(L::Madd(lo, L::PairsLo(at1))), Round16(L::Madd(hi2, L::PairsHi(at1))));
      const V t = L::Load(ts + k0), c = L::Load(cs + k0);
      const V p2 = MulRound16(dr, t), p3 = MulRound16(su, c);
      const V e = AddG(p1, L::Add16(p2, p3), ovf);
      const V d = SubG(p3, p2, ovf);
      const V kr = AddG(hr, d, ovf), ki = SubG(hi, e, ovf), mr = SubG(hr, d, ovf);
      const V mi = SubG(L::Zero(), AddG(hi, e, ovf), ovf);
      const unsigned pending = L::OverflowLanes(ovf) & (kAllLanes << done);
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
      Halve();
      done = stop;
    }
  }
  // <a b>16 for 16-bit a and b: floor(a b / 2^16) plus bit 15 of a b.
  static V MulRound16(V a, V b) { return L::Add16(L::MulHi16(a, b), L::template Srli16<15>(L::MulLo16(a, b))); }
};

// Tables that depend only on the length, rebuilt when it changes, and the
// transform itself. Mid and Narrow are the narrower lane sets (Narrow has
// eight lanes) used where the work comes in shorter runs: stages whose span
// is below W, the end of the real split, the loading and storing of blocks.
template <class L, class Mid, class Narrow>
struct VectorFft {
  using K = Kernels<L>;
  static constexpr int W = L::W;
  static constexpr int kStepsPerUnit = W / 8;
  static constexpr int kUnits = 12 / kStepsPerUnit;
  static constexpr int kMaxChunks = kMaxPoints / 64;

  struct Unit {
    LaneTwiddle<L> lanes;
    TrivialLanes<L> trivial;
    Operand ar, ai, br, bi;
    TwiddleKind kind;  // kGeneral, kCompanion or kMixed over the general lanes
  };
  static inline Unit Units[kMaxChunks][kUnits];
  // The stages of span 8 (and 16 when W is 32) at full width: each unit
  // holds W / span groups, their twiddles lane by lane.
  static constexpr int kShortStages = W / 16;
  static inline Unit ShortUnits[kShortStages > 0 ? kShortStages : 1][kMaxPoints / 2 / W];
  static inline int16_t ChunkBlocks[kMaxChunks][8];
  alignas(64) static inline int16_t SplitK1[2 * kMaxPoints + 64];
  alignas(64) static inline int16_t SplitT[kMaxPoints + 64];
  alignas(64) static inline int16_t SplitC[kMaxPoints + 64];
  // Twiddle of group g in a stage of G groups (span W or more) at G - 1 + g.
  static inline TwiddleKind StageKind[kMaxPoints / 8];
  static inline LaneTwiddle<L> StageWide[kMaxPoints / 8];
  static inline int TablesFor = 0;

  // Operands and twiddles of W lanes whose butterflies are (a[l], b[l]) in
  // the first store (or in the chunk scratch) with twiddles w[l].
  static void BuildUnit(Unit& unit, int16_t* const* pa, int16_t* const* pb, int16_t* re, int16_t* im,
                        const Twiddle* w) {
    bool general = false, companion = false;
    for (int l = 0; l < W; ++l) {
      general |= w[l].kind == kGeneral;
      companion |= w[l].kind == kCompanion;
    }
    unit.ar = Pieces(pa[0], pa[1], pa[2], pa[3]);
    unit.br = Pieces(pb[0], pb[1], pb[2], pb[3]);
    unit.ai = unit.ar;
    unit.bi = unit.br;
    for (int i = 0; i < 4; ++i) {
      unit.ai.p[i] = im + (unit.ar.p[i] - re);
      unit.bi.p[i] = im + (unit.br.p[i] - re);
    }
    unit.kind = general && companion ? kMixed : (companion ? kCompanion : kGeneral);
    BuildLaneTwiddle<L>(w, unit.lanes);
    BuildTrivialLanes<L>(w, unit.trivial);
  }

  static void PrepareShortStages(int m) {
    for (int si = 0; si < kShortStages; ++si) {
      const int h = W / 2 >> si, groups = m / (2 * h);
      for (int v = 0; v < m / 2 / W; ++v) {
        int16_t* pa[4];
        int16_t* pb[4];
        Twiddle w[W];
        for (int j = 0; j < 4; ++j) {
          if (j < W / 8) {
            const int i = v * W + 8 * j;  // butterfly i: group i / h, offset i % h
            pa[j] = Re + (i / h) * 2 * h + i % h;
          } else {
            pa[j] = pa[j - 1] + 8;  // not read; keeps a run contiguous
          }
          pb[j] = pa[j] + h;
        }
        for (int l = 0; l < W; ++l) w[l] = GroupTwiddle(groups, (v * W + l) / h);
        BuildUnit(ShortUnits[si][v], pa, pb, Re, Im, w);
      }
    }
  }

  static void PrepareTables(int m) {
    if (TablesFor == m) return;
    TablesFor = m;
    PrepareShortStages(m);
    const int blocks = m / 8;
    for (int chunk = 0; chunk < blocks / 8; ++chunk) {
      for (int l = 0; l < 8; ++l) ChunkBlocks[chunk][l] = static_cast<int16_t>(ChunkBlock(chunk, l, blocks));
      for (int u = 0; u < kUnits; ++u) {
        Twiddle w[W];
        int16_t* pa[4] = {ChunkRe, ChunkRe, ChunkRe, ChunkRe};
        int16_t* pb[4] = {ChunkRe, ChunkRe, ChunkRe, ChunkRe};
        for (int i = 0; i < kStepsPerUnit; ++i) {
          const ChunkStep& cs = kChunkSteps[u * kStepsPerUnit + i];
          pa[i] = ChunkRe + 8 * cs.pa;
          pb[i] = ChunkRe + 8 * cs.pb;
          for (int l = 0; l < 8; ++l) {
            const int b = ChunkBlock(chunk, l, blocks);
            w[8 * i + l] = GroupTwiddle(blocks << cs.shift, (b << cs.shift) + cs.sub);
          }
        }
        for (int i = kStepsPerUnit; i < 4; ++i) {  // not read; they keep a run contiguous
          pa[i] = pa[i - 1] + 8;
          pb[i] = pb[i - 1] + 8;
        }
        BuildUnit(Units[chunk][u], pa, pb, ChunkRe, ChunkIm, w);
      }
    }
    for (int groups = 1; groups <= m / (2 * W); groups *= 2) {
      for (int g = 0; g < groups; ++g) {
        const Twiddle w = GroupTwiddle(groups, g);
        StageKind[groups - 1 + g] = w.kind;
        BroadcastTwiddle<L>(w, StageWide[groups - 1 + g]);
      }
    }
    for (int k = 1; k < m / 2; ++k) {
      const int j = k * 1024 / m;
      const int c = Cos[j], t = Cos[512 - j];
      SplitK1[2 * k] = static_cast<int16_t>(c - t);
      SplitK1[2 * k + 1] = static_cast<int16_t>(t - c);
      SplitT[k] = static_cast<int16_t>(t);
      SplitC[k] = static_cast<int16_t>(c);
    }
  }

  // The stages of span 8 and up. An overflow halves the working set in
  // memory at once (InRegistersOf): lifting each word by the halvings it
  // missed as it is loaded, instead, costs more than it saves.
  //
  // A unit of a stage of span below W holds the words of vectors 2v and
  // 2v + 1 (its W butterflies are whole groups of 2h points).
  // Lane sets that can regroup two whole vectors into a unit's a and b
  // points (L::ToShortUnit / FromShortUnit) load and store them whole.
  static void ShortStage(int m, int si) {
    for (int v = 0; v < m / 2 / W; ++v) {
      const Unit& unit = ShortUnits[si][v];
      const TrivialLanes<L>* trivial = unit.trivial.Any() ? &unit.trivial : nullptr;
      if constexpr (requires(typename L::V x) { L::ToShortUnit(0, x, x, x, x); }) {
        const int p = 2 * v * W;
        K::WithKind(unit.kind, trivial != nullptr, [&]<TwiddleKind k, bool t>() {
          typename L::V xr, yr, xi, yi;
          L::ToShortUnit(si, L::Load(Re + p), L::Load(Re + p + W), xr, yr);
          L::ToShortUnit(si, L::Load(Im + p), L::Load(Im + p + W), xi, yi);
          K::template InRegistersOf<k, t>(xr, xi, yr, yi, unit.lanes, trivial);
          L::FromShortUnit(si, xr, yr, Re + p);
          L::FromShortUnit(si, xi, yi, Im + p);
        });
      } else {
        K::Butterflies(unit.ar, unit.ai, unit.br, unit.bi, unit.kind, unit.lanes, trivial);
      }
    }
  }

  // A stage of span W or more, group by group: one formula per group, the
  // butterflies of the group in registers.
  static void Stage(int m, int h) {
    const int groups = m / (2 * h);
    for (int g = 0; g < groups; ++g) {
      const LaneTwiddle<L>& lanes = StageWide[groups - 1 + g];
      const int base = g * 2 * h;
      K::WithKind(StageKind[groups - 1 + g], false, [&]<TwiddleKind k, bool t>() {
        for (int a = base; a < base + h; a += W) {
          const int b = a + h;
          typename L::V xr = L::Load(Re + a), xi = L::Load(Im + a), yr = L::Load(Re + b), yi = L::Load(Im + b);
          K::template InRegistersOf<k, t>(xr, xi, yr, yi, lanes, nullptr);
          L::Store(Re + a, xr); L::Store(Im + a, xi);
          L::Store(Re + b, yr); L::Store(Im + b, yi);
        }
      });
    }
  }

  static void Stages(int m) {
    for (int h = m / 2; h >= 8; h >>= 1) {
      if (h >= W)
        Stage(m, h);
      else
        ShortStage(m, W / 2 / h - 1);
    }
  }

  // With 32 lanes the three units of a chunk each hold all 64 points of it
  // (four steps' a points and b points), so the chunk stays in four
  // registers from loading to storing; between units the lane set only
  // regroups its 8-lane pieces.
  //
  // Halvings here are deferred: an overflow halves only the chunk in the
  // registers and counts the halving. A chunk that is loaded is halved by
  // the halvings counted since the first chunk (nothing has touched its
  // words since), and at the end each chunk stored before the last halving
  // is halved in the second store by the halvings since it was stored.
  // k halvings in a row are one halving by 2^k rounded up, so every word
  // comes out as halving the whole working set at each overflow leaves it,
  // without four stores' worth of memory traffic per halving.
  static inline int WrittenAt[kMaxPoints / 64];  // Scale when chunk c was stored

  static void LastStagesInRegisters(int m) {
    const int blocks = m / 8;
    const int start = Scale;
    OpenSecondStore();
    K::DeferHalving = true;
    for (int chunk = 0; chunk < blocks / 8; ++chunk) {
      typename L::V ar, br, ai, bi;
      L::ChunkLoad(Re, ChunkBlocks[chunk], ar, br);
      L::ChunkLoad(Im, ChunkBlocks[chunk], ai, bi);
      if (const int lift = Scale - start; lift != 0) {
        ar = K::HalveTimes(ar, lift); ai = K::HalveTimes(ai, lift);
        br = K::HalveTimes(br, lift); bi = K::HalveTimes(bi, lift);
      }
      for (int u = 0; u < kUnits; ++u) {
        if (u == 1) {
          L::ToSecondUnit(ar, br);
          L::ToSecondUnit(ai, bi);
        } else if (u == 2) {
          L::ToThirdUnit(ar, br);
          L::ToThirdUnit(ai, bi);
        }
        const Unit& unit = Units[chunk][u];
        K::InRegisters(ar, ai, br, bi, unit.kind, unit.lanes, unit.trivial.Any() ? &unit.trivial : nullptr);
      }
      L::ChunkStore(ar, br, OutRe, blocks, chunk);
      L::ChunkStore(ai, bi, OutIm, blocks, chunk);
      WrittenAt[chunk] = Scale;
    }
    K::DeferHalving = false;
    // Point p of chunk c was stored at p' * blocks + 8 c, eight words, p' = 0..7.
    for (int chunk = 0; chunk < blocks / 8 && WrittenAt[chunk] != Scale; ++chunk) {
      const int late = Scale - WrittenAt[chunk];
      for (int p = 0; p < 8; ++p) {
        int16_t* re = OutRe + p * blocks + 8 * chunk;
        int16_t* im = OutIm + p * blocks + 8 * chunk;
        Narrow::Store(re, Kernels<Narrow>::HalveTimes(Narrow::Load(re), late));
        Narrow::Store(im, Kernels<Narrow>::HalveTimes(Narrow::Load(im), late));
      }
    }
    SwitchToSecondStore();
  }

  static void LastStages(int m) {
    if constexpr (W == 32) {
      LastStagesInRegisters(m);
      return;
    }
    const int blocks = m / 8;
    static constexpr int kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    OpenSecondStore();
    for (int chunk = 0; chunk < blocks / 8; ++chunk) {
      Narrow::ChunkIn(ChunkBlocks[chunk]);
      ChunkActive = true;
      for (int u = 0; u < kUnits; ++u) {
        const Unit& unit = Units[chunk][u];
        K::Butterflies(unit.ar, unit.ai, unit.br, unit.bi, unit.kind, unit.lanes,
                       unit.trivial.Any() ? &unit.trivial : nullptr);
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

  // Bins k0.. of the split in units of S lanes; the bins left over (fewer
  // than S) are done by one unit that ends at the last bin and starts with
  // its lanes already finished.
  template <class S>
  static int SplitRun(int m, int k0) {
    const int last = m / 2 - 1;
    for (; k0 + S::W - 1 <= last; k0 += S::W) Kernels<S>::SplitUnit(m, k0, SplitK1, SplitT, SplitC, 0);
    return k0;
  }

  static void SplitBins(int m) {
    const int last = m / 2 - 1;
    int k0 = SplitRun<L>(m, 1);
    if (k0 <= last && last - (W - 1) >= 1) {
      // The bins left over in one unit of W lanes ending at the last bin.
      const int start = last - (W - 1);
      K::SplitUnit(m, start, SplitK1, SplitT, SplitC, k0 - start);
      return;
    }
    k0 = SplitRun<Mid>(m, k0);
    k0 = SplitRun<Narrow>(m, k0);
    if (k0 <= last) {
      const int start = last - (Narrow::W - 1);
      Kernels<Narrow>::SplitUnit(m, start, SplitK1, SplitT, SplitC, k0 - start);
    }
  }

  // The frame's even and odd words into Re and Im; the spectrum back
  // (points a multiple of W).
  static void LoadFrame(const int16_t* buffer, int m) {
    UseFirstStore();
    Points = m;
    Scale = 0;
    ChunkActive = false;
    for (int n = 0; n < m; n += W) {
      typename L::V re, im;
      L::Deinterleave(buffer + 2 * n, re, im);
      L::Store(Re + n, re);
      L::Store(Im + n, im);
    }
  }
  static void StoreSpectrum(int16_t* buffer, int m) {
    const int16_t nyquist = Im[0];  // X[M] was held in z[0]
    for (int n = 0; n < m; n += W) L::Interleave(buffer + 2 * n, L::Load(Re + n), L::Load(Im + n));
    buffer[2 * m] = nyquist;
    buffer[2 * m + 1] = 0;
    buffer[1] = 0;
  }

  static int Run(int16_t* buffer, int n) {
    if (LengthLog2(n) < 0) return kFftBadLength;
    const int m = n / 2;
    if (m < 64) return RealFftScalar(buffer, n);  // too short to fill the lanes
    UseFirstStore();  // the tables point into the first store
    PrepareTables(m);
    HalveRun = L::HalveWords;  // the whole working set is halved with this path's vectors
    LoadFrame(buffer, m);
    Stages(m);
    LastStages(m);  // ends bit-reversed in the second store
    SplitEnds();
    SplitBins(m);
    StoreSpectrum(buffer, m);
    HalveRun = nullptr;
    return Scale;
  }
};

}  // namespace
}  // namespace velka::fft_detail
