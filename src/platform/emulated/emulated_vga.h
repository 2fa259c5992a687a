// The emulated VGA adapter: display memory at linear 0xA0000 and the
// Sequencer, Graphics Controller and DAC ports, as the published register
// behaviour defines them, so that code written for the real adapter draws
// the same pixels here.
#pragma once
#include <cstdint>

#include "platform/emulated/vga_dac.h"
#include "platform/emulated/vga_graphics_controller.h"
#include "platform/emulated/vga_memory.h"
#include "platform/emulated/vga_sequencer.h"
#include "platform/physical_memory.h"
#include "platform/port_bus.h"
#include "platform/video_cycles.h"

namespace velka {

class EmulatedVga : public PortDevice, public MemoryDevice, public VideoCycles {
 public:
  // Takes the ports 0x3C4..0x3CF and the 64 KB at 0xA0000. false when either
  // is in use already; the adapter then answers nowhere.
  bool Attach(PortBus& ports, PhysicalMemory& memory);
  void Detach();

  // What a mode set does: registers and DAC to their defaults, memory to 0.
  void SetMode();

  uint8_t In(IoPort port) override;
  void Out(IoPort port, uint8_t value) override;
  uint8_t Read8(uint32_t offset) override;
  void Write8(uint32_t offset, uint8_t value) override;
  // The cycle runs straight on the planes and registers, with the effect of
  // their cycles through In/Out and Read8/Write8.
  void PixelWrites(uint32_t first, int step, const int16_t* colours, int count) override;
  void SinglePixels(uint32_t row, int x, const int16_t* colours, int count) override;
  void ReadWriteRun(uint32_t destination, uint32_t source, int count) override;

  VgaMemory& Memory() { return memory_; }
  const VgaMemory& Memory() const { return memory_; }
  const VgaSequencer& Sequencer() const { return sequencer_; }
  const VgaGraphicsController& GraphicsController() const { return graphics_; }
  const VgaDac& Dac() const { return dac_; }

  // The colour a pixel of colour index `index` shows: through the pel mask
  // to a DAC register. (The attribute palette is the identity, as this
  // emulation's mode set leaves it.)
  const DacColour& ShownColour(int index) const { return dac_.Colour(index & dac_.PelMask()); }
  // Goes up whenever what the screen shows may have changed.
  uint64_t Changes() const { return memory_.Changes() + dac_.Changes(); }

 private:
  VgaMemory memory_;
  VgaSequencer sequencer_;
  VgaGraphicsController graphics_;
  VgaDac dac_;
  PortHandle port_handle_;
  MemoryHandle memory_handle_;
};

// The visible 640 x 480 screen as 8-bit RGB, three bytes per pixel, rows top
// to bottom; `rgb` holds 640 * 480 * 3 bytes.
void RenderRgb(const EmulatedVga& vga, uint8_t* rgb);

}  // namespace velka
