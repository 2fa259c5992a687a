/*
 * Emulates the sound card's DSP behind its ports: Out collects a command byte and its parameters,
 * Execute acts on the complete command, and In hands back answers and status. A transfer has no
 * thread or timer of its own here. When the count is read or the transfer pauses, CatchUp works
 * out how many frames are due by the clock, or takes what a live source holds, and MoveFrames
 * carries them between source or sink and the DMA channel. Direction and stereo mode must
 * therefore stay unchanged until a running transfer has been caught up.
 */
#include "platform/emulated/sound_dsp.h"

#include <algorithm>
#include <cmath>

namespace velka {

namespace {

// Parameter bytes that follow each command byte; commands not listed take none.
struct CommandLength {
  uint8_t first;
  uint8_t last;
  uint8_t params;
};
constexpr CommandLength kCommandLengths[] = {
    {0x10, 0x10, 1},  // direct DAC output, 8 bits
    {0x14, 0x14, 2},  // 8-bit single-cycle output: length
    {0x40, 0x40, 1},  // time constant
    {0x41, 0x42, 2},  // output / input rate, high byte first
    {0x48, 0x48, 2},  // block size
    {0xB0, 0xCF, 3},  // 16- and 8-bit transfers: mode, length low, length high
    {0xE0, 0xE0, 1},  // identification: answers the complement
    {0xE4, 0xE4, 1},  // write test register
};

// A result of 0 makes Out execute the command as soon as its byte arrives.
int ParamsOf(uint8_t command) {
  for (const CommandLength& c : kCommandLengths)
    if (command >= c.first && command <= c.last) return c.params;
  return 0;
}

// Bits of a 0xBx transfer command and of its mode byte.
constexpr uint8_t kTransferInput = 0x08;  // A/D; clear: D/A
constexpr uint8_t kTransferAutoInit = 0x04;
constexpr uint8_t kModeStereo = 0x20;

// The start-up sound on the direct DAC is a short square wave; without a
// listener the card lets the speaker sound a short tone for each burst.
constexpr double kDacBurstGapSeconds = 0.25;
constexpr double kDacToneHz = 1000.0;
constexpr double kDacToneSeconds = 0.1;

// Bounds the buffers on the stack in MoveFrames; longer moves take several passes.
constexpr int kChunkFrames = 1024;

}  // namespace

SoundDsp::SoundDsp(Platform& pc, IoPort base, int high_channel, DmaController& dma, const DspConfig& config)
    : pc_(pc), base_(base), high_channel_(high_channel), dma_(dma), config_(config) {
  ports_ = pc.ports.Register(base, 16, this);
  dma_.SetRequester(high_channel_, this);
  pc_.card_wait = this;
  pc_.card_position = this;
}

SoundDsp::~SoundDsp() {
  // The hooks are cleared only while they still point here, so one that another object has taken
  // over survives.
  if (pc_.card_wait == this) pc_.card_wait = nullptr;
  if (pc_.card_position == this) pc_.card_position = nullptr;
  dma_.SetRequester(high_channel_, nullptr);
  if (source_started_ && source_ != nullptr) source_->Stop();
}

// Without a clock the time stands at 0, so transfers paced by the clock do not advance.
double SoundDsp::Now() const { return pc_.clock != nullptr ? pc_.clock->Seconds() : 0.0; }

void SoundDsp::Answer(uint8_t value) {
  if (answer_count_ == static_cast<int>(sizeof answers_)) return;  // the DSP's queue is full
  answers_[(answer_head_ + answer_count_) % sizeof answers_] = value;
  ++answer_count_;
}

uint8_t SoundDsp::In(IoPort port) {
  switch (port - base_) {
    case kReadData:
      if (answer_count_ > 0) {
        last_read_ = answers_[answer_head_];
        answer_head_ = (answer_head_ + 1) % static_cast<int>(sizeof answers_);
        --answer_count_;
      }
      // Reading an empty queue repeats the last byte taken from it.
      return last_read_;
    case kWrite:
      // Each poll uses up one of the busy answers that the last write set up.
      if (busy_reads_ > 0) {
        --busy_reads_;
        return kReady | kBit7;
      }
      return kReady;
    case kReadStatus:
      return answer_count_ > 0 ? (kReady | kBit7) : kReady;
    case kAck16:
      irq16_pending_ = false;
      return kUnmappedPortValue;
    default:
      return kUnmappedPortValue;
  }
}

void SoundDsp::Out(IoPort port, uint8_t value) {
  switch (port - base_) {
    case kReset:
      if (value & 1) {
        reset_high_ = true;
      } else if (reset_high_) {
        // The reset happens when bit 0 falls: a 1 and then a 0 are needed, and a 0 alone does
        // nothing.
        reset_high_ = false;
        Reset();
      }
      break;
    case kWrite:
      busy_reads_ = config_.busy_reads_after_write;
      // A negative count means that no command is open, so this byte starts one.
      if (params_needed_ < 0) {
        command_ = value;
        params_needed_ = ParamsOf(value);
        params_have_ = 0;
      } else {
        params_[params_have_++] = value;
      }
      if (params_have_ == params_needed_) {
        params_needed_ = -1;
        Execute();
      }
      break;
    default:
      break;
  }
}

void SoundDsp::Reset() {
  // Pausing comes first because its catch-up still reads the source and may raise the interrupt
  // flag that is cleared below.
  if (running_) Pause();
  if (source_started_ && source_ != nullptr) source_->Stop();
  source_started_ = false;
  answer_count_ = 0;
  answer_head_ = 0;
  params_needed_ = -1;
  irq16_pending_ = false;
  Answer(kResetAnswer);
}

void SoundDsp::Execute() {
  const uint8_t c = command_;
  if (c == 0x10) {
    DirectDac(params_[0]);
  } else if (c == 0x40) {
    // A time constant of 211 gives 1000000 / 45 = 22222 samples per second.
    const int rate = 1000000 / (256 - params_[0]);
    input_rate_ = output_rate_ = static_cast<uint16_t>(rate);
  } else if (c == 0x41) {
    // Bytes 0xAC and 0x44 give 0xAC44, which is 44100.
    output_rate_ = static_cast<uint16_t>((params_[0] << 8) | params_[1]);
  } else if (c == 0x42) {
    input_rate_ = static_cast<uint16_t>((params_[0] << 8) | params_[1]);
  } else if (c >= 0xB0 && c <= 0xBF) {
    StartTransfer(c);
  } else if (c == 0xD5 || c == 0xD0) {
    Pause();
  } else if (c == 0xD6 || c == 0xD4) {
    Continue();
  } else if (c == 0xE0) {
    Answer(static_cast<uint8_t>(~params_[0]));
  } else if (c == 0xE1) {
    Answer(config_.version_major);
    Answer(config_.version_minor);
  }
}

void SoundDsp::StartTransfer(uint8_t command) {
  // The old transfer is settled before its direction, length and flags are overwritten.
  if (running_) Pause();
  input_ = (command & kTransferInput) != 0;
  auto_init_ = (command & kTransferAutoInit) != 0;
  single_cycle_done_ = false;
  transfer_mode_ = params_[0];
  stereo_ = (transfer_mode_ & kModeStereo) != 0;
  // The command carries the length less one, counted in samples and not frames: 0xFF, 0x03 means
  // 1024. The largest value, 65536, needs more than 16 bits.
  transfer_length_ = static_cast<uint32_t>(params_[1] | (params_[2] << 8)) + 1;
  samples_in_block_ = 0;
  irq16_pending_ = false;
  if (source_started_ && source_ != nullptr) source_->Stop();
  source_started_ = false;
  if (input_ && source_ != nullptr) {
    std::string message;
    source_started_ = source_->Start(input_rate_, &message);
    // The baseline for CatchUp, so that only later losses are made up with silence.
    dropped_seen_ = source_started_ ? source_->Dropped() : 0;
  }
  Continue();
}

void SoundDsp::Pause() {
  if (!running_) return;
  // Moves what fell due up to this moment; the time spent paused is not counted, as Continue takes
  // a new starting point.
  CatchUp();
  running_ = false;
}

void SoundDsp::Continue() {
  if (transfer_length_ == 0 || single_cycle_done_) return;  // nothing to go on with
  running_ = true;
  started_at_ = Now();
  // Frames already moved become the base for the new start time. The total runs on across pauses
  // and transfers.
  frames_due_base_ = frames_moved_;
}

void SoundDsp::BeforeCountRead() {
  if (pc_.host != nullptr)
    pc_.host->PollPoint();
  else if (pc_.clock != nullptr)
    pc_.clock->PollPoint();
  // Comes after the poll, so that the clock is read as late as possible.
  CatchUp();
}

void SoundDsp::WaitForWords(int words) {
  const uint16_t rate = input_ ? input_rate_ : output_rate_;
  if (!running_ || rate == 0 || words <= 0 || pc_.clock == nullptr) return;
  // An odd word count in stereo rounds up to a whole frame: 3 words need 2 frames.
  const double frames = stereo_ ? (words + 1) / 2 : words;
  const double longest = pc_.host != nullptr ? pc_.host->LongestCardWait() : kMaxCardWaitSeconds;
  // One frame more, so that the block is surely complete at the next read.
  pc_.clock->Sleep(std::min((frames + 1) / rate, longest));
}

int64_t SoundDsp::WordsMoved() { return dma_.Channel(high_channel_).words_moved; }

void SoundDsp::CatchUp() {
  if (!running_) return;
  if (input_ && source_started_ && source_->Live()) {
    // Waiting samples go first, because the dropped ones came after them. Zeros then take the
    // place of the dropped ones, which keeps the recording's length in step with real time.
    MoveFrames(-1);
    const uint64_t dropped = source_->Dropped();
    if (dropped > dropped_seen_) {
      const uint64_t missing = dropped - dropped_seen_;
      dropped_seen_ = dropped;
      MoveFrames(static_cast<int64_t>(missing), true);
    }
    return;
  }
  const uint16_t rate = input_ ? input_rate_ : output_rate_;
  // Measured from the last Continue and not from the last call, so fractions of a frame do not add
  // up to an error: 0.01 s at 44100 Hz makes 441 frames due in total.
  const double elapsed = Now() - started_at_;
  if (rate == 0 || elapsed <= 0) return;
  // A small allowance keeps whole-sample instants from rounding down.
  const auto due = frames_due_base_ + static_cast<int64_t>(std::floor(elapsed * rate + 1e-6));
  if (due > frames_moved_) MoveFrames(due - frames_moved_);
}

// Moves `frames` frames (or, with -1, whatever a live source has) between the
// converter and memory; with `silence`, zero samples instead of the source's.
void SoundDsp::MoveFrames(int64_t frames, bool silence) {
  int16_t mono[kChunkFrames];
  int16_t words[2 * kChunkFrames];
  const int per_frame = stereo_ ? 2 : 1;
  const bool live = frames < 0;
  while (live || frames > 0) {
    int n = live ? kChunkFrames : static_cast<int>(std::min<int64_t>(frames, kChunkFrames));
    if (!auto_init_) {
      const uint32_t left = transfer_length_ - samples_in_block_;
      // A single-cycle transfer stops at its length, rounded up to a whole frame: 5 samples left
      // in stereo give 3 frames.
      n = std::min<int>(n, static_cast<int>((left + per_frame - 1) / per_frame));
    }
    if (input_) {
      int got = 0;
      if (source_started_ && !silence) got = source_->Read(mono, n);
      if (live) {
        if (got == 0) break;
        n = got;
      }
      // Whatever the source did not deliver becomes silence, so the frame count still follows the
      // clock. With no source started, that is the whole chunk.
      std::fill(mono + got, mono + n, int16_t{0});
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < per_frame; ++k) words[i * per_frame + k] = mono[i];
      dma_.Transfer(high_channel_, DmaDirection::kToMemory, words, n * per_frame);
    } else {
      const int moved = dma_.Transfer(high_channel_, DmaDirection::kFromMemory, words, n * per_frame);
      // If the DMA channel supplies fewer words than asked, the rest plays as silence.
      std::fill(words + moved, words + n * per_frame, int16_t{0});
      // The sink gets one channel: in stereo, the first word of each frame.
      for (int i = 0; i < n; ++i) mono[i] = words[i * per_frame];
      if (sink_ != nullptr) sink_->Play(mono, n, output_rate_);
    }
    frames_moved_ += n;
    // A live move has no count to run down; it ends when the source is empty or a single-cycle
    // block completes.
    if (!live) frames -= n;
    samples_in_block_ += static_cast<uint32_t>(n * per_frame);
    // One chunk may complete several short auto-init blocks. They share one pending flag, so the
    // program sees a single interrupt until it acknowledges it.
    while (samples_in_block_ >= transfer_length_) {
      samples_in_block_ -= transfer_length_;
      irq16_pending_ = true;
      if (!auto_init_) {
        running_ = false;
        single_cycle_done_ = true;
        return;
      }
    }
  }
}

void SoundDsp::DirectDac(uint8_t value) {
  ++direct_dac_bytes_;
  last_dac_value_ = value;
  if (dac_listener_) {
    dac_listener_(value);
    return;
  }
  const double now = Now();
  if (pc_.speaker != nullptr && now - last_dac_at_ > kDacBurstGapSeconds) pc_.speaker->Tone(kDacToneHz, kDacToneSeconds);
  // Updated for every byte, so a steady stream counts as one burst and starts one tone; the next
  // needs a pause of more than 0.25 s.
  last_dac_at_ = now;
}

}  // namespace velka
