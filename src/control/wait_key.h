// The key wait after a message: waits for a key, clicks, returns it.
#pragma once
#include <string_view>

namespace velka {

// The key upper-cased (extended keys as they come), after a 2000 Hz click of
// one clock tick. kNoKey, without a click, when the host asks to quit first.
int WaitKey();

// A message line at the cursor, then WaitKey and a beep: how the command
// language reports a line it cannot use.
void ReportAndWait(std::string_view text);

// The speaker's beep, when the platform has a speaker.
void Beep();

}  // namespace velka
