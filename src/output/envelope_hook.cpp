// The envelope slot of the run's hook chain: each frame's extremes drawn as
// a bar in the envelope band (once per column with packing) and stored in
// the envelope file.
#include "analysis/envelope.h"
#include "analysis/frame_schedule.h"
#include "display/layout.h"
#include "display/text_cells.h"
#include "output/envelope_file.h"
#include "output/run_file_message.h"
#include "output/run_hooks_output.h"
#include "settings/settings.h"
#include "platform/number_text.h"

namespace velka {

namespace {

bool EnvelopeOn() { return Settings.ENVEMODE >= 1 && Settings.ENVEMODE <= 3; }


// The bar of one frame or packed column at column x of the normal layout's
// envelope band.
void DrawEnvelope(int x, const EnvelopeResult& e) {
  const SettingsBlock& s = Settings;
  // Only in the normal layout's band, as its columns are.
  if (s.DisplayMode != 0 || x < Layout.left_edge || x > Layout.right_edge) return;
  const int centre = Layout.base_row - s.EnveBase;
  // The bars go round the characters of the text screen: with the envelope
  // below the picture its band reaches the status rows.
  if (s.SPECMODE == 0 || s.EnveOverlay == 1) DrawVerticalBarAroundText(x, centre - s.ENVES, centre + s.ENVES, 0);
  DrawVerticalBarAroundText(x, EnvelopeRow(e.bar_from), EnvelopeRow(e.bar_to), e.colour);
}

class EnvelopeHook final : public FrameHook {
 public:
  void AfterFrame(const int16_t* frame, int available, const int16_t* line, int lines) override {
    ShowRunFileMessage();
    if (!MeasureEnvelope(frame, available, line, lines)) return;
    const SettingsBlock& s = Settings;
    if (s.ENVESAVE == 1) WriteEnvelopeValue(EnvelopeFileValue(Envelope));
    if (s.PACK > 1 && s.SPECMODE > 0) {
      CollectPackedEnvelope(Envelope);
    } else {
      DrawEnvelope(ColumnX, Envelope);
    }
  }
  void AfterPackedColumn() override {
    if (EnvelopeOn()) DrawEnvelope(ColumnX - 1, TakePackedEnvelope());
  }
};

EnvelopeHook Hook;

}  // namespace

int EnvelopeRow(int value) {
  const int scale = EnvelopeScale();
  return Layout.base_row - Settings.EnveBase - static_cast<int>(RoundHalfEven(static_cast<double>(value) / scale));
}

FrameHook& EnvelopeRunHook() { return Hook; }

}  // namespace velka
