#include "platform/emulated/stream_source.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/channel_words.h"
#include "platform/emulated/stream_layout.h"
#include "platform/platform.h"
#include "platform/sound_file_decode.h"
#include "platform/sound_libraries.h"

namespace velka {

namespace {

constexpr int kMessageRow = 30;
constexpr size_t kPumpBytes = 1 << 15;
constexpr size_t kHeadBytes = 1 << 16;
constexpr int kPollMilliseconds = 50;
constexpr int kDecodeFrames = 2048;
// A quarter of a second of the stream is gathered before the first sample
// is handed out, so that a stream arriving at the card's own pace (a
// recorder on the other end of the pipe) is not cut by gaps.
constexpr double kLeadSeconds = 0.25;

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

}  // namespace

std::unique_ptr<StreamSource> StreamSource::Open(int fd, const std::string& name, int channel, std::string* message) {
  std::unique_ptr<StreamSource> source(new StreamSource());
  source->name_ = name;
  source->channel_ = channel - 1;
  source->input_ = fd;
  source->queue_ = std::make_unique<SampleFifo>();
  source->step_.resize(RateConverter::kStepSamples);
  source->head_.reserve(kHeadBytes);
  int inner[2];
  if (channel < 1 || pipe2(inner, O_CLOEXEC) != 0) {
    *message = channel < 1 ? name + ": no channel " + std::to_string(channel)
                           : "cannot read " + name + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  source->inner_read_ = inner[0];
  source->inner_write_ = inner[1];
  StreamSource* s = source.get();
  source->pump_ = std::thread([s] { s->Pump(); });
  source->decoder_ = std::thread([s] { s->Decode(); });
  return source;
}

StreamSource::~StreamSource() {
  stopping_.store(true, std::memory_order_release);
  if (pump_.joinable()) pump_.join();  // closes the inner pipe's writing end
  if (decoder_.joinable()) decoder_.join();
  if (inner_read_ >= 0) close(inner_read_);
  if (inner_write_ >= 0) close(inner_write_);
  if (input_ >= 0) close(input_);
}

// The bytes of the stream into the inner pipe as they come, until the
// stream ends or the source is stopped; then the inner pipe's writing end is
// closed, which is the decoder's end of the stream.
void StreamSource::Pump() {
  // A decoder gone before the pump: the write fails instead of a signal.
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
  unsigned char buffer[kPumpBytes];
  while (!stopping_.load(std::memory_order_acquire)) {
    pollfd in{input_, POLLIN, 0};
    const int ready = poll(&in, 1, kPollMilliseconds);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t got = read(input_, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;  // the end of the stream, or it cannot be read
    if (head_.size() < kHeadBytes) {
      head_.insert(head_.end(), buffer, buffer + std::min<size_t>(static_cast<size_t>(got), kHeadBytes - head_.size()));
      // The header's rate, for a rate the decoder refuses without a word.
      StreamLayout layout;
      ReadStreamLayout(head_.data(), head_.size(), &layout);
      if (layout.rate >= 0) header_rate_.store(layout.rate, std::memory_order_release);
    }
    total_bytes_ += got;
    // Written whole, waiting while the decoder is behind, unless stopped.
    for (ssize_t at = 0; at < got && !stopping_.load(std::memory_order_acquire);) {
      pollfd out{inner_write_, POLLOUT, 0};
      if (poll(&out, 1, kPollMilliseconds) <= 0) continue;
      const ssize_t put = write(inner_write_, buffer + at, static_cast<size_t>(got - at));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        stopping_.store(true, std::memory_order_release);
        break;
      }
      at += put;
    }
  }
  pumped_.store(true, std::memory_order_release);
  close(inner_write_);
  inner_write_ = -1;
}

// A rate the program does not read, said in words that fit the row.
std::string StreamSource::RateMessage(long long rate) const {
  return name_ + " has a rate of " + std::to_string(rate) + " Hz; 1 kHz to 768 kHz are read";
}

void StreamSource::Finish(const std::string& message) {
  end_message_ = message;
  ended_.store(true, std::memory_order_release);
}

void StreamSource::Decode() {
  SF_INFO info{};
  SNDFILE* file = lazy::sf_open_fd(inner_read_, SFM_READ, &info, SF_FALSE);
  if (file == nullptr) {
    const int64_t rate = header_rate_.load(std::memory_order_acquire);
    if (stopping_.load())
      Finish("");
    else if (rate >= 0 && (rate < kLowestFileRate || rate > kHighestFileRate))
      Finish(RateMessage(rate));
    else
      Finish(name_ + " is not a sound stream; silence from here on");
    return;
  }
  if (info.samplerate < kLowestFileRate || info.samplerate > kHighestFileRate || info.channels <= 0 ||
      channel_ >= info.channels) {
    lazy::sf_close(file);
    Finish(info.samplerate < kLowestFileRate || info.samplerate > kHighestFileRate
               ? RateMessage(info.samplerate)
               : name_ + " has " + std::to_string(info.channels) + " channel(s), not a channel " +
                     std::to_string(channel_ + 1));
    return;
  }
  lazy::sf_command(file, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
  file_rate_.store(info.samplerate, std::memory_order_release);
  std::vector<double> frames(static_cast<size_t>(kDecodeFrames) * info.channels);
  int16_t words[kDecodeFrames];
  while (!stopping_.load(std::memory_order_acquire)) {
    const sf_count_t got = lazy::sf_readf_double(file, frames.data(), kDecodeFrames);
    if (got <= 0) break;
    ChannelWords(frames.data(), static_cast<int>(got), info.channels, channel_, words);
    // Into the queue, waiting for room while a run takes from it.
    for (int at = 0; at < got && !stopping_.load(std::memory_order_acquire);) {
      if (discarding_.load(std::memory_order_acquire)) break;
      const int room = static_cast<int>(std::min<uint32_t>(queue_->Room(), static_cast<uint32_t>(got - at)));
      if (room == 0) {
        Pause();
        continue;
      }
      queue_->Push(words + at, room);
      at += room;
    }
  }
  lazy::sf_close(file);
  // The bytes of a frame cut off at the end, which the decoder dropped.
  while (!pumped_.load(std::memory_order_acquire) && !stopping_.load(std::memory_order_acquire)) Pause();
  StreamLayout layout;
  const bool cut = pumped_.load(std::memory_order_acquire) && ReadStreamLayout(head_.data(), head_.size(), &layout) &&
                   PartialFrameBytes(layout, total_bytes_) != 0;
  Finish(cut ? name_ + " ended in the middle of a sample; silence from here on"
             : name_ + " has ended; silence from here on");
}

bool StreamSource::Start(int rate, std::string*) {
  rate_ = rate;
  ready_ = {};
  flushed_ = false;
  if (discarding_.load(std::memory_order_acquire)) {
    // What came between the runs is not this run's.
    int16_t drop[1024];
    while (queue_->Pop(drop, 1024) > 0) {
    }
    discarding_.store(false, std::memory_order_release);
    primed_ = false;
  }
  converter_.Close();
  converter_failed_ = false;
  if (HeaderKnown()) SetUpConverter();
  return true;
}

void StreamSource::Stop() { discarding_.store(true, std::memory_order_release); }

void StreamSource::SetUpConverter() {
  const int from = StreamRate();
  std::string message;
  converter_failed_ = rate_ > 0 && from != rate_ && !converter_.Open(from, rate_, &message);
  if (converter_failed_) Say(message);
}

void StreamSource::Say(const std::string& message) {
  TextScreen& text = Pc().text;
  text.ClearRow(kMessageRow);
  text.PrintAt(kMessageRow, 1, message.substr(0, 72), text.Colour());
}

int StreamSource::TakeStreamSamples(int16_t* out, int count) { return queue_->Pop(out, count); }

int StreamSource::TakeConverted(int16_t* out, int count) {
  const bool ended = ended_.load(std::memory_order_acquire);
  int done = 0;
  while (done < count) {
    if (ready_.empty()) {
      if (flushed_) break;
      // Whole steps while the stream goes on; the rest and the filter's
      // last samples once it has ended.
      const uint32_t waiting = queue_->Available();
      if (waiting >= static_cast<uint32_t>(RateConverter::kStepSamples) || (ended && waiting > 0)) {
        const int got = TakeStreamSamples(step_.data(), RateConverter::kStepSamples);
        ready_ = converter_.Convert(step_.data(), got);
      } else if (ended) {
        ready_ = converter_.Flush();
        flushed_ = ready_.empty();
      } else {
        break;  // late: silence for now
      }
      continue;
    }
    done += TakeReady(&ready_, out + done, count - done);
  }
  return done;
}

int StreamSource::Read(int16_t* out, int count) {
  int done = 0;
  const bool ended = ended_.load(std::memory_order_acquire);
  if (HeaderKnown()) {
    if (rate_ > 0 && StreamRate() != rate_ && !converter_.Active() && !converter_failed_) SetUpConverter();
    const double lead = std::min<double>(kLeadSeconds * StreamRate(), SampleFifo::kCapacity / 2);
    if (!primed_) primed_ = ended || queue_->Available() >= lead;
    if (primed_) done = converter_.Active() ? TakeConverted(out, count) : TakeStreamSamples(out, count);
  }
  std::fill(out + done, out + count, int16_t{0});
  // Said once, when all of the stream has been handed out.
  const bool drained = queue_->Available() == 0 && (!converter_.Active() || flushed_);
  if (ended && drained && !announced_) {
    announced_ = true;
    if (!end_message_.empty()) Say(end_message_);
  }
  return count;
}

}  // namespace velka
