// The derived-values refresh: brings dependent settings into line and
// computes the values the status block, the analysis and the display read.
// Called before every menu page, after every LOAD and before a run starts.
#pragma once

namespace velka {

void RefreshDerived();

}  // namespace velka
