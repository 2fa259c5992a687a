/*
 * Routes port and memory cycles to the Sequencer, Graphics Controller, DAC and display memory, and
 * turns the planes into RGB. Writes to memory take their plane selection from the Sequencer and
 * the rest of their state from the Graphics Controller, so register writes must come before the
 * memory cycles they govern. The run methods skip the single cycles but leave the registers as
 * those cycles would.
 */
#include "platform/emulated/emulated_vga.h"

#include <array>

#include "platform/emulated/vga_ports.h"

namespace velka {

bool EmulatedVga::Attach(PortBus& ports, PhysicalMemory& memory) {
  // Gives up ports and memory held from an earlier Attach, which would otherwise count as taken.
  Detach();
  port_handle_ = ports.Register(vga::kFirstPort, vga::kPortCount, this);
  memory_handle_ = memory.MapDevice(vga::kMemoryLinear, vga::kPlaneBytes, this);
  // One handle may have succeeded alone; Detach releases it, so a failure leaves nothing half
  // attached.
  if (!port_handle_ || !memory_handle_) {
    Detach();
    return false;
  }
  return true;
}

void EmulatedVga::Detach() {
  port_handle_.Release();
  memory_handle_.Release();
}

void EmulatedVga::SetMode() {
  sequencer_.Reset();
  graphics_.Reset();
  dac_.Reset();
  memory_.Fill(0);
}

uint8_t EmulatedVga::In(IoPort port) {
  switch (port) {
    case vga::kSequencerIndex: return sequencer_.Index();
    case vga::kSequencerData: return sequencer_.ReadData();
    case vga::kDacPelMask: return dac_.PelMask();
    // The DAC's read index port is write-only as an index: reading it returns the DAC state.
    case vga::kDacReadIndex: return dac_.State();
    case vga::kDacWriteIndex: return dac_.WriteIndex();
    case vga::kDacData: return dac_.ReadData();
    case vga::kGraphicsIndex: return graphics_.Index();
    case vga::kGraphicsData: return graphics_.ReadData();
    default: return kUnmappedPortValue;
  }
}

void EmulatedVga::Out(IoPort port, uint8_t value) {
  switch (port) {
    case vga::kSequencerIndex: sequencer_.WriteIndex(value); break;
    case vga::kSequencerData: sequencer_.WriteData(value); break;
    case vga::kDacPelMask: dac_.SetPelMask(value); break;
    case vga::kDacReadIndex: dac_.ReadAddress(value); break;
    case vga::kDacWriteIndex: dac_.WriteAddress(value); break;
    case vga::kDacData: dac_.WriteData(value); break;
    case vga::kGraphicsIndex: graphics_.WriteIndex(value); break;
    case vga::kGraphicsData: graphics_.WriteData(value); break;
    default: break;
  }
}

uint8_t EmulatedVga::Read8(uint32_t offset) { return memory_.Read(offset, graphics_); }

void EmulatedVga::Write8(uint32_t offset, uint8_t value) {
  memory_.Write(offset, value, sequencer_.MapMask(), graphics_);
}

// What the run's last register writes leave: Sequencer index 2 with the
// Map Mask at 0x0F (and, for single pixels, Graphics Controller index 8
// with the Bit Mask at 0xFF).
void EmulatedVga::PixelWrites(uint32_t first, int step, const int16_t* colours, int count) {
  if (count <= 0) return;
  memory_.PixelWrites(first, step, colours, count, sequencer_.MapMask(), graphics_);
  // Set only after the run, since the run itself must see the Map Mask that was in force when it
  // was called. An empty run returns earlier and leaves the registers alone.
  sequencer_.WriteIndex(vga::kSeqMapMask);
  sequencer_.WriteData(0x0F);
}

void EmulatedVga::SinglePixels(uint32_t row, int x, const int16_t* colours, int count) {
  if (count <= 0) return;
  memory_.SinglePixels(row, x, colours, count, sequencer_.MapMask(), graphics_);
  sequencer_.WriteIndex(vga::kSeqMapMask);
  sequencer_.WriteData(0x0F);
  graphics_.WriteIndex(vga::kGcBitMask);
  graphics_.WriteData(0xFF);
}

void EmulatedVga::ReadWriteRun(uint32_t destination, uint32_t source, int count) {
  memory_.ReadWriteRun(destination, source, count, sequencer_.MapMask(), graphics_);
}

void RenderRgb(const EmulatedVga& vga, uint8_t* rgb) {
  // The 16 colours are converted once per call, so a pixel costs only a table look-up.
  uint8_t shown[16][3];
  for (int i = 0; i < 16; ++i) {
    const DacColour& c = vga.ShownColour(i);
    shown[i][0] = Dac6To8(c.red);
    shown[i][1] = Dac6To8(c.green);
    shown[i][2] = Dac6To8(c.blue);
  }
  // Bit 7 - i of a plane byte moved to bit 0 of byte i of a 64-bit word:
  // four look-ups give the colour indexes of eight pixels at once.
  static const auto spread = [] {
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b)
      for (int i = 0; i < 8; ++i)
        if ((b >> (7 - i)) & 1) table[b] |= uint64_t{1} << (8 * i);
    return table;
  }();
  const uint32_t* words = vga.Memory().Words();
  for (uint32_t offset = 0; offset < vga::kScreenBytes; ++offset) {
    const uint32_t w = words[offset];
    // Each table byte is 0 or 1, so shifts of up to 3 stay inside their byte. For w = 0x80000001
    // the low plane sets bit 0 of the rightmost pixel (index 1) and the high plane bit 3 of the
    // leftmost (index 8); the six between are 0.
    const uint64_t indexes = spread[w & 0xFF] | spread[(w >> 8) & 0xFF] << 1 | spread[(w >> 16) & 0xFF] << 2 |
                             spread[w >> 24] << 3;
    for (int i = 0; i < 8; ++i) {
      const uint8_t* c = shown[(indexes >> (8 * i)) & 0x0F];
      *rgb++ = c[0];
      *rgb++ = c[1];
      *rgb++ = c[2];
    }
  }
}

}  // namespace velka
