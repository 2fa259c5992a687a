/*
 * Turns command arguments and prompt replies into settings. A number is read as a double first,
 * then the store functions check it against the width of the setting and either write it or refuse
 * it. Refusals share one message path, which names the keyword the interpreter is running, and
 * leave the setting untouched.
 */
#include "control/arguments.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "control/commands.h"
#include "control/wait_key.h"
#include "platform/number_text.h"

namespace velka {

namespace {

void RefuseValue(double value) {
  std::string number = NumberText(static_cast<float>(value));
  if (number.front() == ' ') number.erase(0, 1);
  RefuseArgument(number);
}

template <typename T>
bool StoreRounded(double value, T& setting) {
  const int64_t rounded = RoundHalfEven(value);
  // The limits are compared in 64 bits, after rounding and before the cast, so nothing wraps. For
  // int16_t, 32767.5 rounds to 32768 and is refused, while -32768.5 rounds to -32768 and is
  // stored.
  if (!std::isfinite(value) || rounded < std::numeric_limits<T>::min() ||
      rounded > std::numeric_limits<T>::max()) {
    RefuseValue(value);
    return false;
  }
  setting = static_cast<T>(rounded);
  return true;
}

double ValueOrReply(std::string_view prompt, std::string_view argument, Question question) {
  if (!argument.empty()) return TextValue(argument);
  return InputNumber(prompt, question);
}

}  // namespace

void RefuseArgument(std::string_view text) {
  ReportAndWait(" " + std::string(CurrentKeyword()) + ": " + (text.empty() ? std::string("the value") : std::string(text)) +
                " is out of range, setting unchanged ! ");
}

bool StoreInt(double value, int16_t& setting) { return StoreRounded(value, setting); }
bool StoreInt(double value, int32_t& setting) { return StoreRounded(value, setting); }

bool StoreReal(double value, float& setting) {
  // Checked while still a double: narrowing a value beyond the float range would be undefined.
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
    RefuseValue(value);
    return false;
  }
  setting = static_cast<float>(value);
  return true;
}

bool ArgInt(std::string_view prompt, std::string_view argument, int16_t& setting,
            Question question) {
  return StoreInt(ValueOrReply(prompt, argument, question), setting);
}

bool ArgInt(std::string_view prompt, std::string_view argument, int32_t& setting,
            Question question) {
  return StoreInt(ValueOrReply(prompt, argument, question), setting);
}

bool ArgReal(std::string_view prompt, std::string_view argument, float& setting,
             Question question) {
  return StoreReal(ValueOrReply(prompt, argument, question), setting);
}

void ArgText(std::string_view prompt, std::string_view argument, std::string& setting,
             Question question) {
  setting = std::string(argument);
  // The old text is already gone here, so an empty reply empties the setting instead of keeping
  // it.
  if (setting.empty()) setting = InputText(prompt, question);
}

bool ArgValue(std::string_view argument, int16_t& setting) {
  return StoreInt(TextValue(argument), setting);
}

bool StoreField(std::string_view argument, int k, int16_t& setting) {
  // A missing field reads as empty text and so stores 0; it does not keep the old value.
  return StoreInt(TextValue(Field(argument, k)), setting);
}

bool AskInt(std::string_view prompt, int16_t& setting, Question question) {
  return StoreInt(InputNumber(prompt, question), setting);
}

std::string Field(std::string_view argument, int k) {
  size_t start = 0;
  for (int piece = 1; piece < k; ++piece) {
    const size_t comma = argument.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  // Without the k < 1 test, field 0 would return the first piece, as the loop does not run for it.
  // For "10,,30", field 2 is empty and field 3 starts at index 4 and gives "30".
  if (k < 1 || start > argument.size()) return {};
  const size_t end = argument.find(',', start);
  return std::string(argument.substr(start, end == std::string_view::npos ? end : end - start));
}

int64_t FieldInt(std::string_view argument, int k) { return RoundHalfEven(TextValue(Field(argument, k))); }

}  // namespace velka
