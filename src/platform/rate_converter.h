// Band-limited rate conversion of one channel of 16-bit samples, streamed:
// the sound is taken in steps of up to kStepSamples and each step gives what
// the filter has ready. The filter is libsoxr's high quality (a passband flat
// to 91 % of the lower Nyquist, more than 100 dB of stopband): going down it
// removes what lies above the new Nyquist before the samples are dropped, so
// nothing folds back into the band; going up it adds nothing above the old
// Nyquist. The output is aligned with the input (its first sample is the
// instant of the input's first) and rounded to 16 bits without dither, so the
// same input always gives the same samples.
//
// Everything a conversion needs is made by Open: the filter, the output
// buffer, and the library's own buffers, which are brought to the size the
// steps need by running silence through the filter first. Convert then
// allocates nothing, as long as the steps are whole steps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

typedef struct soxr* soxr_t;

namespace velka {

class RateConverter {
 public:
  static constexpr int kStepSamples = 4096;

  RateConverter() = default;
  RateConverter(const RateConverter&) = delete;
  RateConverter& operator=(const RateConverter&) = delete;
  ~RateConverter();

  // From `from` to `to` samples a second, both above 0. False with a
  // one-line `message` when the library refuses.
  bool Open(double from, double to, std::string* message);
  void Close();
  bool Active() const { return soxr_ != nullptr; }

  // Takes `count` (at most kStepSamples) input samples; the samples ready,
  // valid until the next call.
  std::span<const int16_t> Convert(const int16_t* in, int count);
  // The end of the input: what the filter still holds, a part at each call
  // until a call gives nothing.
  std::span<const int16_t> Flush();

 private:
  std::span<const int16_t> Take(const int16_t* in, size_t count);
  soxr_t soxr_ = nullptr;
  double ratio_ = 1;
  std::vector<int16_t> out_;
  // Output samples still owed to the silence of the warm-up; dropped.
  int64_t discard_ = 0;
};

// Up to `count` of the samples in `ready` into `out`, taken off its front;
// the number moved.
int TakeReady(std::span<const int16_t>* ready, int16_t* out, int count);

}  // namespace velka
