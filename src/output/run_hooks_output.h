// The hooks this library puts into the run's hook chain.
#pragma once
#include "analysis/frame_schedule.h"

namespace velka {

FrameHook& TrackingRunHook();
FrameHook& EnvelopeRunHook();

}  // namespace velka
