// The level tables as steps. Every dB scale's table is non-decreasing in
// the amplitude (the decibels grow with it, and subtracting the threshold,
// dividing by the dB per level, rounding and bounding keep the order), so a
// table is known from the first amplitude of each level: steps[v] is the
// smallest amplitude whose level is v or more, for v = 1..top (32767 when
// none is). A level no amplitude has gets the same step as the next.
//
// The steps of the two scales without a threshold (DB96, DB16) are worked
// out when the program is built (make_level_steps); those of the scales
// with one are found when the table is built, by bisection, evaluating the
// level of about fifteen amplitudes per level instead of all 32,766.
#pragma once
#include <cstdint>

namespace velka {

inline constexpr int kLevelAmplitudes = 32766;          // amplitudes 1..32766 have levels
inline constexpr int kNoAmplitude = kLevelAmplitudes + 1;
inline constexpr int kTopDb96Level = 15;
inline constexpr int kTopDb16Level = 90;                // round(20 log10 32766)

// 20 log10(amplitude) at extended precision, as the tables are defined.
long double AmplitudeDecibels(int amplitude);
// The first amplitude the threshold scales (2..5) give a level to:
// round(10^(T * 6.0206 / 120)), the constant in single precision, bounded
// to 1..32767.
int ThresholdStart(int threshold);
// The level of amplitude 1..32766 on dB scale 1..6 with its threshold (the
// threshold scales' amplitudes below ThresholdStart have level 0).
int DbLevel(int scale, int threshold, int amplitude);

// steps[1..top] of dB scale 1..6 and threshold, by bisection on DbLevel.
void FindLevelSteps(int scale, int threshold, int top, uint16_t* steps);
// table[0..32766] from steps[1..top]: level v from steps[v] up to the next
// step, level 0 below steps[1], level top from steps[top] on.
void FillFromSteps(const uint16_t* steps, int top, int16_t* table);

// Worked out at build time: steps[1..15] of DB96 and steps[1..90] of DB16
// (element 0 unused).
extern const uint16_t kDb96Steps[kTopDb96Level + 1];
extern const uint16_t kDb16Steps[kTopDb16Level + 1];

}  // namespace velka
