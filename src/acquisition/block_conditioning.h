// One completed block from the ring into BlockBuffer, conditioned for
// recording and analysis. All sample arithmetic is 16-bit and wraps.
#pragma once
#include <cstdint>

namespace velka {

// Copies block b, read kBlockLead words early, then conditions it. Block 0's
// first words are the ring's last ones (the previous lap's end, or on the
// first lap the silence PrepareRun leaves there).
void TakeBlock(int block);

// The conditioning steps in their fixed order, each when its setting asks:
// decimation (DECIMATE > 1), offset removal (OffsetOn), software gain
// (GAINUP > 1, low 16 bits of the product), dither (DITHER > 0).
void ConditionBlock();

// Decimation alone: means of DECIMATE consecutive words (32-bit sum, division
// cut toward zero) packed to the front, zeros after them up to BLOCK - 1.
void DecimateBlock(int block_size, int factor);

// OFFSET refined from the first BLOCK / DECIMATE words of BlockBuffer as they
// stand; OffsetOn set to 1.
void MeasureOffset();

}  // namespace velka
