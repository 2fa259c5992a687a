// The sound card driver: the only code that talks to the card's DSP and the
// second DMA controller, byte by byte through the platform's port bus. It
// installs no interrupt handler; the card's interrupt is only acknowledged.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velka {

// The card description, filled at start-up and kept until exit.
struct CardDescription {
  std::string blaster;          // the BLASTER text
  uint16_t base_port = 0;       // "A" field, hexadecimal
  uint16_t interrupt_line = 0;  // "I" field; shown only
  uint16_t low_dma = 0;         // "D" field; shown only
  uint16_t high_dma = 0;        // "H" field; must be 5, 6 or 7
  float dsp_version = 0;
  int16_t reset_result = 0;     // 1 when the DSP answered 0xAA in time

  // Derived from the base port.
  uint16_t reset_port = 0;        // base + 0x6
  uint16_t read_data_port = 0;    // base + 0xA
  uint16_t write_port = 0;        // base + 0xC; bit 7 of a read = busy
  uint16_t read_status_port = 0;  // base + 0xE; bit 7 of a read = data available
  uint16_t ack16_port = 0;        // base + 0xF

  char missing_field = 0;         // the first of A, I, D, H the text lacks (0: none)
  bool silence_reported = false;  // "no answer" already said for this silence
};

extern CardDescription Card;

enum class TransferMode : int16_t {
  kCapture16,  // card to memory (runs)
  kOutput16,   // memory to card (playback)
};

// Controller registers common to channels 5..7, and the interrupt controller.
inline constexpr uint16_t kDmaMaskPort = 0xD4;
inline constexpr uint16_t kDmaModePort = 0xD6;
inline constexpr uint16_t kDmaFlipFlopPort = 0xD8;
inline constexpr uint16_t kPicCommandPort = 0x20;

// Software delays, in empty loop passes.
inline constexpr int kDspAccessDelay = 4000;
inline constexpr int kResetDelay = 1000;
inline constexpr int kResetAttempts = 30000;

// How long a DSP wait may last before the card counts as not answering.
inline constexpr double kDspWaitSeconds = 0.25;
inline constexpr long kDspWaitPolls = 200000;

// The BLASTER text into the card description and its ports, by the rule of
// platform/blaster.h.
void ParseBlasterText(std::string_view blaster);
// The same from the environment (an empty or missing variable gives base 0).
void ParseBlaster();
// The five ports from Card.base_port.
void DeriveCardPorts();

// A fixed software delay of `passes` empty loop passes. Its length in real
// time is left to the platform: it counts as one poll point.
void SoftwareDelay(int passes);
// All passes counted by SoftwareDelay since the program started.
int64_t SoftwareDelayPasses();

// Writes a command or data byte; 0, or -1 when the card stayed busy.
int WriteDsp(uint8_t value);
// The next byte from the DSP, or -1 when none came in time.
int ReadDsp();
// 1 when the DSP answered 0xAA in fewer than kResetAttempts reads, else 0
// (it reads up to kResetAttempts times).
int16_t ResetDsp();
// Major + minor / 100; 0 when the DSP did not answer.
float GetDspVersion();
// Input rate (0x42) and output rate (0x41), high byte first.
void SetSampleRate(int32_t rate);

// Programs the DMA channel for the capture ring and starts the card's 16-bit
// auto-initialised transfer. -1 (nothing written) when the high channel is
// not 5, 6 or 7.
int StartTransfer(TransferMode mode, int16_t channels, int32_t rate);
// The channel's current-count register: words still to move, minus one.
uint16_t ReadDmaCount();
void AckDspInterrupt();
void StopTransfer();

// Start-up checks, in order, with their messages. `ask` prints a prompt
// (followed by " ? ") and returns the line typed. Returns 0 when the card may
// be used, 1 when the program must end (no base port, a DSP below 3.00, or a
// high DMA channel other than 5, 6 or 7).
using PromptLine = std::function<std::string(std::string_view prompt)>;
int CheckSoundCard(const PromptLine& ask);

}  // namespace velka
