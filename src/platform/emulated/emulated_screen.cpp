/*
 * Connects the emulated VGA to a platform and removes it again: the adapter must attach before the
 * platform's pointers are set, and removal clears only pointers that still lead here.
 */
#include "platform/emulated/emulated_screen.h"

namespace velka {

bool EmulatedScreen::Install(Platform& pc) {
  Uninstall();
  if (!vga_.Attach(pc.ports, pc.memory)) return false;
  graphics_.SetGraphicsMode(true);
  pc.graphics = &graphics_;
  pc.video_cycles = &vga_;
  pc.text.SetGraphics(&graphics_);
  pc_ = &pc;
  return true;
}

void EmulatedScreen::Uninstall() {
  if (pc_ == nullptr) return;
  if (pc_->graphics == &graphics_) {
    pc_->graphics = nullptr;
    pc_->text.SetGraphics(nullptr);
  }
  if (pc_->video_cycles == &vga_) pc_->video_cycles = nullptr;
  vga_.Detach();
  pc_ = nullptr;
}

}  // namespace velka
