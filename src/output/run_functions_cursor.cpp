// The pause key that opens cursor measurement on the layout in use.
#include "output/cursor_mode.h"
#include "output/run_functions.h"
#include "settings/settings.h"

namespace velka {

namespace {

// Left edge and right bound of the strips for STRIP 1, 2, 3.
constexpr int kStripLeft[] = {0, 15, 32};
constexpr int kStripRight[] = {640, 640, 632};

}  // namespace

void CursorMode(CursorLayout layout) {
  const SettingsBlock& s = Settings;
  CursorArea area;
  area.base = s.YBase;
  if (layout == CursorLayout::kStrip) {
    const int strip = s.StripMode >= 1 && s.StripMode <= 3 ? s.StripMode - 1 : 0;
    area.left = kStripLeft[strip];
    area.right = kStripRight[strip];
    CursorModeStrip(area);
  } else {
    area.left = s.XORG;
    area.right = s.XORG + s.XSIZE - 1;
    CursorModeNormal(area);
  }
}

}  // namespace velka
