// The trigger slot of the run's hook chain: after the envelope of each frame,
// the trigger test on the envelope's extremes, drawn at the frame's column
// between the rows of the envelope trace. Only the normal layout tests; every
// frame is counted.
#include "analysis/envelope.h"
#include "analysis/frame_schedule.h"
#include "output/run_hooks_output.h"
#include "output/trigger.h"
#include "settings/settings.h"

namespace velka {

namespace {

class TriggerHook final : public FrameHook {
 public:
  void AfterFrame(const int16_t*, int, const int16_t*, int) override {
    if (Settings.DisplayMode == 0) {
      TriggerFrame frame;
      frame.envelope_min = Envelope.min;
      frame.envelope_max = Envelope.max;
      frame.row_min = EnvelopeRow(Envelope.bar_from);
      frame.row_max = EnvelopeRow(Envelope.bar_to);
      frame.column = ColumnX;
      TestTrigger(frame);
    }
    CountTriggerFrame();
  }
};

TriggerHook Hook;

}  // namespace

FrameHook& TriggerRunHook() { return Hook; }

}  // namespace velka
