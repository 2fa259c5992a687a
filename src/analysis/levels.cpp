#include "analysis/levels.h"

#include <cstdio>

#include "analysis/level_steps.h"

namespace velka {

int16_t LevelTable[kLevelTableSize + 1];
float LevelDbPerColour = 6.0f;
std::string LevelLabel = "6dB/colour";

namespace {

int PreviousScale = 0;

// A number as the screen writes it: a leading blank when not negative.
std::string Signed(int v) {
  char text[16];
  std::snprintf(text, sizeof text, v >= 0 ? " %d" : "%d", v);
  return text;
}

// The linear scale, round(i / T) with ties to even, in integers: the
// quotient of two integers below 2^15 is never within the long double's
// rounding error of a half it does not equal, so this is the level the
// extended-precision division and rounding give.
int16_t LinearLevel(int amplitude, int threshold) {
  const int quotient = amplitude / threshold, twice_rest = 2 * (amplitude % threshold);
  if (twice_rest > threshold || (twice_rest == threshold && (quotient & 1) != 0))
    return static_cast<int16_t>(quotient + 1);
  return static_cast<int16_t>(quotient);
}

// The dB scales from their steps (level_steps.h): those without a threshold
// from the steps worked out at build time, the others from steps found now.
void FillLevelTable(int dbScale, int dbThreshold) {
  int threshold = dbThreshold;
  switch (dbScale) {
    case 1:
      FillFromSteps(kDb96Steps, kTopDb96Level, LevelTable);
      LevelDbPerColour = 6;
      LevelLabel = "6dB/colour";
      break;
    case 2: case 3: case 4: case 5: {
      const int step = 7 - dbScale;  // 5, 4, 3, 2 dB per level
      uint16_t steps[16];
      FindLevelSteps(dbScale, threshold, 15, steps);
      FillFromSteps(steps, 15, LevelTable);
      LevelDbPerColour = static_cast<float>(step);
      LevelLabel = std::to_string(step) + "dB/colour" + Signed(threshold) + "dB";
      break;
    }
    case 6:
      FillFromSteps(kDb16Steps, kTopDb16Level, LevelTable);
      LevelDbPerColour = 1;
      LevelLabel = "1dB/colour";
      break;
    case 7:
      if (threshold <= 0) threshold = 1024;
      LevelTable[0] = 0;
      for (int i = 1; i <= kLevelTableSize; ++i) LevelTable[i] = LinearLevel(i, threshold);
      LevelDbPerColour = 0;
      LevelLabel = "Linear" + Signed(threshold) + "/colour";
      break;
    default:
      for (int16_t& v : LevelTable) v = 0;
      break;
  }
}

}  // namespace

const char* LevelScalePrompt(int dbScale) {
  if (dbScale >= 2 && dbScale <= 6) return " dB Treshold ";
  if (dbScale == 7) return " Levels x colour (default 1024) ";
  return nullptr;
}

// Every build writes the whole table: from steps that costs about what
// comparing it with the last one would.
void BuildLevelTable(int dbScale, int dbThreshold) {
  if (dbScale <= 0 && dbScale == PreviousScale) return;
  PreviousScale = dbScale;
  FillLevelTable(dbScale, dbThreshold);
}

}  // namespace velka
