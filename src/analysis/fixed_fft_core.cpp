/*
 * Holds the working points of one transform and the scalar arithmetic on them, as 16-bit words
 * that share one scale. LoadFrame has to run first, because it sets Points, which Halve and the
 * split steps rely on; butterflies follow, then BitReverse, the split and StoreSpectrum. Each
 * guarded kernel computes in 32 bits and stores its results once they fit 16 bits; otherwise it
 * calls Halve and starts again from the halved inputs.
 */
#include "analysis/fixed_fft_core.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velka::fft_detail {

namespace {
int16_t FirstRe[kMaxPoints], FirstIm[kMaxPoints];
int16_t SecondRe[kMaxPoints], SecondIm[kMaxPoints];
}  // namespace

int16_t* Re = FirstRe;
int16_t* Im = FirstIm;
// Non-null only while the second store is being filled, which tells Halve to halve that store as
// well.
int16_t* OutRe = nullptr;
int16_t* OutIm = nullptr;

void UseFirstStore() {
  Re = FirstRe;
  Im = FirstIm;
  OutRe = OutIm = nullptr;
}
void OpenSecondStore() {
  OutRe = SecondRe;
  OutIm = SecondIm;
}
// OutRe must be cleared here: Re now points at the second store, and Halve would otherwise halve
// the same words twice.
void SwitchToSecondStore() {
  Re = SecondRe;
  Im = SecondIm;
  OutRe = OutIm = nullptr;
}
int16_t ChunkRe[64];
int16_t ChunkIm[64];
bool ChunkActive = false;
int Points = 0;
int Scale = 0;
void (*HalveRun)(int16_t* words, int count) = nullptr;

namespace {

// Built once at load time from its formula; the transform itself only reads it.
std::array<int16_t, 513> MakeCosineTable() {
  std::array<int16_t, 513> table{};
  for (int k = 0; k <= 512; ++k) {
    // k = 0 and k = 1 both round to 32768, one more than int16_t holds, hence the limit.
    long v = std::lround(32768.0 * std::cos(k * std::numbers::pi / 1024.0));
    table[k] = static_cast<int16_t>(v > 32767 ? 32767 : v);
  }
  return table;
}

const std::array<int16_t, 513> kCosTable = MakeCosineTable();

// 0xB505 is 46341, or 0.7071 * 65536, and reads as 46341 - 65536 in 16 bits; adding v back makes
// up for the 65536. For v = 1000 the rounded product is -293, giving 707.
constexpr int16_t kInvSqrt2 = static_cast<int16_t>(0xB505);  // -19195

int BitReverseIn(int v, int bits) {
  int r = 0;
  for (int i = 0; i < bits; ++i) {
    r = (r << 1) | (v & 1);
    v >>= 1;
  }
  return r;
}

int16_t ScaleInvSqrt2(int16_t v) {
  return static_cast<int16_t>(v + Round16(int32_t{v} * kInvSqrt2));
}

}  // namespace

const int16_t* const Cos = kCosTable.data();

const ChunkStep kChunkSteps[12] = {
    {0, 4, 0, 0}, {1, 5, 0, 0}, {2, 6, 0, 0}, {3, 7, 0, 0},
    {0, 2, 1, 0}, {1, 3, 1, 0}, {4, 6, 1, 1}, {5, 7, 1, 1},
    {0, 1, 2, 0}, {2, 3, 2, 1}, {4, 5, 2, 2}, {6, 7, 2, 3},
};

// With 16 blocks, chunk 1 lane 0 is index 8, binary 1000, which reverses to block 1.
int ChunkBlock(int chunk, int lane, int blocks) {
  return BitReverseIn(8 * chunk + lane, blocks > 1 ? LengthLog2(blocks) : 0);
}

// lanes must not run past the last block: with 2 blocks, lane 2 would reverse to block 0 and
// transform it twice.
void ScalarChunk(int chunk, int lanes) {
  const int blocks = Points / 8;
  for (const ChunkStep& step : kChunkSteps) {
    const int groups = blocks << step.shift;
    for (int lane = 0; lane < lanes; ++lane) {
      const int b = ChunkBlock(chunk, lane, blocks);
      const Twiddle w = GroupTwiddle(groups, (b << step.shift) + step.sub);
      const int a = 8 * b + step.pa, c = 8 * b + step.pb;
      Butterfly(&Re[a], &Im[a], &Re[c], &Im[c], w);
    }
  }
}

namespace {

void HalveWords(int16_t* p, int count) {
  if (HalveRun != nullptr && count % 64 == 0) {
    HalveRun(p, count);
    return;
  }
  int n = 0;
#if defined(__SSE2__)
  const __m128i one = _mm_set1_epi16(1);
  for (; n + 8 <= count; n += 8) {
    __m128i* q = reinterpret_cast<__m128i*>(p + n);
    const __m128i v = _mm_loadu_si128(q);
    // Shifting first and then adding the low bit avoids the overflow that v + 1 would have at
    // 32767.
    _mm_storeu_si128(q, _mm_add_epi16(_mm_srai_epi16(v, 1), _mm_and_si128(v, one)));
  }
#endif
  for (; n < count; ++n) p[n] = HalfUp(p[n]);
}

}  // namespace

// Halves points already finished along with those still waiting, so that one Scale holds for all
// of them.
void Halve() {
  HalveWords(Re, Points);
  HalveWords(Im, Points);
  if (OutRe != nullptr) {
    HalveWords(OutRe, Points);
    HalveWords(OutIm, Points);
  }
  if (ChunkActive) {
    HalveWords(ChunkRe, 64);
    HalveWords(ChunkIm, 64);
  }
  ++Scale;
}

int LengthLog2(int n) {
  for (int lg = 1; lg <= 11; ++lg)
    if (n == (1 << lg)) return lg;
  return -1;
}

Twiddle GroupTwiddle(int groups, int g) {
  switch (g) {
    case 0: return {0, 0, kOne};
    case 1: return {0, 0, kMinusI};
    case 2: return {0, 0, kQuarter};
    case 3: return {0, 0, kThreeQuarter};
    default: break;
  }
  const int bits = LengthLog2(groups);
  // Clearing the low bit of g keeps r below groups / 2, and gives an odd group the table entry of
  // its even neighbour, whose twiddle it multiplies by -i. With 8 groups, g = 4 and g = 5 both get
  // r = 1 and j = 128.
  const int r = BitReverseIn(g & ~1, bits);
  const int j = r * 1024 / groups;  // angle j * pi / 1024, below pi / 2
  return {Cos[j], Cos[512 - j], (g & 1) ? kCompanion : kGeneral};
}

// The pointers must lie in storage that Halve covers, since the retry reads its smaller inputs
// through them.
void Butterfly(int16_t* ar, int16_t* ai, int16_t* br, int16_t* bi, Twiddle w) {
  for (;;) {
    const int32_t u = *br, v = *bi;
    int32_t wr = 0, wi = 0;
    bool ok = true;
    switch (w.kind) {
      case kOne: wr = u; wi = v; break;
      case kMinusI: wr = v; wi = -u; break;
      case kQuarter:
      case kThreeQuarter: {
        const int32_t su = ScaleInvSqrt2(static_cast<int16_t>(u));
        const int32_t sv = ScaleInvSqrt2(static_cast<int16_t>(v));
        const int32_t sum = su + sv, diff = sv - su;
        ok = Fits(sum) && Fits(diff);
        if (w.kind == kQuarter) {
          wr = sum; wi = diff;
        } else {
          wr = diff; wi = -sum;
          // A sum of -32768 fits, but its negation does not.
          ok = ok && Fits(wi);
        }
        break;
      }
      case kGeneral: {
        // Three products replace four: wr comes to u * c + v * t. The widest case, 65535 * 32767,
        // still fits 32 bits with the rounding added.
        const int32_t q1 = Round15((u - v) * (w.c - w.t));
        const int32_t q2 = Round15(u * w.t);
        const int32_t q3 = Round15(v * w.c);
        wr = q1 + q2 + q3;
        wi = q3 - q2;
        ok = Fits(wr) && Fits(wi);
        break;
      }
      case kCompanion:
      case kMixed: {
        const int32_t q1 = Round15((u + v) * (w.c - w.t));
        const int32_t q2 = Round15(u * w.c);
        const int32_t q3 = Round15(v * w.t);
        wr = q1 - q2 + q3;
        wi = -(q2 + q3);
        ok = Fits(wr) && Fits(wi);
        break;
      }
    }
    const int32_t xr = *ar + wr, xi = *ai + wi, yr = *ar - wr, yi = *ai - wi;
    if (ok && Fits(xr) && Fits(xi) && Fits(yr) && Fits(yi)) {
      *ar = static_cast<int16_t>(xr);
      *ai = static_cast<int16_t>(xi);
      *br = static_cast<int16_t>(yr);
      *bi = static_cast<int16_t>(yi);
      return;
    }
    Halve();
  }
}

void SplitEnds() {
  for (;;) {
    const int32_t x0 = Re[0] + Im[0], xm = Re[0] - Im[0];
    if (Fits(x0) && Fits(xm)) {
      Re[0] = static_cast<int16_t>(x0);
      Im[0] = static_cast<int16_t>(xm);
      break;
    }
    Halve();
  }
  // With one point q would be 0, and the loop below would negate the value just stored in Im[0].
  if (Points < 2) return;
  const int q = Points / 2;
  for (;;) {
    const int32_t neg = -int32_t{Im[q]};
    if (Fits(neg)) {
      Im[q] = static_cast<int16_t>(neg);
      return;
    }
    Halve();
  }
}

// Needs 0 < k < Points / 2, so that k and m are two different bins.
void SplitBin(int k, int16_t c, int16_t t) {
  const int m = Points - k;
  for (;;) {
    const int32_t sumR = Re[k] + Re[m], difI = Im[k] - Im[m];
    const int32_t dr = Re[k] - Re[m], su = Im[k] + Im[m];
    // Sums that do not fit are halved before the products: (dr - su) times
    // (c - t) only stays within 32 bits for 16-bit dr and su.
    if (!(Fits(sumR) && Fits(difI) && Fits(dr) && Fits(su))) {
      Halve();
      continue;
    }
    bool ok = true;
    const int32_t hr = (sumR + 1) >> 1, hi = (difI + 1) >> 1;
    // Round16 on Q15 products also divides by two, matching the halved hr and hi; e is (dr * c +
    // su * t) / 2 and d is (su * c - dr * t) / 2.
    const int32_t p1 = Round16((dr - su) * (c - t));
    const int32_t p2 = Round16(dr * t);
    const int32_t p3 = Round16(su * c);
    const int32_t e = p1 + p2 + p3, d = p3 - p2;
    ok = ok && Fits(e) && Fits(d);
    const int32_t kr = hr + d, ki = hi - e, mr = hr - d, mi = -(hi + e);
    if (ok && Fits(kr) && Fits(ki) && Fits(mr) && Fits(hi + e) && Fits(mi)) {
      Re[k] = static_cast<int16_t>(kr);
      Im[k] = static_cast<int16_t>(ki);
      Re[m] = static_cast<int16_t>(mr);
      Im[m] = static_cast<int16_t>(mi);
      return;
    }
    Halve();
  }
}

void LoadFrame(const int16_t* buffer, int points) {
  UseFirstStore();
  Points = points;
  Scale = 0;
  ChunkActive = false;
  // Even samples become real parts and odd samples imaginary parts, so N real values need only N /
  // 2 complex points.
  for (int n = 0; n < points; ++n) {
    Re[n] = buffer[2 * n];
    Im[n] = buffer[2 * n + 1];
  }
}

void StoreSpectrum(int16_t* buffer, int points) {
  for (int n = 0; n < points; ++n) {
    buffer[2 * n] = Re[n];
    buffer[2 * n + 1] = Im[n];
  }
  // X[0] and X[M] were held in z[0]; the Nyquist bin goes to words N, N+1.
  buffer[2 * points] = Im[0];
  buffer[2 * points + 1] = 0;
  // The loop above copied Im[0] here, so this has to come after it.
  buffer[1] = 0;
}

void BitReverse(int points) {
  const int bits = LengthLog2(points);  // -1 for one point: nothing to do
  for (int n = 1; n + 1 < points; ++n) {
    const int r = BitReverseIn(n, bits);
    // Swaps each pair once; with 8 points, 1 trades with 4 and 3 with 6. The first and last points
    // reverse to themselves and are skipped.
    if (r > n) {
      std::swap(Re[n], Re[r]);
      std::swap(Im[n], Im[r]);
    }
  }
}

}  // namespace velka::fft_detail
