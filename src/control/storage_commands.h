// What the storage commands work out beyond the settings block.
#pragma once
#include <cstdint>

namespace velka {

// The largest recording size RECSIZE allows, in kB, for the free bytes on
// the drive of BUFFERPATH: (free - 1024) / 131072 rounded down, times 128,
// at most 640000.
int32_t FreeLimitFor(int64_t free_bytes);
// The limit the last RECSIZE worked out; 0 before the first.
int32_t FreeLimit();

}  // namespace velka
