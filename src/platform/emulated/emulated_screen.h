// The emulated VGA and its drawing operations installed in a platform: the
// adapter on the platform's port bus and memory map, the graphics operations
// as the platform's Graphics, the text grid drawing through them. Both the
// SDL window and the headless backend show this screen.
#pragma once
#include "platform/emulated/emulated_vga.h"
#include "platform/emulated/vga_graphics.h"
#include "platform/platform.h"

namespace velka {

class EmulatedScreen {
 public:
  EmulatedScreen() : graphics_(vga_) {}
  ~EmulatedScreen() { Uninstall(); }
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  // Attaches the adapter and sets the graphics mode. false (and nothing
  // installed) when the VGA ports or display memory are taken.
  bool Install(Platform& pc);
  void Uninstall();

  EmulatedVga& Vga() { return vga_; }
  const EmulatedVga& Vga() const { return vga_; }
  VgaGraphics& Graphics() { return graphics_; }

 private:
  EmulatedVga vga_;
  VgaGraphics graphics_;
  Platform* pc_ = nullptr;
};

}  // namespace velka
