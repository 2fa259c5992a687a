// Counts the program's heap allocations while a test asks for it, by
// replacing the global operator new. Include this file in exactly one source
// file of a test binary (the replacement is one per program).
#pragma once
#include <cstdlib>
#include <new>

namespace velka::testing {

struct AllocationCount {
  static inline bool counting = false;
  static inline long allocations = 0;
  // Counts the allocations of `work`.
  template <typename Work>
  static long Of(Work&& work) {
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations;
  }
};

// Kept out of line, so that the compiler does not pair the malloc it would
// see in operator new with the frees in operator delete.
[[gnu::noinline]] inline void* CountedAllocation(std::size_t size) noexcept {
  if (AllocationCount::counting) ++AllocationCount::allocations;
  return std::malloc(size != 0 ? size : 1);
}

}  // namespace velka::testing

void* operator new(std::size_t size) {
  if (void* p = velka::testing::CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = velka::testing::CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return velka::testing::CountedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return velka::testing::CountedAllocation(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
