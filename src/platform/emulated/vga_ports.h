// Port addresses and register indexes of the VGA adapter (colour mode).
#pragma once
#include <cstdint>

#include "platform/port_bus.h"

namespace velka::vga {

inline constexpr IoPort kSequencerIndex = 0x3C4;
inline constexpr IoPort kSequencerData = 0x3C5;
inline constexpr IoPort kDacPelMask = 0x3C6;
inline constexpr IoPort kDacReadIndex = 0x3C7;   // write: read address; read: DAC state
inline constexpr IoPort kDacWriteIndex = 0x3C8;
inline constexpr IoPort kDacData = 0x3C9;
inline constexpr IoPort kGraphicsIndex = 0x3CE;
inline constexpr IoPort kGraphicsData = 0x3CF;
// The adapter answers the block 0x3C4..0x3CF.
inline constexpr IoPort kFirstPort = kSequencerIndex;
inline constexpr uint32_t kPortCount = kGraphicsData - kSequencerIndex + 1;

// Sequencer registers.
inline constexpr uint8_t kSeqMapMask = 2;

// Graphics Controller registers.
inline constexpr uint8_t kGcSetReset = 0;
inline constexpr uint8_t kGcEnableSetReset = 1;
inline constexpr uint8_t kGcColourCompare = 2;
inline constexpr uint8_t kGcDataRotate = 3;  // bits 0-2 rotate count, bits 3-4 function
inline constexpr uint8_t kGcReadMapSelect = 4;
inline constexpr uint8_t kGcMode = 5;        // bits 0-1 write mode, bit 3 read mode
inline constexpr uint8_t kGcMiscellaneous = 6;
inline constexpr uint8_t kGcColourDontCare = 7;
inline constexpr uint8_t kGcBitMask = 8;

// Display memory: a 64 KB window at segment 0xA000; the 640 x 480 screen
// uses its first 480 rows of 80 bytes.
inline constexpr uint32_t kMemoryLinear = 0xA0000;
inline constexpr uint32_t kPlaneBytes = 0x10000;
inline constexpr int kBytesPerRow = 80;
inline constexpr int kRows = 480;
inline constexpr uint32_t kScreenBytes = kBytesPerRow * kRows;  // 38,400

}  // namespace velka::vga
