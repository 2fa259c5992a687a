// A conversion set up before the run allocates nothing while it runs: the
// converter's own buffers (the library's, allocated with malloc) have their
// size after the warm-up at Start. Counted by putting a counting malloc in
// front of the C library's for this test program; the sanitizers have their
// own allocator in that place, so there the count is not taken.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/emulated/sound_file_source.h"
#include "platform/temp_folder.h"
#include "support/sound_files.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELKA_COUNTS_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKA_COUNTS_MALLOC 0
#endif
#endif
#ifndef VELKA_COUNTS_MALLOC
#define VELKA_COUNTS_MALLOC 1
#endif

#if VELKA_COUNTS_MALLOC
namespace {
std::atomic<bool> counting{false};
std::atomic<long> mallocs{0};
void Count() {
  if (counting.load(std::memory_order_relaxed)) mallocs.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
  Count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
  Count();
  return __libc_realloc(p, size);
}
int posix_memalign(void** p, size_t alignment, size_t size) {
  Count();
  *p = __libc_memalign(alignment, size);
  return *p != nullptr ? 0 : 12;  // ENOMEM
}
}
#endif

namespace velka {
namespace {

TEST(ConverterAllocation, ReadingAConvertedFileAllocatesNothing) {
#if !VELKA_COUNTS_MALLOC
  GTEST_SKIP() << "the sanitizers' allocator takes malloc's place";
#else
  struct Case {
    int from, to;
  } cases[] = {{48000, 32000}, {44100, 32000}, {8000, 32000}, {22050, 32000}, {768000, 4600},
                 {768000, 22050}, {768000, 44100}, {384000, 22050}, {1000, 44100}, {1000, 4600},
                 {96000, 32000}, {176400, 44100}, {192000, 44100}, {96000, 8000}};
  for (const Case& c : cases) {
    test::TempFolder folder;
    ASSERT_TRUE(test::WriteSoundFile(folder / "t.wav", c.from, 1, c.from / 3 + 17, test::Tone(440, c.from)));
    std::string message;
    std::unique_ptr<SoundFileSource> source = SoundFileSource::Open(folder / "t.wav", 1, &message);
    ASSERT_NE(source, nullptr) << message;
    ASSERT_TRUE(source->Start(c.to, &message)) << message;
    std::vector<int16_t> block(1024);
    // Many laps of the file, in the card's small reads.
    mallocs = 0;
    counting = true;
    for (int i = 0; i < 600; ++i) source->Read(block.data(), 1 + (i * 37) % 1024);
    counting = false;
    EXPECT_EQ(mallocs.load(), 0) << c.from << " -> " << c.to;
  }
#endif
}

}  // namespace
}  // namespace velka
