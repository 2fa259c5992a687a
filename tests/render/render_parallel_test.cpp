// The README's GNU parallel line for a folder of files, run as it stands
// (with the program built here), on this machine and through parallel's
// --sshlogin with ":" (this machine again, without ssh): twelve tone files
// in, twelve pictures and twelve CSVs out, each CSV with its own tone.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "e2e/program_run.h"
#include "support/sound_files.h"

namespace velka::test {
namespace {

// The README's line that starts with `parallel build/app/velka`.
std::string ReadmeParallelLine() {
  std::ifstream in(VELKA_SOURCE_DIR "/README.md");
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("parallel build/app/velka");
    if (at != std::string::npos && line.find_first_not_of(' ') == at) return line.substr(at);
  }
  return "";
}

// The peak frequency of the CSV's middle row.
double MiddlePeak(const std::string& csv) {
  std::vector<std::string> rows;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  if (rows.size() < 3) return -1;
  const std::string& row = rows[rows.size() / 2];
  const size_t a = row.find(','), b = row.find(',', a + 1);
  return a == std::string::npos || b == a + 1 ? -1 : std::stod(row.substr(a + 1, b - a - 1));
}

TEST(RenderParallel, TheReadmeLineRendersEveryFileOfAFolderWithItsOwnTone) {
  if (std::system("parallel --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
  const std::string readme = ReadmeParallelLine();
  ASSERT_FALSE(readme.empty()) << "README.md has no line starting with parallel build/app/velka";
  const std::string program = "parallel build/app/velka";
  struct Case { const char* name; const char* options; };
  for (const Case& c : {Case{"this machine", ""}, Case{"--sshlogin :", "-S : "}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const int rate = 22050, files = 12;
    auto hz = [](int i) { return 400.0 + 650.0 * i; };
    for (int i = 0; i < files; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%02d.wav", i);
      ASSERT_TRUE(WriteSoundFile(folder / name, rate, 1, rate * 2L, Tone(hz(i), rate)));
    }
    const std::string line = std::string("parallel ") + c.options + ShellQuoted(VELKA_PROGRAM) + readme.substr(program.size());
    const ProgramRun run = RunInFolder(folder, line + " 2>errors.txt >/dev/null");
    ASSERT_EQ(run.status, 0) << line << "\n" << run.errors;
    for (int i = 0; i < files; ++i) {
      char stem[16];
      std::snprintf(stem, sizeof stem, "f%02d", i);
      const std::string png = ReadAll(folder / (std::string(stem) + ".png"));
      ASSERT_GT(png.size(), 8u) << stem;
      EXPECT_EQ(png.substr(1, 3), "PNG") << stem;
      EXPECT_NEAR(MiddlePeak(ReadAll(folder / (std::string(stem) + ".csv"))), hz(i), rate / 512.0) << stem;
    }
  }
}

}  // namespace
}  // namespace velka::test
