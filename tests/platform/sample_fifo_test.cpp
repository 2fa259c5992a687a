// The queue between the capture callback thread and the logic's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/emulated/sample_source.h"

namespace velka {
namespace {

constexpr int kCapacity = static_cast<int>(SampleFifo::kCapacity);

int16_t Value(int64_t k) { return static_cast<int16_t>(k * 7 + 3); }

TEST(SampleFifo, KeepsTheOrderWhileThePositionsGoRoundManyTimes) {
  auto fifo = std::make_unique<SampleFifo>();
  std::vector<int16_t> chunk(5000);
  std::vector<int16_t> out(5000);
  int64_t pushed = 0;
  int64_t popped = 0;
  // Chunks that do not divide the capacity, so the wrap falls inside one.
  for (int round = 0; round < 100; ++round) {
    const int n = 1000 + (round * 613) % 4000;
    for (int i = 0; i < n; ++i) chunk[i] = Value(pushed + i);
    fifo->Push(chunk.data(), n);
    pushed += n;
    ASSERT_EQ(fifo->Available(), static_cast<uint32_t>(pushed - popped));
    const int got = fifo->Pop(out.data(), n);
    ASSERT_EQ(got, n);
    for (int i = 0; i < got; ++i) ASSERT_EQ(out[i], Value(popped + i)) << popped + i;
    popped += got;
  }
  EXPECT_GT(pushed, 3 * int64_t{kCapacity});
  EXPECT_EQ(fifo->Dropped(), 0u);
  EXPECT_EQ(fifo->Pop(out.data(), 10), 0);
}

TEST(SampleFifo, WhenFullTheNewestSamplesAreDroppedAndCounted) {
  struct Case {
    int first, second;  // two pushes without a read
    int kept;
  } cases[] = {
      {kCapacity, 10, kCapacity},
      {kCapacity - 4, 10, kCapacity},
      {kCapacity + 100, 0, kCapacity},
      {100, 200, 300},
  };
  for (const Case& c : cases) {
    auto fifo = std::make_unique<SampleFifo>();
    std::vector<int16_t> in(static_cast<size_t>(c.first + c.second));
    for (size_t k = 0; k < in.size(); ++k) in[k] = Value(static_cast<int64_t>(k));
    fifo->Push(in.data(), c.first);
    fifo->Push(in.data() + c.first, c.second);
    EXPECT_EQ(fifo->Available(), static_cast<uint32_t>(c.kept));
    EXPECT_EQ(fifo->Dropped(), static_cast<uint64_t>(c.first + c.second - c.kept));
    std::vector<int16_t> out(in.size() + 1);
    ASSERT_EQ(fifo->Pop(out.data(), static_cast<int>(out.size())), c.kept);
    for (int k = 0; k < c.kept; ++k) ASSERT_EQ(out[k], in[k]) << k;
    fifo->Reset();
    EXPECT_EQ(fifo->Available(), 0u);
    EXPECT_EQ(fifo->Dropped(), 0u);
  }
}

// A producer thread and the consumer at the same time: the consumer gets the
// samples the producer kept, in order, and kept + dropped is all that was
// pushed. A push keeps a prefix of its samples, so each chunk starts with a
// negative header -1 - j (chunk j) followed by 1, 2, 3, ... (Run it under
// ThreadSanitizer to see the ordering hold.)
TEST(SampleFifo, AProducerThreadAndTheConsumerNeverSeeALostOrReorderedSample) {
  auto fifo = std::make_unique<SampleFifo>();
  constexpr int kChunk = 777;
  constexpr int kChunks = 3000;
  constexpr int64_t kTotal = int64_t{kChunk} * kChunks;
  std::thread producer([&] {
    std::vector<int16_t> chunk(kChunk);
    for (int j = 0; j < kChunks; ++j) {
      chunk[0] = static_cast<int16_t>(-1 - j);
      for (int i = 1; i < kChunk; ++i) chunk[i] = static_cast<int16_t>(i);
      fifo->Push(chunk.data(), kChunk);
    }
  });
  std::vector<int16_t> out(1000);
  int64_t popped = 0;
  int last_chunk = -1;
  int expected = 0;  // 0: a header must come next
  int faults = 0;
  int chunks_seen = 0;
  for (;;) {
    const bool all_pushed = fifo->Dropped() + static_cast<uint64_t>(popped) == static_cast<uint64_t>(kTotal);
    const int got = fifo->Pop(out.data(), static_cast<int>(out.size()));
    for (int i = 0; i < got; ++i) {
      const int v = out[i];
      if (v < 0) {
        const int j = -1 - v;
        if (j <= last_chunk) ++faults;
        last_chunk = j;
        expected = 1;
        ++chunks_seen;
      } else if (v != expected) {
        ++faults;
      } else {
        ++expected;
      }
    }
    popped += got;
    if (all_pushed && got == 0) break;
  }
  producer.join();
  EXPECT_EQ(faults, 0);
  EXPECT_EQ(static_cast<uint64_t>(popped) + fifo->Dropped(), static_cast<uint64_t>(kTotal));
  EXPECT_GT(chunks_seen, 0);
}

}  // namespace
}  // namespace velka
