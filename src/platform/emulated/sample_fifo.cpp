/*
 * Moves samples through a ring whose two positions run freely and are masked down to an index only
 * at the access. Push advances the write position and Pop the read position, so neither side
 * writes the other's.
 */
#include "platform/emulated/sample_source.h"

#include <algorithm>

namespace velka {

void SampleFifo::Push(const int16_t* samples, int count) {
  const uint32_t write = write_.load(std::memory_order_relaxed);
  const uint32_t read = read_.load(std::memory_order_acquire);
  // Unsigned subtraction stays right when a position wraps: write 5 and read 0xFFFFFFFB give 10
  // samples waiting.
  const uint32_t room = kCapacity - (write - read);
  const uint32_t n = std::min<uint32_t>(room, static_cast<uint32_t>(std::max(count, 0)));
  for (uint32_t i = 0; i < n; ++i) samples_[(write + i) & (kCapacity - 1)] = samples[i];
  write_.store(write + n, std::memory_order_release);
  if (n < static_cast<uint32_t>(count)) dropped_.fetch_add(count - n, std::memory_order_relaxed);
}

int SampleFifo::Pop(int16_t* out, int count) {
  const uint32_t read = read_.load(std::memory_order_relaxed);
  const uint32_t write = write_.load(std::memory_order_acquire);
  const uint32_t n = std::min<uint32_t>(write - read, static_cast<uint32_t>(std::max(count, 0)));
  for (uint32_t i = 0; i < n; ++i) out[i] = samples_[(read + i) & (kCapacity - 1)];
  // Stored after the copy, since it lets the producer overwrite these slots.
  read_.store(read + n, std::memory_order_release);
  return static_cast<int>(n);
}

uint32_t SampleFifo::Room() const {
  return kCapacity - (write_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire));
}

uint32_t SampleFifo::Available() const {
  return write_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed);
}

void SampleFifo::Reset() {
  write_.store(0, std::memory_order_relaxed);
  read_.store(0, std::memory_order_relaxed);
  dropped_.store(0, std::memory_order_relaxed);
}

}  // namespace velka
