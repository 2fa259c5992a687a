// Numbers as text: the reader of numeric replies and of text files, and the
// writer it must agree with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/line_input.h"
#include "platform/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velka;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = TextValue(text);
  const bool whole = IsNumberText(text);
  double reply = 0;
  if (ParseNumberReply(text, &reply) != whole) std::abort();  // a reply is taken exactly when it is one number
  if (whole && !(reply == value || (std::isnan(reply) && std::isnan(value)))) std::abort();
  std::string reply_text;
  ParseTextReply(text, &reply_text);
  (void)RoundHalfEven(value);
  // What the writer gives reads back as the same single-precision value.
  if (std::isfinite(value) && std::fabs(value) < 3e38) {
    const float single = static_cast<float>(value);
    const std::string written = NumberText(single);
    if (!IsNumberText(written)) std::abort();
    const float again = static_cast<float>(TextValue(written));
    if (single != 0 && std::fabs(again - single) > std::fabs(single) * 1e-6f) std::abort();
  }
  return 0;
}
