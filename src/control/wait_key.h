// The key wait after a message: waits for a key, clicks, returns it.
#pragma once
#include <string>
#include <string_view>

namespace velka {

// The key upper-cased (extended keys as they come), after a 2000 Hz click of
// one clock tick. kNoKey, without a click, when the host asks to quit first.
int WaitKey();

// A message line at the cursor, then WaitKey and a beep (a character typed
// to end the wait also starts the next reply): how the command
// language reports a line it cannot use.
void ReportAndWait(std::string_view text);
// The wait and beep of ReportAndWait after a message already on the screen.
void WaitAfterMessage();
// The wait after a confirmation already on the screen: readable until the
// next key (with its click, no beep); a character typed then starts the
// next reply.
void KeepUntilKey();
// How many lines ReportAndWait has written, and the last of them: a caller
// with nobody to read the screen (a batch render) passes the refusal on.
int ReportCount();
const std::string& LastReport();

// The speaker's beep, when the platform has a speaker.
void Beep();

}  // namespace velka
