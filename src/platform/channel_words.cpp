#include "platform/channel_words.h"

#include <algorithm>
#include <cstddef>

namespace velka {

void ChannelWords(const double* frames, int count, int channels, int channel, int16_t* out) {
  // Nearest, halves to even, without a library call: adding and taking away
  // 1.5 * 2^52 leaves the value rounded in the default rounding mode.
  constexpr double kRounder = 6755399441055744.0;
  for (int i = 0; i < count; ++i) {
    const double v = std::clamp(frames[static_cast<size_t>(i) * channels + channel] * 32768.0, -32768.0, 32767.0);
    out[i] = static_cast<int16_t>((v + kRounder) - kRounder);
  }
}

}  // namespace velka
