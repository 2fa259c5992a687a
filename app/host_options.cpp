/*
 * Turns the command line into a HostOptions in one pass from left to right. ParseHostOptions sorts
 * each argument into a start word, a switch or an option with a value; IsValueOption decides
 * whether a value is fetched, and SetValue checks and stores it. When an option is repeated the
 * later value replaces the earlier one, except that --drive entries add up. The first bad argument
 * ends the pass with a message, and what was stored before it stays in the struct.
 */
#include "host_options.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string_view>

namespace velka {

namespace {

// This list and the chain in SetValue must name the same options: one missing here is refused as
// unknown, and one missing there is accepted with its value dropped.
bool IsValueOption(std::string_view name) {
  for (const char* option : {"--input", "--keys", "--screenshot", "--transcript", "--scale", "--lpt", "--drive",
                             "--render", "--csv", "--commands", "--width", "--clips", "--jobs"}) {
    if (name == option) return true;
  }
  return false;
}

bool EndsWithPng(const std::string& name) {
  // The size test asks for at least one character before the ending, so "a.PNG" passes and a bare
  // ".png" does not.
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".png") == 0;
}

// `value` as a whole number from `low` to `high` into *out; false, with
// *out untouched, for anything else.
bool WholeNumberIn(const std::string& value, long low, long high, int* out) {
  char* end = nullptr;
  const long number = std::strtol(value.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "4x" leaves `end` on the x and is
  // refused. A number too large for a long comes back as LONG_MAX or LONG_MIN, outside every range
  // used here.
  if (value.empty() || *end != '\0' || number < low || number > high) return false;
  *out = static_cast<int>(number);
  return true;
}

bool SetValue(std::string_view name, const std::string& value, HostOptions* o, std::string* error) {
  if (name == "--input") {
    o->input = value;
    o->input_given = true;
  } else if (name == "--keys") {
    o->keys = value;
    o->keys_given = true;
  } else if (name == "--screenshot") {
    if (!EndsWithPng(value)) {
      *error = "--screenshot takes a name ending in .png, not \"" + value + "\"";
      return false;
    }
    o->screenshot = value;
  } else if (name == "--transcript") {
    o->transcript = value;
  } else if (name == "--lpt") {
    o->lpt = value;
  } else if (name == "--scale") {
    if (!WholeNumberIn(value, 1, 16, &o->scale)) {
      *error = "--scale takes a whole factor from 1 to 16, not \"" + value + "\"";
      return false;
    }
  } else if (name == "--render") {
    o->render = value;
  } else if (name == "--clips") {
    o->clips = value;
  } else if (name == "--csv") {
    o->csv = value;
  } else if (name == "--commands") {
    o->commands = value;
    o->commands_given = true;
  } else if (name == "--width") {
    if (!WholeNumberIn(value, 1, 1000000, &o->width)) {
      *error = "--width takes a number of columns from 1 to 1000000, not \"" + value + "\"";
      return false;
    }
  } else if (name == "--jobs") {
    if (!WholeNumberIn(value, 1, 1024, &o->jobs)) {
      *error = "--jobs takes a number of threads from 1 to 1024, not \"" + value + "\"";
      return false;
    }
  } else if (name == "--drive") {
    // Three characters at least, so the folder is never empty: "c=/tmp" is stored as 'C' with
    // "/tmp".
    if (value.size() < 3 || value[1] != '=' || !std::isalpha(static_cast<unsigned char>(value[0]))) {
      *error = "--drive takes X=DIR (a drive letter, \"=\" and a folder), not \"" + value + "\"";
      return false;
    }
    o->drives.emplace_back(static_cast<char>(std::toupper(static_cast<unsigned char>(value[0]))), value.substr(2));
  }
  return true;
}

void AddStartWord(std::string_view word, HostOptions* o) {
  if (!o->start_argument.empty()) o->start_argument += ' ';
  o->start_argument += word;
}

}  // namespace

bool ParseHostOptions(int argc, char** argv, HostOptions* o, std::string* error) {
  int i = 1;
  for (; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "-h") {
      o->help = true;
      continue;
    }
    // A single dash makes no option: apart from -h, a word such as "-x" joins the start argument.
    if (arg.substr(0, 2) != "--") {  // a word of the DOS start argument; options may follow it
      AddStartWord(arg, o);
      continue;
    }
    std::string_view name = arg;
    std::string value;
    bool has_value = false;
    // Only the first = splits, so --drive=C=/tmp keeps "C=/tmp" as its value.
    if (size_t equals = arg.find('='); equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      value = std::string(arg.substr(equals + 1));
      has_value = true;
    }
    if (name == "--headless" || name == "--no-card" || name == "--help" || name == "--list-inputs" ||
        name == "--axes") {
      if (has_value) {
        *error = std::string(name) + " takes no value";
        return false;
      }
      if (name == "--headless") o->headless = true;
      if (name == "--no-card") o->no_card = true;
      if (name == "--help") o->help = true;
      if (name == "--list-inputs") o->list_inputs = true;
      if (name == "--axes") o->axes = true;
      continue;
    }
    if (!IsValueOption(name)) {
      *error = "unknown option " + std::string(arg) + " (see velka --help)";
      return false;
    }
    if (!has_value) {
      if (i + 1 >= argc) {
        *error = std::string(name) + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like: in "--keys --axes" the key text is
      // "--axes".
      value = argv[++i];
    }
    if (!SetValue(name, value, o, error)) return false;
  }
  for (; i < argc; ++i) AddStartWord(argv[i], o);  // after "--" every word is the start argument's
  return true;
}

}  // namespace velka
