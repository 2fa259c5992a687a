/*
 * Prints by length, as a string_view need not end in a zero byte.
 */
#include "platform/host_notice.h"

#include <cstdio>

namespace velka {

void HostNotice(std::string_view text) {
  std::fprintf(stderr, "velka: %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

}  // namespace velka
