// The display around a player: in the normal layout, the columns the played
// file did not reach (here: those still holding the picture of the first
// pass, after the picture wrapped) are wiped in the background colour, and
// so is their part of the envelope band.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "acquisition/live_run.h"
#include "acquisition/playback.h"
#include "analysis/frame_schedule.h"
#include "display/layout.h"
#include "platform/dos_file.h"
#include "platform/temp_folder.h"
#include "settings/settings.h"

namespace velka {
namespace {

TEST(PlayAndShow, TheColumnsNotDrawnAndTheirEnvelopeBandAreWiped) {
  for (int16_t position : {int16_t{1}, int16_t{2}}) {
    test::LivePc pc("{WAIT 100}");
    test::TempFolder folder;
    Pc().dos.MapDrive('C', folder.path());
    // A loud tone, 24 ring halves long: more than one width of columns.
    std::string file(256, ' ');
    for (int i = 0; i < 24 * 8192; ++i) {
      const auto v = static_cast<int16_t>(std::lround(20000 * std::sin(2 * std::numbers::pi * 1000 * i / 32000.0)));
      file += static_cast<char>(v & 0xFF);
      file += static_cast<char>((v >> 8) & 0xFF);
    }
    folder.Write("S.DAP", file);
    Settings.ENVEMODE = 1;
    Settings.ENVEP = position;
    Settings.DisplayMode = 0;
    RefreshDerived();
    ASSERT_TRUE(ReadPlayHeader("S.DAP"));
    PlayAndShow(PlayMode::kMute);
    const int x = Layout.right_edge;
    ASSERT_LT(ColumnX, x) << "the picture did not wrap";
    const int centre = Layout.base_row - Settings.EnveBase;
    for (int y = Layout.top_row + 1; y <= Layout.base_row; ++y)
      ASSERT_EQ(pc.Pixel(x, y), Settings.BACKC) << "ENVEP " << position << " row " << y;
    for (int y = centre - Settings.ENVES; y <= centre + Settings.ENVES; ++y)
      ASSERT_EQ(pc.Pixel(x, y), Settings.BACKC) << "ENVEP " << position << " envelope row " << y;
    DosCloseAll();
  }
}

}  // namespace
}  // namespace velka
