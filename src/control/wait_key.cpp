#include "control/wait_key.h"

#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/platform.h"

namespace velka {

namespace {
constexpr double kClickHz = 2000;
constexpr double kClockTick = 1 / 18.2;
int reports_written = 0;
std::string last_report;

// The key as typed, after the click.
int WaitKeyAsTyped() {
  const int key = WaitForKey();
  if (key == kNoKey) return kNoKey;
  if (Pc().speaker) Pc().speaker->Tone(kClickHz, kClockTick);
  return key;
}
}  // namespace

int WaitKey() {
  int key = WaitKeyAsTyped();
  if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  return key;
}

int ReportCount() { return reports_written; }
const std::string& LastReport() { return last_report; }

void ReportAndWait(std::string_view text) {
  ++reports_written;
  last_report = text;
  TextScreen& screen = Pc().text;
  screen.Print(text);
  screen.NewLine();
  WaitAfterMessage();
}

void WaitAfterMessage() {
  // The key that ends the wait is not lost: a character also starts the
  // next reply, as if typed there.
  const int key = WaitKeyAsTyped();
  Beep();
  if (key != kNoKey) TypeAhead(key);
}

void KeepUntilKey() {
  const int key = WaitKeyAsTyped();
  if (key != kNoKey) TypeAhead(key);
}

void Beep() {
  if (Pc().speaker) Pc().speaker->Beep();
}

}  // namespace velka
