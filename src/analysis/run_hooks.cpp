/*
 * Fans the per-frame callbacks of a run out to up to three hooks held in a fixed array. SetRunHook
 * fills or clears an entry, and RunHooks hands out one chain object that reads the array afresh on
 * each callback, so its reference stays valid when hooks change. The block tap is a separate
 * pointer, outside that chain.
 */
#include "analysis/run_hooks.h"

namespace velka {

namespace {

constexpr int kSlots = 3;
FrameHook* Slots[kSlots] = {nullptr, nullptr, nullptr};

class ChainedHooks final : public FrameHook {
 public:
  int TrackedPixel(const int16_t* line, int lines) override {
    FrameHook* tracking = Slots[static_cast<int>(HookSlot::kTracking)];
    return tracking != nullptr ? tracking->TrackedPixel(line, lines) : 0;
  }
  void AfterFrame(const int16_t* frame, int available, const int16_t* line, int lines) override {
    for (FrameHook* hook : Slots)
      if (hook != nullptr) hook->AfterFrame(frame, available, line, lines);
  }
  void AfterPackedColumn() override {
    for (FrameHook* hook : Slots)
      if (hook != nullptr) hook->AfterPackedColumn();
  }
};

ChainedHooks Chain;
BlockTap Tap = nullptr;

}  // namespace

// The array keeps the bare pointer, so a hook must stay alive until its slot is cleared or
// replaced.
void SetRunHook(HookSlot slot, FrameHook* hook) { Slots[static_cast<int>(slot)] = hook; }

FrameHook& RunHooks() { return Chain; }

void SetBlockTap(BlockTap tap) { Tap = tap; }

void TapBlock(const int16_t* block, int count) {
  if (Tap != nullptr) Tap(block, count);
}

}  // namespace velka
