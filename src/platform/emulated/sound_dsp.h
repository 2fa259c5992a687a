// The emulated 16-bit sound card's DSP at its base port: reset, read data,
// write command/data (bit 7 of a read = busy), read status (bit 7 = data
// available) and the 16-bit interrupt acknowledge. It answers the commands the
// system uses: direct DAC output 0x10, output and input rate 0x41/0x42, the
// 16-bit transfers 0xB0..0xBF with their mode and length bytes (without the
// auto-initialise bit a transfer ends after one length), pause and
// continue 0xD5/0xD6, and the version query 0xE1.
//
// A running transfer moves one word per sample (two for stereo) through its
// high DMA channel. It is brought up to date lazily: whenever the logic reads
// the channel's count register (one poll point of the platform), the samples
// the clock says are due since the transfer started are taken from the
// sample source (capture) or handed to the sink (playback). A live source
// delivers what has arrived instead; samples it had to drop (nobody read the
// count for a long while, as in a pause) are written as silence after the
// ones it kept, so that the card's position still moves on by every sample
// the device captured, as a card that never stops writing does.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/emulated/dma_controller.h"
#include "platform/emulated/sample_source.h"
#include "platform/platform.h"

namespace velka {

struct DspConfig {
  uint8_t version_major = 4;
  uint8_t version_minor = 5;
  // Reads of the write port that show "busy" after each byte written; the
  // driver must wait them out.
  int busy_reads_after_write = 0;
};

// Where played samples go (SDL audio output, or a test's record).
class SampleSink {
 public:
  virtual ~SampleSink() = default;
  virtual void Play(const int16_t* samples, int count, int rate) = 0;
};

class SoundDsp : public PortDevice, public DmaRequester, public CardWait, public CardPosition {
 public:
  // Register offsets from the base port.
  enum Register : uint16_t {
    kReset = 0x6,
    kReadData = 0xA,
    kWrite = 0xC,
    kReadStatus = 0xE,
    kAck16 = 0xF,
  };
  static constexpr uint8_t kResetAnswer = 0xAA;
  static constexpr uint8_t kReady = 0x7F;  // bit 7 clear
  static constexpr uint8_t kBit7 = 0x80;

  // The platform gives the clock and host (looked up when needed, so they may
  // be installed after the card) and the speaker.
  SoundDsp(Platform& pc, IoPort base, int high_channel, DmaController& dma, const DspConfig& config);
  ~SoundDsp() override;

  uint8_t In(IoPort port) override;
  void Out(IoPort port, uint8_t value) override;
  void BeforeCountRead() override;
  // Sleeps on the clock for the time `words` more words take at the rate in
  // use (stereo: two words a frame), bounded by the host's LongestCardWait.
  void WaitForWords(int words) override;
  // The words its DMA channel has moved since the channel was programmed.
  int64_t WordsMoved() override;

  void SetSource(SampleSource* source) { source_ = source; }
  void SetSink(SampleSink* sink) { sink_ = sink; }
  // Each direct DAC byte, for whoever wants to hear the start-up sound.
  void SetDirectDacListener(std::function<void(uint8_t)> listener) { dac_listener_ = std::move(listener); }

  // Brings a running transfer up to the clock (what a count read does).
  void CatchUp();

  IoPort Base() const { return base_; }
  int HighChannel() const { return high_channel_; }
  bool Running() const { return running_; }
  bool Input() const { return input_; }
  uint16_t InputRate() const { return input_rate_; }
  uint16_t OutputRate() const { return output_rate_; }
  uint8_t TransferMode() const { return transfer_mode_; }
  uint32_t TransferLength() const { return transfer_length_; }
  bool Interrupt16Pending() const { return irq16_pending_; }
  int64_t SamplesMoved() const { return frames_moved_; }
  int DirectDacBytes() const { return direct_dac_bytes_; }
  uint8_t LastDirectDacValue() const { return last_dac_value_; }

 private:
  void Reset();
  void Answer(uint8_t value);
  void Execute();
  void StartTransfer(uint8_t command);
  void Pause();
  void Continue();
  void MoveFrames(int64_t frames, bool silence = false);
  void DirectDac(uint8_t value);
  double Now() const;

  Platform& pc_;
  IoPort base_;
  int high_channel_;
  DmaController& dma_;
  DspConfig config_;
  SampleSource* source_ = nullptr;
  SampleSink* sink_ = nullptr;
  std::function<void(uint8_t)> dac_listener_;
  PortHandle ports_;

  // Answers waiting to be read.
  uint8_t answers_[16] = {};
  int answer_head_ = 0;
  int answer_count_ = 0;
  uint8_t last_read_ = 0;
  bool reset_high_ = false;
  int busy_reads_ = 0;

  // Command being assembled: the command byte and its parameter bytes.
  uint8_t command_ = 0;
  uint8_t params_[3] = {};
  int params_needed_ = -1;  // -1: waiting for a command byte
  int params_have_ = 0;

  uint16_t input_rate_ = 0;
  uint16_t output_rate_ = 0;

  bool running_ = false;  // transfer started and not paused
  bool input_ = true;
  bool stereo_ = false;
  uint8_t transfer_mode_ = 0;
  uint32_t transfer_length_ = 0;  // samples per interrupt
  uint32_t samples_in_block_ = 0;
  bool auto_init_ = true;         // clear: the transfer ends after one length
  bool single_cycle_done_ = false;
  bool irq16_pending_ = false;
  double started_at_ = 0;         // clock when the pacing began
  int64_t frames_due_base_ = 0;   // frames moved before that
  int64_t frames_moved_ = 0;
  bool source_started_ = false;
  uint64_t dropped_seen_ = 0;     // a live source's dropped samples already stood in for

  int direct_dac_bytes_ = 0;
  uint8_t last_dac_value_ = 0;
  double last_dac_at_ = -1e9;
};

}  // namespace velka
