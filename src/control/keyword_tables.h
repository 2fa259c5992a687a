// The keyword tables of the command groups. ExecuteCommand looks a keyword
// up in every table listed in AllKeywordTables (commands.cpp); a new group
// is a file with its table and one line in that list, a new keyword one line
// in its group's table.
#pragma once
#include "control/commands.h"

namespace velka {

KeywordTable AcquisitionKeywords();
KeywordTable AnalysisKeywords();
KeywordTable DisplayKeywords();
KeywordTable EnvelopeTrackTriggerKeywords();
KeywordTable ProgramKeywords();
KeywordTable StorageKeywords();
KeywordTable PlaybackKeywords();

// Every table of AllKeywordTables, in order.
std::span<const KeywordTable> AllKeywordTables();

}  // namespace velka
