/*
 * Routes set-up and per-block calls to one of three layouts and holds the state they share.
 * SetUpLayout must run before the first LayoutBlock, because blocks follow the mode kept in Layout
 * rather than the setting. Optional callbacks and screen calls do nothing when their handler or
 * device is absent.
 */
#include "display/layout.h"

#include "analysis/run_hooks.h"
#include "display/layout_parts.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

LayoutGeometry Layout;
int16_t DisplayFrozen = 0;
int32_t LayoutBlockCount = 0;
int16_t StripPauseRequest = 0;

namespace {

StripPauseHandler strip_pause_handler = nullptr;
LayoutSummaryPrinter summary_printer = nullptr;
LayoutLogoPainter logo_painter = nullptr;
PeakCapture peak_capture;

Graphics* Gfx() { return Pc().graphics; }

}  // namespace

void SetStripPauseHandler(StripPauseHandler handler) { strip_pause_handler = handler; }
void SetLayoutSummaryPrinter(LayoutSummaryPrinter printer) { summary_printer = printer; }

void SetLayoutLogoPainter(LayoutLogoPainter painter) { logo_painter = painter; }

void DrawLayoutLogo() {
  // Both conditions are needed: an installed painter is not called while no logo file is named.
  if (logo_painter != nullptr && !Settings.LogoFile.empty()) logo_painter();
}

void PrintLayoutSummary() {
  if (summary_printer != nullptr) summary_printer();
}

void EnterStripPause() {
  if (strip_pause_handler != nullptr) strip_pause_handler();
}

void SetUpLayout() {
  // Clears values left by the previous layout, so fields the new one does not set read as zero.
  // Installed handlers and the frozen flag are kept.
  Layout = LayoutGeometry{};
  LayoutBlockCount = 0;
  switch (Settings.DisplayMode) {
    case 1: SetUpStripLayout(); break;
    case 2: SetUpVerticalLayout(); break;
    default: SetUpNormalLayout(); break;
  }
}

void LayoutBlock(const int16_t* block, int count) {
  // Returning before the count and the layout routine means a frozen block is neither counted nor
  // analysed.
  if (DisplayFrozen != 0) return;
  ++LayoutBlockCount;
  switch (Layout.display_mode) {
    case 1: StripLayoutBlock(block, count); break;
    case 2: VerticalLayoutBlock(block, count); break;
    default: NormalLayoutBlock(block, count); break;
  }
}

int PeakCapture::TrackedPixel(const int16_t* line, int lines) {
  // The hook's pixel is kept in peak and 0 is returned in its place. Each call overwrites peak, so
  // a layout must read it before the next frame.
  peak = RunHooks().TrackedPixel(line, lines);
  return 0;
}

void PeakCapture::AfterFrame(const int16_t* frame, int available, const int16_t* line, int lines) {
  RunHooks().AfterFrame(frame, available, line, lines);
}

void PeakCapture::AfterPackedColumn() { RunHooks().AfterPackedColumn(); }

// One shared instance, so the frame hook and the reader of peak see the same value.
PeakCapture& CapturedPeak() { return peak_capture; }

void ScreenLine(int x1, int y1, int x2, int y2, int colour) {
  if (Gfx() != nullptr) Gfx()->Line(x1, y1, x2, y2, colour);
}
void ScreenFill(int x1, int y1, int x2, int y2, int colour) {
  if (Gfx() != nullptr) Gfx()->FillBox(x1, y1, x2, y2, colour);
}
void ScreenBox(int x1, int y1, int x2, int y2, int colour) {
  if (Gfx() != nullptr) Gfx()->Box(x1, y1, x2, y2, colour);
}
void ScreenText(int x, int y, std::string_view text, int colour) {
  if (Gfx() != nullptr) Gfx()->DrawText(x, y, text, colour);
}
// Without a device the result is -1, which stays distinct from colour 0.
int ScreenPixel(int x, int y) { return Gfx() != nullptr ? Gfx()->GetPixel(x, y) : -1; }
void ScreenSetPixel(int x, int y, int colour) {
  if (Gfx() != nullptr) Gfx()->SetPixel(x, y, colour);
}

}  // namespace velka
