// Keyboard replies as the system's prompts take them.
//
// A prompt writes its text at the cursor and then " ? " unless the caller
// asks for none. The reply is typed at the cursor with a visible echo and a
// blinking underline cursor where the next character goes: Backspace takes
// back the last character (on the screen and in the transcript), Esc the
// whole reply, Enter ends it.
//
// Numeric replies: a reply that is not one number is answered with
// "Redo from start" on a line of its own and the question is asked again; an
// empty reply is 0. Text replies lose their leading and trailing blanks; a
// reply with a comma must be enclosed in double quotes (the text between the
// quotes is the reply, kept as typed). An unquoted reply with a comma gets
// "Redo from start", as a text INPUT with too many items did. A reply that
// opens a quote and never closes it is the rest of the line after the quote.
//
// Waiting never hangs: when the host asks to quit (the window closed, or a
// headless key script is used up) the reply ends as typed so far.
#pragma once
#include <string>
#include <string_view>

namespace velka {

inline constexpr std::string_view kQuestion = " ? ";
inline constexpr std::string_view kRedoFromStart = "Redo from start";

enum class Question { kAsk, kNone };

// The next key, waiting for one; kNoKey (keyboard.h) when the host asks to
// quit before a key comes.
int WaitForKey();

// The characters typed up to Enter, echoed at the cursor. A key handed to
// TypeAhead comes first, as if typed at this reply.
std::string ReadReply();
// A printable key that ended a message's wait, kept for the next reply so
// that the user's first character is not lost. A blank or a control key is
// not kept (a reply loses its leading blanks anyway); another key wait
// before the next reply drops it.
void TypeAhead(int key);
// Whether the last ReadReply ended with Enter; false when it ended because
// the host asked to quit (the window closed, the key script used up) with
// the reply perhaps half typed.
bool ReplyEndedByEnter();
// How many replies have been read since the program started: a caller
// with no keyboard to offer (a batch render) can tell that a command asked.
int ReplyCount();

std::string InputText(std::string_view prompt, Question question = Question::kAsk);
double InputNumber(std::string_view prompt, Question question = Question::kAsk);

// The reply rules on their own. ParseTextReply returns false for an
// unquoted reply with a comma or text after a closing quote.
bool ParseTextReply(std::string_view reply, std::string* text);
bool ParseNumberReply(std::string_view reply, double* value);

}  // namespace velka
