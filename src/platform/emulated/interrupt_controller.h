// The master 8259A interrupt controller as far as the system uses it: the
// command port 0x20 takes the end-of-interrupt, the data port 0x21 holds the
// interrupt mask. Interrupts themselves are never delivered: the logic polls.
#pragma once
#include <cstdint>

#include "platform/port_bus.h"

namespace velka {

class InterruptController : public PortDevice {
 public:
  static constexpr IoPort kCommandPort = 0x20;
  static constexpr IoPort kDataPort = 0x21;
  static constexpr uint8_t kNonSpecificEoi = 0x20;

  explicit InterruptController(PortBus& bus);

  uint8_t In(IoPort port) override;
  void Out(IoPort port, uint8_t value) override;

  // Raised by a device; cleared by the next end-of-interrupt.
  void Raise(int line) { in_service_ |= static_cast<uint8_t>(1u << (line & 7)); }
  uint8_t InService() const { return in_service_; }
  int EndOfInterruptCount() const { return eoi_count_; }

 private:
  uint8_t mask_ = 0;
  uint8_t in_service_ = 0;
  int eoi_count_ = 0;
  PortHandle ports_;
};

}  // namespace velka
