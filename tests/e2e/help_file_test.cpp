// The help file shipped beside the program is true to it: every command the
// program knows is in its COMMANDS section and every keyword there is one
// the program knows; every host option of velka --help is in it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "control/keyword_tables.h"
#include "e2e/program_run.h"

namespace velka::test {
namespace {

std::string HelpFile() { return ReadAll((std::filesystem::path(VELKA_PROGRAM).parent_path() / "VELKA.HLP").string()); }

// The lines from the heading `name` to the next heading (a line that starts
// with a capital letter in the first column).
std::string Section(const std::string& text, const std::string& name) {
  const size_t start = text.find("\n" + name);
  if (start == std::string::npos) return {};
  size_t end = start + 1;
  while (true) {
    end = text.find('\n', end);
    if (end == std::string::npos || end + 1 >= text.size() || std::isupper(static_cast<unsigned char>(text[end + 1])))
      break;
    ++end;
  }
  return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

// The words written as keywords: capitals, digits and + * -, standing alone,
// and "?" (HELP's other name).
std::set<std::string> KeywordsWritten(const std::string& section) {
  std::set<std::string> words;
  const std::regex word("[A-Za-z0-9+*.$_?-]+");
  const std::regex keyword("[A-Z][A-Z0-9+*-]*|\\?");
  for (auto it = std::sregex_iterator(section.begin(), section.end(), word); it != std::sregex_iterator(); ++it) {
    const std::string w = it->str();
    if (std::regex_match(w, keyword)) words.insert(w);
  }
  return words;
}

TEST(HelpFile, ListsEveryCommandAndOnlyCommands) {
  const std::string help = HelpFile();
  ASSERT_FALSE(help.empty()) << "VELKA.HLP is not beside " << VELKA_PROGRAM;
  std::string commands = Section(help, "COMMANDS");
  ASSERT_FALSE(commands.empty());
  commands.erase(0, commands.find('\n'));  // the heading
  std::set<std::string> known = {"Q", "QUIT", "LAST", "OK", "GO", "ON", "OFF", "MIXERSET"};  // outside the tables
  for (const KeywordTable& table : AllKeywordTables())
    for (const KeywordEntry& entry : table) known.emplace(entry.keyword);
  const std::set<std::string> written = KeywordsWritten(commands);
  for (const std::string& keyword : known) EXPECT_TRUE(written.count(keyword)) << keyword << " is not in the help";
  for (const std::string& word : written) EXPECT_TRUE(known.count(word)) << word << " is no command";
}

TEST(HelpFile, ListsEveryHostOption) {
  TempFolder folder;
  const ProgramRun run = RunInFolder(folder, ShellQuoted(VELKA_PROGRAM) + " --help > transcript.txt 2>errors.txt");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string options = Section(HelpFile(), "HOST OPTIONS");
  const std::regex option("--[a-z-]+");
  int seen = 0;
  for (auto it = std::sregex_iterator(run.transcript.begin(), run.transcript.end(), option);
       it != std::sregex_iterator(); ++it, ++seen) {
    const std::string name = it->str();
    if (name == "--sshlogin") continue;  // GNU parallel's, in an example
    EXPECT_NE(options.find(name), std::string::npos) << name << " is not in the help";
  }
  EXPECT_GT(seen, 10);
  // What the program does now is no longer said to be missing.
  EXPECT_EQ(HelpFile().find("not in this build"), std::string::npos);
}

}  // namespace
}  // namespace velka::test
