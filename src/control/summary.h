// The settings summary at the top of the menu page, after LOAD and in the
// speed test.
#pragma once

namespace velka {

// Writes the summary at the cursor.
void Summary();
// The summary only when INFO is not 0.
void SummaryIfInfo();

}  // namespace velka
