/*
 * Keeps the mask and one bit per line in service: a device sets bits through Raise, and each
 * end-of-interrupt takes one away.
 */
#include "platform/emulated/interrupt_controller.h"

namespace velka {

InterruptController::InterruptController(PortBus& bus) { ports_ = bus.Register(kCommandPort, 2, this); }

uint8_t InterruptController::In(IoPort port) {
  return port == kDataPort ? mask_ : in_service_;
}

void InterruptController::Out(IoPort port, uint8_t value) {
  if (port == kDataPort) {
    mask_ = value;
    return;
  }
  if (value == kNonSpecificEoi) {
    ++eoi_count_;
    // The highest-priority line in service (the lowest number) ends.
    for (int line = 0; line < 8; ++line) {
      if (in_service_ & (1u << line)) {
        in_service_ = static_cast<uint8_t>(in_service_ & ~(1u << line));
        break;
      }
    }
  }
}

}  // namespace velka
