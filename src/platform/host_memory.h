// Free memory of the host, for the system's information lines: the memory
// available to programs, the memory not in use at all, and the free swap, in
// bytes (-1 for a figure the host does not give).
#pragma once
#include <cstdint>

namespace velka {

struct FreeMemory {
  int64_t available = -1;
  int64_t unused = -1;
  int64_t swap = -1;
};

FreeMemory HostFreeMemory();

}  // namespace velka
