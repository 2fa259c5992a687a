// The colour-table reader: at most sixteen colours, whatever the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "display/colour_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velka;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int32_t colours[17];
  colours[16] = 0x5A5A5A5A;  // a guard past the table
  const int count = velka::ReadLutText(text, colours);
  if (count < 0 || count > 16 || colours[16] != 0x5A5A5A5A) std::abort();
  return 0;
}
