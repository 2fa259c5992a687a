// The PC's second 8237A DMA controller, which serves the 16-bit channels 4..7,
// with the page registers of channels 5..7. Word addressing: a channel's
// address register counts words, and the physical address of a transfer is
// (page & 0xFE) * 65536 + address * 2, so a transfer stays inside one 128 KB
// block. The current-count register holds the words still to move minus one;
// it counts down as words move and, with auto-initialisation, reloads from the
// base registers after the last word.
#pragma once
#include <cstdint>

#include "platform/physical_memory.h"
#include "platform/port_bus.h"

namespace velka {

enum class DmaDirection {
  kToMemory,    // "write transfer": device to memory (capture)
  kFromMemory,  // "read transfer": memory to device (playback)
};

// The device that asks for transfers on a channel (the sound card). It is told
// before the count is read, so that it can bring the transfer up to date.
class DmaRequester {
 public:
  virtual ~DmaRequester() = default;
  virtual void BeforeCountRead() = 0;
};

// One channel's registers as plain fields.
struct DmaChannel {
  uint16_t base_address = 0;
  uint16_t base_count = 0;
  uint16_t current_address = 0;
  uint16_t current_count = 0;
  uint8_t page = 0;
  uint8_t mode = 0;
  bool masked = true;
  bool terminal_count = false;  // reached since the status register was last read
  // Words moved since the count register was last written, without a wrap:
  // with auto-initialisation the count reloads at every pass, this goes on.
  int64_t words_moved = 0;
  DmaRequester* requester = nullptr;

  bool AutoInit() const { return (mode & 0x10) != 0; }
  bool Decrement() const { return (mode & 0x20) != 0; }
  // Transfer type, bits 3..2 of the mode: 01 write (to memory), 10 read.
  bool Writes() const { return ((mode >> 2) & 3) == 1; }
  bool Reads() const { return ((mode >> 2) & 3) == 2; }
};

class DmaController : public PortDevice {
 public:
  // Controller ports 0xC0..0xDF, one register every second port.
  static constexpr IoPort kFirstPort = 0xC0;
  static constexpr uint32_t kPortCount = 0x20;
  // Page registers of channels 6, 7 and 5 (0x89, 0x8A, 0x8B).
  static constexpr IoPort kFirstPagePort = 0x89;
  static constexpr uint32_t kPagePortCount = 3;

  // Register offsets from kFirstPort.
  enum Register : uint16_t {
    kStatusCommand = 0x10,   // 0xD0
    kRequest = 0x12,         // 0xD2
    kSingleMask = 0x14,      // 0xD4
    kMode = 0x16,            // 0xD6
    kClearFlipFlop = 0x18,   // 0xD8
    kMasterClear = 0x1A,     // 0xDA
    kClearMask = 0x1C,       // 0xDC
    kWriteAllMask = 0x1E,    // 0xDE
  };

  DmaController(PortBus& bus, PhysicalMemory& memory);

  uint8_t In(IoPort port) override;
  void Out(IoPort port, uint8_t value) override;

  // Channel 4..7 (or 0..3 within the controller).
  DmaChannel& Channel(int channel) { return channels_[channel & 3]; }
  void SetRequester(int channel, DmaRequester* requester) { Channel(channel).requester = requester; }
  bool FlipFlopHigh() const { return flip_flop_high_; }

  // The one transfer path for both directions: moves up to `count` words
  // between `words` and memory through the channel's registers. Returns the
  // words moved: 0 when the channel is masked or programmed for the other
  // direction; fewer than asked when a single-cycle transfer ends.
  int Transfer(int channel, DmaDirection direction, int16_t* words, int count);

 private:
  uint8_t ReadWordRegister(uint16_t value);
  void WriteWordRegister(uint16_t* base, uint16_t* current, uint8_t value);
  void MoveWord(DmaChannel& ch, DmaDirection direction, int16_t* word);
  int MoveRun(DmaChannel& ch, DmaDirection direction, int16_t* words, int count);

  PhysicalMemory& memory_;
  DmaChannel channels_[4];
  bool flip_flop_high_ = false;
  uint8_t command_ = 0;
  PortHandle controller_ports_;
  PortHandle page_ports_;
};

}  // namespace velka
