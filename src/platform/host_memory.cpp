/*
 * Gathers the figures from the sysinfo call and a scan of /proc/meminfo.
 */
#include "platform/host_memory.h"

#include <sys/sysinfo.h>

#include <cstdio>
#include <cstring>

namespace velka {

namespace {

// "MemAvailable:  123456 kB" from /proc/meminfo, in bytes; -1 when missing.
int64_t MemInfoField(const char* field) {
  std::FILE* file = std::fopen("/proc/meminfo", "r");
  if (file == nullptr) return -1;
  char line[256];
  int64_t bytes = -1;
  const size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, file) != nullptr) {
    long long kb = 0;
    // The caller's field name includes the colon, so a longer name with the same beginning does
    // not match.
    if (std::strncmp(line, field, length) == 0 && std::sscanf(line + length, " %lld", &kb) == 1) {
      bytes = kb * 1024;
      break;
    }
  }
  std::fclose(file);
  return bytes;
}

}  // namespace

FreeMemory HostFreeMemory() {
  FreeMemory memory;
  struct sysinfo info;
  if (sysinfo(&info) == 0) {
    // The count is in units of mem_unit bytes.
    memory.unused = static_cast<int64_t>(info.freeram) * info.mem_unit;
    memory.swap = static_cast<int64_t>(info.freeswap) * info.mem_unit;
  }
  memory.available = MemInfoField("MemAvailable:");
  // Without a MemAvailable line the unused figure stands in, which is itself -1 if sysinfo failed.
  if (memory.available < 0) memory.available = memory.unused;
  return memory;
}

}  // namespace velka
