/*
 * Dispatches port reads and writes through a table with one device pointer per port address, where
 * null means nobody answers. Register claims a range and returns a handle, and that handle's
 * Release clears the same entries again.
 */
#include "platform/port_bus.h"

#include <utility>

namespace velka {

PortHandle::PortHandle(PortHandle&& other) noexcept
    : bus_(std::exchange(other.bus_, nullptr)), first_(other.first_), count_(other.count_) {}

PortHandle& PortHandle::operator=(PortHandle&& other) noexcept {
  if (this != &other) {
    Release();
    bus_ = std::exchange(other.bus_, nullptr);
    first_ = other.first_;
    count_ = other.count_;
  }
  return *this;
}

PortHandle::~PortHandle() { Release(); }

void PortHandle::Release() {
  if (bus_ != nullptr) bus_->Unregister(first_, count_);
  bus_ = nullptr;
}

PortBus::PortBus() {
  for (auto& d : devices_) d = nullptr;
}

PortHandle PortBus::Register(IoPort first, uint32_t count, PortDevice* device) {
  if (device == nullptr || count == 0 || first + count > 65536u) return {};
  // The whole range is checked before the first entry is written, so a refused request leaves the
  // table as it was.
  for (uint32_t i = 0; i < count; ++i)
    if (devices_[first + i] != nullptr) return {};
  for (uint32_t i = 0; i < count; ++i) devices_[first + i] = device;
  return PortHandle(this, first, count);
}

void PortBus::Unregister(IoPort first, uint32_t count) {
  for (uint32_t i = 0; i < count && first + i < 65536u; ++i) devices_[first + i] = nullptr;
}

uint8_t PortBus::In(IoPort port) {
  PortDevice* d = devices_[port];
  return d != nullptr ? d->In(port) : kUnmappedPortValue;
}

void PortBus::Out(IoPort port, uint8_t value) {
  if (PortDevice* d = devices_[port]) d->Out(port, value);
}

void PortBus::OutWord(IoPort port, uint16_t value) {
  Out(port, static_cast<uint8_t>(value & 0xFF));
  // The cast wraps port 0xFFFF round to 0, which keeps the index inside the table.
  Out(static_cast<IoPort>(port + 1), static_cast<uint8_t>(value >> 8));
}

}  // namespace velka
