// The PC's I/O port space: devices register on address ranges; the logic
// reads and writes bytes at port addresses exactly as on the real machine.
#pragma once
#include <cstdint>

namespace velka {

using IoPort = uint16_t;

// Value read from a port nobody answers, as on an empty ISA bus.
inline constexpr uint8_t kUnmappedPortValue = 0xFF;

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t In(IoPort port) = 0;
  virtual void Out(IoPort port, uint8_t value) = 0;
};

class PortBus;

// Owns one registration; releases it when destroyed, so a device that goes
// away leaves its ports unmapped again.
class PortHandle {
 public:
  PortHandle() = default;
  PortHandle(PortBus* bus, IoPort first, uint32_t count) : bus_(bus), first_(first), count_(count) {}
  PortHandle(PortHandle&& other) noexcept;
  PortHandle& operator=(PortHandle&& other) noexcept;
  PortHandle(const PortHandle&) = delete;
  PortHandle& operator=(const PortHandle&) = delete;
  ~PortHandle();
  void Release();
  explicit operator bool() const { return bus_ != nullptr; }

 private:
  PortBus* bus_ = nullptr;
  IoPort first_ = 0;
  uint32_t count_ = 0;
};

class PortBus {
 public:
  PortBus();
  // Maps ports first .. first+count-1 to the device. Returns an empty handle
  // when any of them is taken already.
  [[nodiscard]] PortHandle Register(IoPort first, uint32_t count, PortDevice* device);
  void Unregister(IoPort first, uint32_t count);

  uint8_t In(IoPort port);
  void Out(IoPort port, uint8_t value);
  // A 16-bit OUT: low byte to port, high byte to port + 1 (as OUT DX,AX does
  // on an 8-bit bus), the form the VGA index/data pairs are written in.
  void OutWord(IoPort port, uint16_t value);

  bool IsMapped(IoPort port) const { return devices_[port] != nullptr; }

 private:
  PortDevice* devices_[65536];
};

}  // namespace velka
