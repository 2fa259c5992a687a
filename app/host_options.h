// The host options of the velka program, before the DOS start argument.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace velka {

struct HostOptions {
  bool headless = false;
  bool input_given = false;
  std::string input = "auto";
  std::string keys;  // the option as given: TEXT or @FILE
  bool keys_given = false;
  std::string screenshot;
  std::string transcript;
  int scale = 0;  // 0: the largest whole factor that fits
  std::string lpt;
  std::vector<std::pair<char, std::string>> drives;
  bool no_card = false;
  bool help = false;
  std::string start_argument;  // the words after the options, joined by blanks
};

inline constexpr const char* kUsage =
    "usage: velka [--headless] [--input auto|mic|file:PATH|tone:HZ|noise|sweep]\n"
    "             [--keys TEXT|@FILE] [--screenshot PATH.png] [--transcript PATH] [--scale N]\n"
    "             [--lpt PATH] [--drive X=DIR] [--no-card] [--help] [--] [OK | GO | LOAD name]\n";

// false with a one-line `error` for an unknown option or a bad value.
bool ParseHostOptions(int argc, char** argv, HostOptions* options, std::string* error);

}  // namespace velka
