// The pieces the layouts share inside the display: the set-up and block
// routine of each layout, the scroll of a band of rows, the tracked-peak
// capture around the run hooks, and the screen drawing calls that do nothing
// when no graphics device is attached.
#pragma once
#include <cstdint>
#include <string_view>

#include "analysis/frame_schedule.h"
#include "platform/graphics.h"

namespace velka {

inline constexpr int kScreenBytesPerRow = 80;
inline constexpr int kLastScreenRow = 479;
inline constexpr int kLastScreenColumn = 639;

void SetUpNormalLayout();
void NormalLayoutBlock(const int16_t* block, int count);
void SetUpStripLayout();
void StripLayoutBlock(const int16_t* block, int count);
void SetUpVerticalLayout();
void VerticalLayoutBlock(const int16_t* block, int count);

// Prints the settings summary through the installed printer, if any.
void PrintLayoutSummary();
// Draws the logo through the installed painter when LogoFile is set.
void DrawLayoutLogo();
// Calls the installed strip pause handler, if any.
void EnterStripPause();

// Moves rows first..last of the normal layout's band left by `step` pixels
// (a multiple of 8), leaving the rightmost `step` columns of the band black.
// Needs last + 1 <= 479: the full-width copy reads the first bytes of the
// row below (it writes only the band's rows).
void ScrollRowsLeft(int first, int last, int step);

// The run hooks with the tracked pixel kept aside instead of written into the
// normal column: the strip and vertical layouts paint the peak themselves.
class PeakCapture final : public FrameHook {
 public:
  int TrackedPixel(const int16_t* line, int lines) override;
  void AfterFrame(const int16_t* frame, int available, const int16_t* line, int lines) override;
  void AfterPackedColumn() override;
  int peak = 0;  // the last frame's tracked pixel, 0 for none
};
PeakCapture& CapturedPeak();

// Graphics operations of the platform, skipped when there is none.
void ScreenLine(int x1, int y1, int x2, int y2, int colour);
void ScreenFill(int x1, int y1, int x2, int y2, int colour);
void ScreenBox(int x1, int y1, int x2, int y2, int colour);
void ScreenText(int x, int y, std::string_view text, int colour);
int ScreenPixel(int x, int y);
void ScreenSetPixel(int x, int y, int colour);

}  // namespace velka
