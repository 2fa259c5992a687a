// The report of a run file that failed, shown once on text row 30.
#pragma once
#include <string>

namespace velka {

// Keeps the first report of a run (later ones are dropped: one line).
void ReportRunFile(const std::string& message);
// Prints a pending report at row 30 and forgets it.
void ShowRunFileMessage();
void ClearRunFileMessage();

}  // namespace velka
