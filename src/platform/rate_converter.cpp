#include "platform/rate_converter.h"

#include <algorithm>
#include <cmath>

#include "platform/sound_libraries.h"

namespace velka {

namespace {
// Steps of silence run through a new filter: enough for the library's
// buffers to reach the size whole steps need, at every ratio the program
// allows. Measured over rates from 1000 to 768000 s/s to 4600 to 44100: up
// to a fourth of the rate and any rise, the last growth came by step 9; at
// the larger falls by step 257 (768000 or 384000 to 44100 or 22050). Twice
// that; the long warm-up costs a few milliseconds where it is needed.
constexpr int kShortWarmUpSteps = 32;
constexpr int kLongWarmUpSteps = 512;
const int16_t kSilence[RateConverter::kStepSamples] = {};
}  // namespace

RateConverter::~RateConverter() { Close(); }

void RateConverter::Close() {
  if (soxr_ != nullptr) lazy::soxr_delete(soxr_);
  soxr_ = nullptr;
  discard_ = 0;
}

bool RateConverter::Open(double from, double to, std::string* message) {
  Close();
  if (!(from > 0) || !(to > 0)) {
    *message = "no conversion from " + std::to_string(std::lround(from)) + " to " + std::to_string(std::lround(to)) +
               " samples a second";
    return false;
  }
  soxr_io_spec_t io = lazy::soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
  io.flags |= SOXR_NO_DITHER;
  const soxr_quality_spec_t quality = lazy::soxr_quality_spec(SOXR_HQ, 0);
  const soxr_runtime_spec_t runtime = lazy::soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  soxr_ = lazy::soxr_create(from, to, 1, &error, &io, &quality, &runtime);
  if (soxr_ == nullptr || error != nullptr) {
    *message = std::string("the rate converter cannot be set up: ") + (error != nullptr ? error : "no memory");
    Close();
    return false;
  }
  ratio_ = to / from;
  // Room for a step's share and what the filter may release with it.
  out_.assign(static_cast<size_t>(std::ceil(kStepSamples * ratio_)) * 4 + 4096, 0);
  // Silence first, then the sound: the output of the silence is dropped,
  // which leaves the first output sample within half a sample of the
  // input's first instant.
  const int steps = from <= 4 * to ? kShortWarmUpSteps : kLongWarmUpSteps;
  for (int i = 0; i < steps; ++i) {
    size_t used = 0, made = 0;
    lazy::soxr_process(soxr_, kSilence, kStepSamples, &used, out_.data(), out_.size(), &made);
    discard_ -= static_cast<int64_t>(made);
  }
  discard_ += std::llround(static_cast<double>(steps) * kStepSamples * ratio_);
  return true;
}

std::span<const int16_t> RateConverter::Take(const int16_t* in, size_t count) {
  size_t used = 0, made = 0;
  lazy::soxr_process(soxr_, in, count, &used, out_.data(), out_.size(), &made);
  size_t first = 0;
  if (discard_ > 0) {
    first = static_cast<size_t>(std::min<int64_t>(discard_, static_cast<int64_t>(made)));
    discard_ -= static_cast<int64_t>(first);
  }
  return {out_.data() + first, made - first};
}

std::span<const int16_t> RateConverter::Convert(const int16_t* in, int count) {
  if (soxr_ == nullptr || count <= 0) return {};
  return Take(in, static_cast<size_t>(std::min(count, kStepSamples)));
}

std::span<const int16_t> RateConverter::Flush() {
  if (soxr_ == nullptr) return {};
  return Take(nullptr, 0);
}

int TakeReady(std::span<const int16_t>* ready, int16_t* out, int count) {
  const int n = std::min<int>(count, static_cast<int>(ready->size()));
  std::copy(ready->begin(), ready->begin() + n, out);
  *ready = ready->subspan(static_cast<size_t>(n));
  return n;
}

}  // namespace velka
