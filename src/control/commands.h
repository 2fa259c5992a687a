// The command interpreter: one command line at a time, from the ">> "
// prompt, a setup file or the start argument.
//
// A line is a keyword, then after its first blank the argument (upper-cased,
// trimmed; "ON" and "OFF" as a whole argument read as "1" and "0"). There is
// one command per line: everything after the keyword is its argument.
//
// Keywords live in tables, one per group of commands (keyword_tables.h). A
// keyword is matched whole and exactly, and occurs in one table only.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace velka {

struct Command {
  std::string_view keyword;
  std::string_view argument;
};

using CommandAction = void (*)(const Command&);

struct KeywordEntry {
  std::string_view keyword;
  CommandAction action;
};

using KeywordTable = std::span<const KeywordEntry>;

// Status of ExecuteCommand.
inline constexpr int kCommandDone = 0;
inline constexpr int kCommandQuit = 1;  // Q or QUIT: the caller ends the program

// Runs one line. Unknown keywords: Q/QUIT quit; a keyword naming a setup
// file KEYWORD.MY2 in the current directory runs as "LOAD KEYWORD" once a
// LOAD command is in the tables; otherwise " KEYWORD: Unrecognized command ! "
// is written, a key is awaited and the speaker beeps.
int ExecuteCommand(std::string_view line);

// Set by Q/QUIT, also from inside a setup file, until the program ends;
// readers of setup files stop when it is set.
bool QuitCommandGiven();
void ClearQuitCommand();

// The entry for a keyword in any table, or nullptr.
const KeywordEntry* FindKeyword(std::string_view keyword);

// Runs the command of another keyword (LOAD for a setup file named like a
// keyword, TEST for SMART without a CPU index). Returns false when no table
// has it.
bool RunKeyword(std::string_view keyword, std::string_view argument);

// The keyword of the line being executed, for messages.
std::string_view CurrentKeyword();

}  // namespace velka
