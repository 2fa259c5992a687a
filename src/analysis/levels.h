// The level table: amplitude (0..32766) to colour level, for the six dB
// scales and the linear scale, with the scale label and the dB per level.
#pragma once
#include <cstdint>
#include <string>

namespace velka {

constexpr int kLevelTableSize = 32766;

// LevelTable[a] is the level of amplitude a, a = 0..32766.
extern int16_t LevelTable[kLevelTableSize + 1];
// dB per level of the scale in use (0 for the linear scale) and its label.
extern float LevelDbPerColour;
extern std::string LevelLabel;

// Builds the table for scale 1..7 (DB96, DB80, DB64, DB48, DB32, DB16, LIN)
// with the threshold in dB (levels per colour for LIN). A scale of 0 or
// below is not rebuilt when it equals the previous one.
void BuildLevelTable(int dbScale, int dbThreshold);

// The level of any amplitude: values outside 0..32766 are clipped first.
inline int16_t LevelOf(int amplitude) {
  if (amplitude < 0) amplitude = 0;
  if (amplitude > kLevelTableSize) amplitude = kLevelTableSize;
  return LevelTable[amplitude];
}

// The prompt the scale's command asks for its value with, or nullptr
// (DB96 asks nothing).
const char* LevelScalePrompt(int dbScale);

}  // namespace velka
