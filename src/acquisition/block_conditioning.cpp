#include "acquisition/block_conditioning.h"

#include <algorithm>

#include "acquisition/capture_ring.h"
#include "settings/settings.h"
#include "platform/dos.h"
#include "platform/number_text.h"

namespace velka {

namespace {

int BlockSize() { return std::clamp<int>(Settings.BLOCK, 1, kMaxBlockSize); }
int Decimation() { return std::max<int>(Settings.DECIMATE, 1); }
int16_t Wrap16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value))); }

}  // namespace

void TakeBlock(int block) {
  const int block_size = BlockSize();
  const int32_t first = Ring.RingStart + block * block_size - kBlockLead;
  for (int i = 0; i < block_size; ++i) {
    int32_t at = first + i;
    // Block 0 begins with the ring's last words, as every other block begins
    // with the words before it: on the first lap they still hold the silence
    // the run was prepared with (nothing came before its first word),
    // afterwards the end of the lap before. (Words ahead of the ring are
    // never written by the card; taking them would put the same words into
    // every lap's first block.)
    if (at < Ring.RingStart) at += kRingWords;
    BlockBuffer[i] = at >= 0 && at < kSampleArrayWords ? SampleArray[at] : int16_t{0};
  }
  ConditionBlock();
}

void DecimateBlock(int block_size, int factor) {
  for (int a = 0; a <= block_size - 1; a += factor) {
    int32_t sum = 0;
    for (int k = a; k < a + factor && k < kBlockBufferWords; ++k) sum += BlockBuffer[k];
    BlockBuffer[a / factor] = Wrap16(sum / factor);
  }
  std::fill(BlockBuffer + block_size / factor, BlockBuffer + block_size, int16_t{0});
}

void ConditionBlock() {
  const int block_size = BlockSize();
  const int factor = Decimation();
  const int n = block_size / factor;
  if (factor > 1) DecimateBlock(block_size, factor);
  if (Settings.OffsetOn == 1)
    for (int i = 0; i < n; ++i) BlockBuffer[i] = Wrap16(BlockBuffer[i] - Settings.OFFSET);
  if (Settings.GAINUP > 1)
    for (int i = 0; i < n; ++i) BlockBuffer[i] = Wrap16(int32_t{BlockBuffer[i]} * Settings.GAINUP);
  if (Settings.DITHER > 0) {
    // DITHER holds twice the level typed, so the noise is uniform in
    // [-level, +level).
    for (int i = 0; i < n; ++i)
      BlockBuffer[i] = Wrap16(static_cast<int32_t>(
          RoundHalfEven(BlockBuffer[i] + (static_cast<double>(Rnd()) - 0.5) * Settings.DITHER)));
  }
}

void MeasureOffset() {
  const int n = BlockSize() / Decimation();
  float sum = 0;
  int i = 0;
  for (; i + 4 <= n; i += 4)
    sum += static_cast<float>(BlockBuffer[i]) + static_cast<float>(BlockBuffer[i + 1]) +
           static_cast<float>(BlockBuffer[i + 2]) + static_cast<float>(BlockBuffer[i + 3]);
  for (; i < n; ++i) sum += static_cast<float>(BlockBuffer[i]);
  const float gain = static_cast<float>(std::max<int>(Settings.GAINUP, 1));
  Settings.OFFSET = Wrap16(static_cast<int32_t>(RoundHalfEven(Settings.OFFSET + sum / (gain * static_cast<float>(n)))));
  Settings.OffsetOn = 1;
}

}  // namespace velka
