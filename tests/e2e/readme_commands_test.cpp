// The commands the README gives for a demo sound file, run exactly as they
// stand there (the program's path put in for build/app/velka), in a folder
// of their own: the WAV file holds the recorded sweep, and the render of it
// is a picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <cmath>
#include <filesystem>

#include "e2e/program_run.h"
#include "support/sound_files.h"

namespace velka::test {
namespace {

constexpr const char* kProgramInReadme = "build/app/velka";

// The indented README line (a command block) that contains `marker`, with the
// program's path in place of the one the README uses; empty when none does.
std::string ReadmeCommand(const std::string& marker) {
  const std::string readme = ReadAll(VELKA_SOURCE_DIR "/README.md");
  size_t start = 0;
  while (start < readme.size()) {
    size_t end = readme.find('\n', start);
    if (end == std::string::npos) end = readme.size();
    const std::string line = readme.substr(start, end - start);
    if (line.rfind("    " + std::string(kProgramInReadme), 0) == 0 && line.find(marker) != std::string::npos &&
        line.back() != '\\') {
      return ShellQuoted(VELKA_PROGRAM) + line.substr(4 + std::string(kProgramInReadme).size());
    }
    start = end + 1;
  }
  return {};
}

uint32_t Le(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Sign changes from one sample to the next over samples [from, to).
int Crossings(const std::string& wav, size_t from, size_t to) {
  int count = 0;
  for (size_t i = from + 1; i < to; ++i) {
    const auto a = static_cast<int16_t>(Le(wav, 44 + 2 * (i - 1), 2));
    const auto b = static_cast<int16_t>(Le(wav, 44 + 2 * i, 2));
    count += (a < 0) != (b < 0);
  }
  return count;
}

TEST(ReadmeCommands, TheDemoSoundFileIsTheRecordedSweep) {
  const std::string record = ReadmeCommand("SAVEWAV DEMO");
  ASSERT_FALSE(record.empty()) << "the README has no demo-sound command";
  TempFolder folder;
  const ProgramRun made = RunInFolder(folder, record + " >/dev/null 2>errors.txt");
  ASSERT_EQ(made.status, 0) << record << "\n" << made.errors;
  const std::string wav = ReadAll(folder / "DEMO.WAV");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le(wav, 22, 2), 1u) << "mono";
  EXPECT_EQ(Le(wav, 24, 4), 32000u) << "the default rate";
  EXPECT_EQ(Le(wav, 34, 2), 16u);
  EXPECT_EQ(Le(wav, 40, 4), wav.size() - 44);
  // Five seconds of the run, less what the last block had not filled.
  const size_t samples = (wav.size() - 44) / 2;
  EXPECT_GT(samples, 32000u * 9 / 2);
  EXPECT_LE(samples, 32000u * 5);
  // The sweep climbs: its last quarter second crosses zero far more often
  // than its first.
  const int first = Crossings(wav, 0, 8000);
  const int last = Crossings(wav, samples - 8000, samples);
  EXPECT_GT(first, 0);
  EXPECT_GT(last, 4 * first) << first << " then " << last;

  const std::string render = ReadmeCommand("--render demo.png");
  ASSERT_FALSE(render.empty()) << "the README has no render of the demo";
  const ProgramRun drawn = RunInFolder(folder, render + " >/dev/null 2>errors.txt");
  ASSERT_EQ(drawn.status, 0) << render << "\n" << drawn.errors;
  EXPECT_EQ(ReadAll(folder / "demo.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// The worked example of catching events, run as the README gives it on a
// file with the calls it describes: four clips of half a second, and the
// CLIPS.DAT lines it shows.
TEST(ReadmeCommands, TheCatchingEventsExampleGivesTheClipsItShows) {
  const std::string render = ReadmeCommand("--clips calls");
  ASSERT_FALSE(render.empty()) << "the README has no example of --clips";
  TempFolder folder;
  const double calls[] = {0.5, 1.25, 1.62, 2.4};
  ASSERT_TRUE(WriteSoundFile(folder / "night.wav", 44100, 1, 3 * 44100, [&](int, long i) {
    const double t = static_cast<double>(i) / 44100;
    for (double start : calls)
      if (t >= start && t < start + 0.1) return 0.6 * std::sin(2 * M_PI * 1000 * t);
    return 0.01 * std::sin(2 * M_PI * 300 * t);
  }));
  std::filesystem::create_directory(folder / "calls");
  const ProgramRun run = RunInFolder(folder, render + " >/dev/null 2>errors.txt");
  ASSERT_EQ(run.status, 0) << render << "\n" << run.errors;
  for (const char* name : {"EV0001.WAV", "EV0002.WAV", "EV0003.WAV", "EV0004.WAV"})
    EXPECT_EQ(ReadAll(folder / ("calls/" + std::string(name))).size(), 44u + 2 * 22050) << name;
  // The lines as the README prints them (without their trailing blank).
  const std::string readme = ReadAll(VELKA_SOURCE_DIR "/README.md");
  const std::string listed = ReadAll(folder / "calls/CLIPS.DAT");
  int lines = 0;
  for (size_t at = 0, end; (end = listed.find("\r\n", at)) != std::string::npos; at = end + 2, ++lines) {
    std::string line = listed.substr(at, end - at);
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_NE(readme.find("    " + line + "\n"), std::string::npos) << line;
  }
  EXPECT_EQ(lines, 4) << listed;
}

}  // namespace
}  // namespace velka::test
