// The argument readers shared by every command that takes a value.
//
// A value comes from the argument when it is not empty, otherwise from the
// command's prompt. Integers are rounded, halves to the even neighbour. A
// value that does not fit the width of its setting is refused with a message
// line (then a key wait and a beep), and the setting keeps its value: the
// readers return false then.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/line_input.h"

namespace velka {

bool ArgInt(std::string_view prompt, std::string_view argument, int16_t& setting,
            Question question = Question::kAsk);
bool ArgInt(std::string_view prompt, std::string_view argument, int32_t& setting,
            Question question = Question::kAsk);
bool ArgReal(std::string_view prompt, std::string_view argument, float& setting,
             Question question = Question::kAsk);
void ArgText(std::string_view prompt, std::string_view argument, std::string& setting,
             Question question = Question::kAsk);

// A direct value: the rounded value of the argument, no prompt (an empty
// argument is 0).
bool ArgValue(std::string_view argument, int16_t& setting);

// Piece k (from 1) of the argument cut at commas, inner blanks kept; empty
// when missing. FieldInt is its rounded value.
std::string Field(std::string_view argument, int k);
int64_t FieldInt(std::string_view argument, int k);

// Stores a value read elsewhere (a field, a reply, a product) under the same
// refusal rule.
bool StoreInt(double value, int16_t& setting);
bool StoreInt(double value, int32_t& setting);
bool StoreReal(double value, float& setting);

// Field k stored under the same rule; a refusal names the value as typed.
bool StoreField(std::string_view argument, int k, int16_t& setting);

// The refusal line itself: " KEYWORD: TEXT is out of range, setting
// unchanged ! ", then a key wait and a beep ("the value" for an empty text).
void RefuseArgument(std::string_view text);

// A prompt asked in any case, whatever the argument.
bool AskInt(std::string_view prompt, int16_t& setting, Question question = Question::kAsk);

}  // namespace velka
