#include "platform/line_input.h"

#include <vector>

#include "platform/keyboard.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "platform/text_screen.h"

namespace velka {

namespace {

// The longest idle wait between keyboard polls while nothing is typed; a
// host that wakes on input returns sooner.
constexpr double kIdleSeconds = 1.0;
// The input cursor is shown for this long, then hidden for as long.
constexpr double kBlinkSeconds = 0.5;

bool last_reply_ended = false;  // the last ReadReply ended with Enter
int replies_read = 0;
int typed_ahead = kNoKey;  // a key for the next reply (TypeAhead)

bool QuitRequested() {
  Platform& pc = Pc();
  // Without a host nobody can type a key that is not already waiting.
  return pc.host == nullptr || pc.host->QuitRequested();
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

struct CellPosition {
  int row;
  int col;
};

bool QuitWithoutKey() { return Pc().keyboard == nullptr || QuitRequested(); }

// Blanks the cell where an echoed character went and puts the cursor there.
void EraseEcho(CellPosition at) { Pc().text.EraseBack(at.row, at.col); }

// Nothing to do until a key comes, for at most `seconds`.
void Idle(double seconds) {
  Platform& pc = Pc();
  if (pc.host != nullptr && pc.host->WaitForInput(seconds)) return;
  if (pc.clock) pc.clock->Sleep(seconds);
}

double Now() { return Pc().clock != nullptr ? Pc().clock->Seconds() : 0; }

// The next key, with the input cursor blinking at the text cursor while it
// is awaited: shown at once, then every other kBlinkSeconds.
int WaitForKeyWithCursor() {
  Platform& pc = Pc();
  TextScreen& screen = pc.text;
  const double start = Now();
  for (;;) {
    const double shown_for = Now() - start;
    const long phase = static_cast<long>(shown_for / kBlinkSeconds);
    if (phase % 2 == 0) {
      screen.ShowCursor();
    } else {
      screen.HideCursor();
    }
    // The keyboard's poll is a poll point of the host as well.
    const int key = pc.keyboard ? pc.keyboard->Poll() : kNoKey;
    if (key != kNoKey || QuitWithoutKey()) {
      screen.HideCursor();
      return key;
    }
    Idle(static_cast<double>(phase + 1) * kBlinkSeconds - shown_for);
  }
}

void ShowPrompt(std::string_view prompt, Question question) {
  TextScreen& screen = Pc().text;
  screen.Print(prompt);
  if (question == Question::kAsk) screen.Print(kQuestion);
}

}  // namespace

void TypeAhead(int key) {
  const bool printable = !IsExtended(key) && key > key::kSpace && key < 0x7F;
  typed_ahead = printable ? key : kNoKey;
}

int WaitForKey() {
  Platform& pc = Pc();
  typed_ahead = kNoKey;
  for (;;) {
    // The keyboard's poll is a poll point of the host as well.
    const int key = pc.keyboard ? pc.keyboard->Poll() : kNoKey;
    if (key != kNoKey) return key;
    if (QuitWithoutKey()) return kNoKey;
    Idle(kIdleSeconds);
  }
}

bool ReplyEndedByEnter() { return last_reply_ended; }

int ReplyCount() { return replies_read; }

std::string ReadReply() {
  TextScreen& screen = Pc().text;
  std::string reply;
  std::vector<CellPosition> echoed;  // where each character of the reply went
  last_reply_ended = false;
  screen.HoldTranscriptLine(true);  // the transcript gets the line as it ends up
  ++replies_read;
  for (;;) {
    int key = typed_ahead;
    typed_ahead = kNoKey;
    if (key == kNoKey) key = WaitForKeyWithCursor();
    last_reply_ended = key == key::kEnter;
    if (key == kNoKey || key == key::kEnter) break;
    if (key == key::kEsc) {  // the whole reply goes, as at a DOS input line
      reply.clear();
      for (; !echoed.empty(); echoed.pop_back()) EraseEcho(echoed.back());
      continue;
    }
    if (key == key::kBackspace) {
      if (!reply.empty()) {
        reply.pop_back();
        EraseEcho(echoed.back());
        echoed.pop_back();
      }
      continue;
    }
    if (IsExtended(key) || key < 32) continue;  // cursor and control keys do not edit
    const char ch = static_cast<char>(key);
    reply += ch;
    CellPosition at{screen.Row(), screen.Col()};
    // After column 80 the cursor stays there until the next character wraps.
    if (!echoed.empty() && echoed.back().row == at.row && echoed.back().col == at.col) {
      at = {at.row < kTextRows ? at.row + 1 : kTextRows, 1};
    }
    echoed.push_back(at);
    screen.Print(std::string_view(&ch, 1));
  }
  screen.NewLine();
  screen.HoldTranscriptLine(false);
  return reply;
}

bool ParseTextReply(std::string_view reply, std::string* text) {
  const std::string_view trimmed = Trim(reply);
  if (!trimmed.empty() && trimmed.front() == '"') {
    const std::string_view inner = trimmed.substr(1);
    const size_t close = inner.find('"');
    if (close == std::string_view::npos) {
      *text = std::string(inner);
      return true;
    }
    if (!Trim(inner.substr(close + 1)).empty()) return false;
    *text = std::string(inner.substr(0, close));
    return true;
  }
  if (trimmed.find(',') != std::string_view::npos) return false;
  *text = std::string(trimmed);
  return true;
}

bool ParseNumberReply(std::string_view reply, double* value) {
  if (!IsNumberText(reply)) return false;
  *value = TextValue(reply);
  return true;
}

std::string InputText(std::string_view prompt, Question question) {
  for (;;) {
    ShowPrompt(prompt, question);
    const std::string reply = ReadReply();
    std::string text;
    if (ParseTextReply(reply, &text)) return text;
    if (QuitRequested()) return {};
    Pc().text.Print(kRedoFromStart);
    Pc().text.NewLine();
  }
}

double InputNumber(std::string_view prompt, Question question) {
  for (;;) {
    ShowPrompt(prompt, question);
    const std::string reply = ReadReply();
    double value = 0;
    if (ParseNumberReply(reply, &value)) return value;
    if (QuitRequested()) return 0;
    Pc().text.Print(kRedoFromStart);
    Pc().text.NewLine();
  }
}

}  // namespace velka
