#include "acquisition/recording.h"

#include <algorithm>

#include "acquisition/capture_ring.h"
#include "settings/settings.h"

namespace velka {

RecordingState Recording;

void ClearRecordingState() { Recording = RecordingState{}; }

void BuildEndMarker() {
  const int block = std::clamp<int>(Settings.BLOCK, 2, kMaxBlockSize);
  const int n = block / std::max<int>(Settings.DECIMATE, 1);
  std::fill(BlockBuffer, BlockBuffer + block, int16_t{0});
  BlockBuffer[n / 2] = -kEndMarkerPulse;
  BlockBuffer[n / 2 + 1] = kEndMarkerPulse;
}

}  // namespace velka
