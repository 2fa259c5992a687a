// The real-mode address space: host arrays and memory-mapped devices placed at
// simulated linear addresses, so that segments, offsets, DMA pages and word
// addresses mean what they say on the PC.
#pragma once
#include <cstdint>

namespace velka {

struct RealAddress {
  uint16_t segment = 0;
  uint16_t offset = 0;
  constexpr uint32_t Linear() const { return (uint32_t{segment} << 4) + offset; }
};

// A device that answers memory cycles itself (the VGA display memory).
class MemoryDevice {
 public:
  virtual ~MemoryDevice() = default;
  virtual uint8_t Read8(uint32_t offset) = 0;   // offset from the mapping's start
  virtual void Write8(uint32_t offset, uint8_t value) = 0;
};

class PhysicalMemory;

class MemoryHandle {
 public:
  MemoryHandle() = default;
  MemoryHandle(PhysicalMemory* memory, int slot) : memory_(memory), slot_(slot) {}
  MemoryHandle(MemoryHandle&& other) noexcept;
  MemoryHandle& operator=(MemoryHandle&& other) noexcept;
  MemoryHandle(const MemoryHandle&) = delete;
  MemoryHandle& operator=(const MemoryHandle&) = delete;
  ~MemoryHandle();
  void Release();
  explicit operator bool() const { return memory_ != nullptr; }

 private:
  PhysicalMemory* memory_ = nullptr;
  int slot_ = -1;
};

class PhysicalMemory {
 public:
  static constexpr int kMaxRegions = 8;

  // Places host bytes at linear .. linear+bytes-1. Empty handle when the range
  // overlaps another region or no slot is free.
  [[nodiscard]] MemoryHandle MapHost(uint32_t linear, void* host, uint32_t bytes);
  [[nodiscard]] MemoryHandle MapDevice(uint32_t linear, uint32_t bytes, MemoryDevice* device);
  void Unmap(int slot);

  // Host pointer for a range that lies wholly inside one host region, else
  // nullptr (unmapped, device memory, or crossing a region's end).
  uint8_t* Resolve(uint32_t linear, uint32_t bytes);

  // Byte cycles; unmapped memory reads 0xFF and ignores writes.
  uint8_t Read8(uint32_t linear);
  void Write8(uint32_t linear, uint8_t value);

 private:
  struct Region {
    uint32_t start = 0;
    uint32_t bytes = 0;
    uint8_t* host = nullptr;
    MemoryDevice* device = nullptr;
  };
  int FindFree(uint32_t linear, uint32_t bytes) const;
  const Region* Find(uint32_t linear) const;
  Region regions_[kMaxRegions] = {};
};

}  // namespace velka
