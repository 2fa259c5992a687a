// The per-frame work that rides along with a run's spectrogram, in a fixed
// order: tracking, then the envelope, then the trigger (which reads the
// envelope of the same frame). Each part installs its hook when it is built;
// an empty slot does nothing. The layouts hand RunHooks() to the frame
// schedule.
#pragma once
#include "analysis/frame_schedule.h"

namespace velka {

enum class HookSlot { kTracking = 0, kEnvelope = 1, kTrigger = 2 };

// Installs (or, with nullptr, removes) the hook of one slot.
void SetRunHook(HookSlot slot, FrameHook* hook);

// The hook the layouts pass to ProcessBlock: the tracked pixel comes from the
// tracking slot; AfterFrame and AfterPackedColumn go to every slot in order.
FrameHook& RunHooks();

// A stage that sees every block the frame schedule analyses, before its
// frames are cut (the pre-trigger ring of the event clips). At most one;
// nullptr removes it.
using BlockTap = void (*)(const int16_t* block, int count);
void SetBlockTap(BlockTap tap);
// Hands the block to the tap, if one is installed.
void TapBlock(const int16_t* block, int count);

}  // namespace velka
