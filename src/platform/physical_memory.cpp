/*
 * Keeps a small table of non-overlapping address ranges, backed by host bytes or by a device.
 * Mapping claims a slot through FindFree and returns a handle that frees the slot when released or
 * destroyed, so the PhysicalMemory must outlive its handles. Byte cycles and Resolve look the
 * address up with Find.
 */
#include "platform/physical_memory.h"

#include <utility>

namespace velka {

// The source is left with a null memory_, so its destructor does not unmap the slot now owned
// here.
MemoryHandle::MemoryHandle(MemoryHandle&& other) noexcept
    : memory_(std::exchange(other.memory_, nullptr)), slot_(other.slot_) {}

MemoryHandle& MemoryHandle::operator=(MemoryHandle&& other) noexcept {
  if (this != &other) {
    // The region held so far is unmapped first; overwriting the slot number would leave it mapped
    // for good.
    Release();
    memory_ = std::exchange(other.memory_, nullptr);
    slot_ = other.slot_;
  }
  return *this;
}

MemoryHandle::~MemoryHandle() { Release(); }

void MemoryHandle::Release() {
  if (memory_ != nullptr) memory_->Unmap(slot_);
  memory_ = nullptr;
}

int PhysicalMemory::FindFree(uint32_t linear, uint32_t bytes) const {
  if (bytes == 0) return -1;
  int free_slot = -1;
  for (int i = 0; i < kMaxRegions; ++i) {
    const Region& r = regions_[i];
    // A size of 0 marks a free slot. The search goes on after finding one, since a later region
    // may still overlap.
    if (r.bytes == 0) {
      if (free_slot < 0) free_slot = i;
      continue;
    }
    // Sums are 64-bit so that a range ending at 4 GiB does not wrap to 0. Ranges may touch:
    // 0xA0000 + 0x10000 is disjoint from a region starting at 0xB0000.
    const bool disjoint = uint64_t{linear} + bytes <= r.start || uint64_t{r.start} + r.bytes <= linear;
    if (!disjoint) return -1;
  }
  return free_slot;
}

MemoryHandle PhysicalMemory::MapHost(uint32_t linear, void* host, uint32_t bytes) {
  if (host == nullptr) return {};
  const int slot = FindFree(linear, bytes);
  if (slot < 0) return {};
  regions_[slot] = Region{linear, bytes, static_cast<uint8_t*>(host), nullptr};
  return MemoryHandle(this, slot);
}

MemoryHandle PhysicalMemory::MapDevice(uint32_t linear, uint32_t bytes, MemoryDevice* device) {
  if (device == nullptr) return {};
  const int slot = FindFree(linear, bytes);
  if (slot < 0) return {};
  regions_[slot] = Region{linear, bytes, nullptr, device};
  return MemoryHandle(this, slot);
}

void PhysicalMemory::Unmap(int slot) {
  if (slot >= 0 && slot < kMaxRegions) regions_[slot] = Region{};
}

const PhysicalMemory::Region* PhysicalMemory::Find(uint32_t linear) const {
  for (const Region& r : regions_)
    if (r.bytes != 0 && linear >= r.start && linear - r.start < r.bytes) return &r;
  return nullptr;
}

uint8_t* PhysicalMemory::Resolve(uint32_t linear, uint32_t bytes) {
  const Region* r = Find(linear);
  if (r == nullptr || r->host == nullptr) return nullptr;
  if (uint64_t{linear - r->start} + bytes > r->bytes) return nullptr;
  return r->host + (linear - r->start);
}

uint8_t PhysicalMemory::Read8(uint32_t linear) {
  const Region* r = Find(linear);
  if (r == nullptr) return 0xFF;
  if (r->device != nullptr) return r->device->Read8(linear - r->start);
  return r->host[linear - r->start];
}

void PhysicalMemory::Write8(uint32_t linear, uint8_t value) {
  const Region* r = Find(linear);
  if (r == nullptr) return;
  if (r->device != nullptr)
    r->device->Write8(linear - r->start, value);
  else
    r->host[linear - r->start] = value;
}

}  // namespace velka
