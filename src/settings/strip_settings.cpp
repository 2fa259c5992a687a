/*
 * Turns strip mode and FFT size into edges, width and picture height, and writes them to the
 * global settings.
 */
#include "settings/strip_settings.h"

#include "settings/settings.h"

namespace velka {

int StripLeftEdge(int strip_mode) {
  if (strip_mode <= 1) return 0;
  return strip_mode == 2 ? 15 : 32;
}

int StripRightEdge(int strip_mode) { return strip_mode >= 3 ? 632 : 640; }

int16_t StripPictureHeight(int fft) {
  if (fft >= 1024) return 408;
  return fft >= 512 ? 202 : 101;
}

void SetStripSettings() {
  SettingsBlock& s = Settings;
  s.GRID = 0;
  s.ENVEMODE = 0;
  s.YSIZE = kStripRows;
  // StripMode must already be set: mode 2 gives 640 - 15 = 625, mode 3 gives 632 - 32 = 600.
  s.XSIZE = static_cast<int16_t>(StripRightEdge(s.StripMode) - StripLeftEdge(s.StripMode));
  s.PictureHeight = StripPictureHeight(s.FFT);
}

}  // namespace velka
