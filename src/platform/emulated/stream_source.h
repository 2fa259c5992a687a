// A sound stream as the card's input, read live from a descriptor (standard
// input for "file:-"): WAV, AU and whatever else libsndfile reads from a
// pipe. Two threads of its own do the waiting, so that a stream that is late
// or never sends holds up nothing: one moves the bytes from the descriptor
// into an inner pipe, counting them and keeping the first ones (the header),
// and can always be stopped; the other decodes the inner pipe with
// libsndfile into a queue of one channel's 16-bit samples at the stream's
// own rate. The run's thread takes them from the queue, converted to the
// card's rate by the band-limited converter when the stream has another, and
// gives silence where none have come. The end of the stream (or a stream
// that cannot be read) is said once on text row 30; silence follows.
//
// Before the first run the stream waits for the card (nothing is lost); when
// a run has ended, what arrives until the next one is dropped, as a live
// input's sound is.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/emulated/sample_source.h"
#include "platform/rate_converter.h"

namespace velka {

class StreamSource : public SampleSource {
 public:
  // Reads `fd` (taken over) under `name` ("standard input") for messages;
  // `channel` counts from 1. Returns at once: the stream's header is read on
  // the threads. nullptr with a one-line message when they cannot start.
  static std::unique_ptr<StreamSource> Open(int fd, const std::string& name, int channel, std::string* message);
  ~StreamSource() override;  // stops and joins the threads

  bool Start(int rate, std::string* message) override;
  void Stop() override;
  // Always `count` samples: the stream's, or silence where they have not
  // come (yet, or any more).
  int Read(int16_t* out, int count) override;
  std::string Describe() const override { return name_; }

  // The stream has ended and everything of it has been handed out (its end
  // was said on row 30).
  bool Finished() const { return announced_; }
  // The decoder has seen the end (or found the stream unreadable).
  bool Ended() const { return ended_.load(std::memory_order_acquire); }
  int StreamRate() const { return file_rate_.load(std::memory_order_acquire); }

 private:
  StreamSource() = default;
  void Pump();
  void Decode();
  void Finish(const std::string& message);  // decoder side: the last word
  bool HeaderKnown() const { return file_rate_.load(std::memory_order_acquire) > 0; }
  void SetUpConverter();
  void Say(const std::string& message);  // on text row 30
  std::string RateMessage(long long rate) const;
  int TakeStreamSamples(int16_t* out, int count);  // the queue, at the stream's rate
  int TakeConverted(int16_t* out, int count);

  std::string name_;
  int channel_ = 0;  // 0-based
  int input_ = -1;   // the descriptor read
  int inner_read_ = -1, inner_write_ = -1;
  std::thread pump_, decoder_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> discarding_{false};  // between runs: decoded sound is dropped
  // Written by the pump before pumped_ is set.
  std::vector<unsigned char> head_;
  int64_t total_bytes_ = 0;
  std::atomic<bool> pumped_{false};
  std::atomic<int64_t> header_rate_{-1};  // the rate the header names, once read
  // Written by the decoder: the rate once the header is read, the message
  // before ended_ is set.
  std::atomic<int> file_rate_{0};
  std::string end_message_;
  std::atomic<bool> ended_{false};
  std::unique_ptr<SampleFifo> queue_;

  // The run's thread.
  int rate_ = 0;              // the card's
  bool primed_ = false;       // enough has come to begin without gaps
  bool announced_ = false;
  RateConverter converter_;
  bool converter_failed_ = false;
  std::vector<int16_t> step_;
  std::span<const int16_t> ready_;
  bool flushed_ = false;
};

}  // namespace velka
