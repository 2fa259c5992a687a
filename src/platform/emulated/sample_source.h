// What feeds the emulated card's converter: 16-bit signed mono samples at the
// rate the card is set to. A generated or file source makes samples on demand,
// and the card takes as many as the clock says are due; a live source (the
// capture device) delivers samples as they arrive and the card takes what is
// there.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace velka {

class SampleSource {
 public:
  virtual ~SampleSource() = default;
  // The converter starts at `rate` samples per second. On failure: false and
  // a one-line message.
  virtual bool Start(int rate, std::string* message) = 0;
  virtual void Stop() {}
  // Up to `count` samples into `out`; the number delivered. A source that is
  // not live always delivers `count`.
  virtual int Read(int16_t* out, int count) = 0;
  virtual bool Live() const { return false; }
  // A live source: samples that arrived while nobody read and could not be
  // kept, since Start. They came after everything still waiting to be read.
  virtual uint64_t Dropped() const { return 0; }
  // For messages: "tone 1000 Hz", "file x.wav".
  virtual std::string Describe() const = 0;
};

// Single-producer single-consumer queue of samples between the capture
// callback thread and the logic's thread. Only the two positions cross the
// threads: the producer publishes its write position with release ordering
// after the samples are in place, the consumer reads it with acquire ordering
// (and the other way round for the read position). When full, new samples
// are dropped and counted: the callback never waits.
class SampleFifo {
 public:
  static constexpr uint32_t kCapacity = 1u << 16;  // samples; a power of two

  // Producer side (capture thread).
  void Push(const int16_t* samples, int count);
  uint32_t Room() const;  // samples Push can take now
  // Consumer side (logic thread).
  int Pop(int16_t* out, int count);
  uint32_t Available() const;
  uint64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }
  // Only while no producer runs.
  void Reset();

 private:
  int16_t samples_[kCapacity] = {};
  std::atomic<uint32_t> write_{0};
  std::atomic<uint32_t> read_{0};
  std::atomic<uint64_t> dropped_{0};
};

}  // namespace velka
