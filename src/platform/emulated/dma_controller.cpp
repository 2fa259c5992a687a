/*
 * Answers the port reads and writes that program four DMA channels, and moves 16-bit words between
 * a device's buffer and physical memory as those registers direct. In and Out try the page ports
 * first, then split the rest into address and count registers below offset 0x10 and control
 * registers from there up. One flip-flop, shared by the channels, picks the low or high byte of a
 * 16-bit register. Transfer repeats MoveRun, which advances the same current registers that In
 * reads back.
 */
#include "platform/emulated/dma_controller.h"

#include <algorithm>
#include <cstring>

namespace velka {

namespace {

// Channel within the controller (0..3) for a page register port.
int PageChannel(IoPort port) {
  switch (port) {
    case 0x89: return 2;  // channel 6
    case 0x8A: return 3;  // channel 7
    case 0x8B: return 1;  // channel 5
    default: return -1;
  }
}

// Page 0x03 with address 0x8000 gives 0x20000 + 0x10000 = 0x30000. Bit 0 of the page is dropped
// because the doubled address supplies bit 16 itself.
uint32_t PhysicalAddress(const DmaChannel& ch) {
  return (uint32_t{ch.page & 0xFEu} << 16) + (uint32_t{ch.current_address} << 1);
}

}  // namespace

DmaController::DmaController(PortBus& bus, PhysicalMemory& memory) : memory_(memory) {
  controller_ports_ = bus.Register(kFirstPort, kPortCount, this);
  page_ports_ = bus.Register(kFirstPagePort, kPagePortCount, this);
}

uint8_t DmaController::ReadWordRegister(uint16_t value) {
  const uint8_t byte = flip_flop_high_ ? static_cast<uint8_t>(value >> 8) : static_cast<uint8_t>(value);
  flip_flop_high_ = !flip_flop_high_;
  return byte;
}

// The byte goes into the base register and the whole base is then copied to the current one, so
// 0x34 followed by 0x12 leaves both at 0x1234. The flip-flop must be low before the pair, which a
// write to kClearFlipFlop or kMasterClear ensures.
void DmaController::WriteWordRegister(uint16_t* base, uint16_t* current, uint8_t value) {
  if (flip_flop_high_)
    *base = static_cast<uint16_t>((*base & 0x00FF) | (value << 8));
  else
    *base = static_cast<uint16_t>((*base & 0xFF00) | value);
  *current = *base;
  flip_flop_high_ = !flip_flop_high_;
}

uint8_t DmaController::In(IoPort port) {
  const int page_channel = PageChannel(port);
  if (page_channel >= 0) return channels_[page_channel].page;
  const uint16_t offset = static_cast<uint16_t>(port - kFirstPort);
  if (offset < 0x10) {
    if (offset & 1) return kUnmappedPortValue;  // the controller decodes even ports only
    // Four offsets per channel: port 0xC6 is offset 6, so index 1 (channel 5), and its bit 1
    // selects the count.
    DmaChannel& ch = channels_[offset >> 2];
    if ((offset & 2) == 0) return ReadWordRegister(ch.current_address);
    // The requester brings the transfer up to date before the low byte is
    // latched, so the two bytes of one read belong together.
    if (!flip_flop_high_ && ch.requester != nullptr) ch.requester->BeforeCountRead();
    return ReadWordRegister(ch.current_count);
  }
  switch (offset) {
    case kStatusCommand: {
      uint8_t status = 0;
      for (int i = 0; i < 4; ++i) {
        if (channels_[i].terminal_count) status |= static_cast<uint8_t>(1 << i);
        channels_[i].terminal_count = false;
      }
      return status;
    }
    default:
      return kUnmappedPortValue;
  }
}

void DmaController::Out(IoPort port, uint8_t value) {
  const int page_channel = PageChannel(port);
  if (page_channel >= 0) {
    channels_[page_channel].page = value;
    return;
  }
  const uint16_t offset = static_cast<uint16_t>(port - kFirstPort);
  if (offset < 0x10) {
    if (offset & 1) return;
    DmaChannel& ch = channels_[offset >> 2];
    if ((offset & 2) == 0)
      WriteWordRegister(&ch.base_address, &ch.current_address, value);
    else {
      WriteWordRegister(&ch.base_count, &ch.current_count, value);
      ch.words_moved = 0;
    }
    return;
  }
  switch (offset) {
    case kStatusCommand: command_ = value; break;
    case kSingleMask: channels_[value & 3].masked = (value & 4) != 0; break;
    case kMode: channels_[value & 3].mode = value; break;
    case kClearFlipFlop: flip_flop_high_ = false; break;
    case kMasterClear:
      flip_flop_high_ = false;
      command_ = 0;
      for (DmaChannel& ch : channels_) ch.masked = true;
      break;
    case kClearMask:
      for (DmaChannel& ch : channels_) ch.masked = false;
      break;
    case kWriteAllMask:
      for (int i = 0; i < 4; ++i) channels_[i].masked = (value >> i) & 1;
      break;
    default: break;
  }
}

void DmaController::MoveWord(DmaChannel& ch, DmaDirection direction, int16_t* word) {
  const uint32_t at = PhysicalAddress(ch);
  if (direction == DmaDirection::kToMemory) {
    const auto v = static_cast<uint16_t>(*word);
    memory_.Write8(at, static_cast<uint8_t>(v));
    memory_.Write8(at + 1, static_cast<uint8_t>(v >> 8));
  } else {
    *word = static_cast<int16_t>(memory_.Read8(at) | (memory_.Read8(at + 1) << 8));
  }
}

// Words of one run that needs no register update in between: the same
// direction of addressing, no terminal count and no address wrap inside.
int DmaController::MoveRun(DmaChannel& ch, DmaDirection direction, int16_t* words, int count) {
  // A count register of 3 means 4 words. The sum is 32 bits wide so that 0xFFFF gives 65536 and
  // not 0.
  const uint32_t remaining = uint32_t{ch.current_count} + 1;
  int n = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(count), remaining));
  if (ch.Decrement()) {
    // A falling address cannot be copied as one ascending block, so the words go singly.
    n = 1;
  } else {
    // From address 0xFFFE at most 2 words fit before the register wraps to 0; the next run in
    // Transfer goes on from there.
    n = static_cast<int>(std::min<uint32_t>(static_cast<uint32_t>(n), 0x10000u - ch.current_address));
  }
  const uint32_t bytes = static_cast<uint32_t>(n) * 2;
  if (uint8_t* host = memory_.Resolve(PhysicalAddress(ch), bytes)) {
    // Memory holds the words little-endian, as the host does.
    if (direction == DmaDirection::kToMemory)
      std::memcpy(host, words, bytes);
    else
      std::memcpy(words, host, bytes);
  } else {
    for (int i = 0; i < n; ++i) {
      MoveWord(ch, direction, &words[i]);
      ch.current_address = static_cast<uint16_t>(ch.current_address + 1);
    }
    // Undoes the loop's steps, so that the update below serves both ways of copying.
    ch.current_address = static_cast<uint16_t>(ch.current_address - n);
  }
  ch.current_address = static_cast<uint16_t>(ch.Decrement() ? ch.current_address - n : ch.current_address + n);
  if (static_cast<uint32_t>(n) == remaining) {
    ch.terminal_count = true;
    // With base_count 3 and a fresh channel, a request for 10 words runs as 4, 4 and 2 and leaves
    // current_count at 1.
    if (ch.AutoInit()) {
      ch.current_address = ch.base_address;
      ch.current_count = ch.base_count;
    } else {
      // One below 0 in 16 bits. The mask set next ends the loop in Transfer.
      ch.current_count = 0xFFFF;
      ch.masked = true;
    }
  } else {
    ch.current_count = static_cast<uint16_t>(ch.current_count - n);
  }
  return n;
}

int DmaController::Transfer(int channel, DmaDirection direction, int16_t* words, int count) {
  DmaChannel& ch = Channel(channel);
  const bool direction_ok = direction == DmaDirection::kToMemory ? ch.Writes() : ch.Reads();
  int moved = 0;
  // The mask is tested again before each run because MoveRun sets it at the end of a single-cycle
  // transfer. Bit 2 of the command register disables the whole controller.
  while (moved < count && !ch.masked && direction_ok && (command_ & 4) == 0)
    moved += MoveRun(ch, direction, words + moved, count - moved);
  ch.words_moved += moved;
  return moved;
}

}  // namespace velka
