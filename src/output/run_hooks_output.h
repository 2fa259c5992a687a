// The hooks this library puts into the run's hook chain.
#pragma once
#include "analysis/frame_schedule.h"

namespace velka {

FrameHook& TrackingRunHook();
FrameHook& EnvelopeRunHook();
FrameHook& TriggerRunHook();

// The screen row of an envelope value in the normal layout's envelope band,
// as the envelope trace draws it: the band's centre less value / scale.
int EnvelopeRow(int value);

}  // namespace velka
