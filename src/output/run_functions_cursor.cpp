// The pause key that opens cursor measurement on the layout in use.
#include "display/layout.h"
#include "output/cursor_mode.h"
#include "output/run_functions.h"
#include "settings/settings.h"

namespace velka {

void CursorMode(CursorLayout layout) {
  const SettingsBlock& s = Settings;
  CursorArea area;
  if (layout == CursorLayout::kStrip) {
    // The strips' edges and the base of the strip being drawn, as the strip
    // set-up and its advance left them.
    area.left = Layout.left_edge;
    area.right = Layout.right_edge;
    area.base = Layout.base_row;
    CursorModeStrip(area);
  } else {
    area.left = s.XORG;
    area.right = s.XORG + s.XSIZE - 1;
    area.base = s.YBase;
    CursorModeNormal(area);
  }
}

}  // namespace velka
