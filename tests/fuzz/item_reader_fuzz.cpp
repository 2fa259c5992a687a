// The item reader of setup and menu files: every item is a piece of the
// text, it always comes to an end, and nothing after a NUL or Ctrl-Z is read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/item_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velka;
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t end = text.find_first_of(std::string("\0\x1A", 2));
  if (end == std::string::npos) end = text.size();
  ItemReader reader(text);
  std::string item;
  size_t items = 0, characters = 0;
  while (reader.Next(&item)) {
    if (++items > size + 1) std::abort();  // each item takes at least one byte, bar the last
    characters += item.size();
    if (item.find('\0') != std::string::npos || item.find('\x1A') != std::string::npos) std::abort();
    if (item.find_first_of("\r\n") != std::string::npos) std::abort();
  }
  if (characters > end) std::abort();
  return 0;
}
