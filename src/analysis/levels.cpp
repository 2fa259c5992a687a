#include "analysis/levels.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace velka {

int16_t LevelTable[kLevelTableSize + 1];
float LevelDbPerColour = 6.0f;
std::string LevelLabel = "6dB/colour";

namespace {

int PreviousScale = 0;

// The dB value of every amplitude, worked out once: the table is rebuilt at
// every settings refresh, and the logarithms are the bulk of that work.
const long double* DecibelValues() {
  static const auto* values = [] {
    static long double table[kLevelTableSize + 1];
    for (int i = 1; i <= kLevelTableSize; ++i) table[i] = 20.0L * logl(i) / logl(10.0L);
    return table;
  }();
  return values;
}

// Nearest integer, ties to even (the rounding mode is never changed, so
// rintl rounds as nearbyintl does, without saving the FPU state each time).
int RoundEven(long double v) { return static_cast<int>(rintl(v)); }

int16_t Clip16(long v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int16_t>(v);
}

// A number as the screen writes it: a leading blank when not negative.
std::string Signed(int v) {
  char text[16];
  std::snprintf(text, sizeof text, v >= 0 ? " %d" : "%d", v);
  return text;
}

}  // namespace

const char* LevelScalePrompt(int dbScale) {
  if (dbScale >= 2 && dbScale <= 6) return " dB Treshold ";
  if (dbScale == 7) return " Levels x colour (default 1024) ";
  return nullptr;
}

namespace {

void FillLevelTable(int dbScale, int dbThreshold) {
  for (int16_t& v : LevelTable) v = 0;
  const long double* decibels = DecibelValues();

  int threshold = dbThreshold;
  switch (dbScale) {
    case 1:
      for (int i = 1; i <= kLevelTableSize; ++i) {
        const int level = RoundEven(decibels[i] / 6);
        LevelTable[i] = static_cast<int16_t>(level > 15 ? 15 : level);
      }
      LevelDbPerColour = 6;
      LevelLabel = "6dB/colour";
      break;
    case 2: case 3: case 4: case 5: {
      const int step = 7 - dbScale;  // 5, 4, 3, 2 dB per level
      const float kSixDb = 6.0206f;
      const long double first = rintl(powl(10.0L, threshold * static_cast<long double>(kSixDb) / 120));
      const int from = first < 1 ? 1 : (first > kLevelTableSize + 1 ? kLevelTableSize + 1 : static_cast<int>(first));
      for (int i = from; i <= kLevelTableSize; ++i) {
        int level = RoundEven((decibels[i] - threshold) / step);
        if (level > 15) level = 15;
        if (level < 0) level = 0;
        LevelTable[i] = static_cast<int16_t>(level);
      }
      LevelDbPerColour = static_cast<float>(step);
      LevelLabel = std::to_string(step) + "dB/colour" + Signed(threshold) + "dB";
      break;
    }
    case 6:
      for (int i = 1; i <= kLevelTableSize; ++i) LevelTable[i] = static_cast<int16_t>(RoundEven(decibels[i]));
      LevelDbPerColour = 1;
      LevelLabel = "1dB/colour";
      break;
    case 7:
      if (threshold <= 0) threshold = 1024;
      for (int i = 1; i <= kLevelTableSize; ++i)
        LevelTable[i] = Clip16(lrintl(static_cast<long double>(i) / threshold));
      LevelDbPerColour = 0;
      LevelLabel = "Linear" + Signed(threshold) + "/colour";
      break;
    default:
      break;
  }
}

// The last table built for one of the seven scales. Every settings refresh
// asks for the table again, nearly always with the same scale and threshold.
struct BuiltTable {
  bool valid = false;
  int scale = 0;
  int threshold = 0;
  int16_t entries[kLevelTableSize + 1];
  float dbPerColour = 0;
  std::string label;
};
BuiltTable LastBuilt;

}  // namespace

void BuildLevelTable(int dbScale, int dbThreshold) {
  if (dbScale <= 0 && dbScale == PreviousScale) return;
  PreviousScale = dbScale;
  const bool known_scale = dbScale >= 1 && dbScale <= 7;
  // A table that still holds every entry of the last build for the same scale
  // and threshold is what a rebuild would write; anything that changed an
  // entry since then gets the full rebuild.
  if (known_scale && LastBuilt.valid && LastBuilt.scale == dbScale && LastBuilt.threshold == dbThreshold &&
      std::memcmp(LastBuilt.entries, LevelTable, sizeof LevelTable) == 0) {
    LevelDbPerColour = LastBuilt.dbPerColour;
    LevelLabel = LastBuilt.label;
    return;
  }
  FillLevelTable(dbScale, dbThreshold);
  LastBuilt.valid = known_scale;
  if (!known_scale) return;
  LastBuilt.scale = dbScale;
  LastBuilt.threshold = dbThreshold;
  std::memcpy(LastBuilt.entries, LevelTable, sizeof LevelTable);
  LastBuilt.dbPerColour = LevelDbPerColour;
  LastBuilt.label = LevelLabel;
}

}  // namespace velka
