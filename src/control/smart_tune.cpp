#include "control/smart_tune.h"

#include <cstdint>

#include "settings/settings.h"

namespace velka {

bool IdslLoopActive = false;

void SmartTune() {
  SettingsBlock& s = Settings;
  float ratio = s.CpuIndex / s.SF;
  if (IdslLoopActive && s.FFT == 512) ratio *= 0.8f;
  // Each later threshold overrides the earlier ones; below 1 OVL is kept.
  if (ratio >= 1) s.OVL = 0;
  if (ratio >= 2) s.OVL = 50;
  if (ratio >= 4) s.OVL = 75;
  if (ratio >= 6) s.OVL = 87.5f;
  if (ratio >= 10) s.OVL = 93.75f;
  // The smaller block must still hold DECIMATE x FFT samples, which the
  // capture buffer relies on; a decimated analysis keeps its larger block.
  if (s.BLOCK > 1024 && s.SF < 32000 && int32_t{s.DECIMATE} * s.FFT <= 1024) s.BLOCK = 1024;
}

}  // namespace velka
