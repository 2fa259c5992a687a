// The derived-values refresh: brings dependent settings into line and
// computes the values the status block, the analysis and the display read.
// Called before every menu page, after every LOAD and before a run starts.
#pragma once

namespace velka {

void RefreshDerived();

// Whether the rate and time values the refresh derives (EffectiveRate,
// SamplePeriod, Resolution, FrameTime, ColumnTime) come out finite for the
// settings as they stand. A command whose value would make one of them
// infinite or NaN (TAPESPEED 1E-45) is refused as out of range.
bool DerivedValuesFinite();

}  // namespace velka
