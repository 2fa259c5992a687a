// The render on many cores against the render on one: for a table of files
// and settings, --jobs 8 writes the same PNG and CSV bytes as --jobs 1, the
// CSV finds each file's tone, and the table's files are long enough to be
// cut into several stretches. Bad input and interruptions of a render on
// several cores leave no file and the earlier one as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/program_run.h"
#include "platform/headless/headless_platform.h"
#include "render/render.h"
#include "render/render_settings.h"
#include "render/render_walk.h"
#include "support/sound_files.h"

extern char** environ;

namespace velka::test {
namespace {

// The peak frequencies of the CSV's rows that have one.
std::vector<double> PeakColumn(const std::string& csv) {
  std::vector<double> peaks;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    const size_t a = line.find(','), b = line.find(',', a + 1);
    if (a == std::string::npos || b == a + 1) continue;
    peaks.push_back(std::stod(line.substr(a + 1, b - a - 1)));
  }
  return peaks;
}

// How many stretches the settings and the file make for 8 workers, found
// with the settings a render of it would use.
size_t StretchesFor(const std::string& path, int rate, int64_t samples, const std::string& commands) {
  HeadlessOptions headless;
  std::string error;
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform(headless, &error);
  if (platform == nullptr) return 0;
  RenderRequest request;
  request.input_path = path;
  request.commands = commands;
  if (!PrepareRenderSettings(request, rate, &error)) return 0;
  return CutStretches(PlanBlocks(samples, samples), 8).size();
}

struct JobsCase {
  const char* name;
  int rate;
  long samples;
  double hz;             // the tone
  const char* commands;  // --commands
  const char* extra;     // more options
  bool shared;           // long enough for several stretches
  bool tone_is_peak;     // every row's peak is the tone
};

TEST(RenderJobs, EightCoresWriteTheBytesOfOneAcrossFilesAndSettings) {
  const JobsCase cases[] = {
      {"fft256", 22050, 22050L * 12, 2000, "FFT 256", "", true, true},
      {"fft512", 22050, 22050L * 12, 3000, "FFT 512", "", true, true},
      {"fft1024", 44100, 44100L * 12, 5000, "FFT 1024,OVL 0", "", true, true},
      {"ovl50", 22050, 22050L * 12, 1500, "FFT 512,OVL 50", "", true, true},
      {"ovl9375", 16000, 16000L * 10, 1200, "FFT 1024,OVL 93.75", "", true, true},
      {"skip", 22050, 22050L * 30, 2500, "FFT 256,SKIP 75", "", true, true},
      {"pack2", 22050, 22050L * 12, 2200, "FFT 512,PACK 2", "", true, true},
      {"pack4ovl", 22050, 22050L * 20, 1800, "FFT 1024,OVL 75,PACK 4", "", true, true},
      {"decimate2", 44100, 44100L * 12, 3000, "FFT 512,DECIMATE 2", "", true, true},
      {"decimate3", 44100, 44100L * 12, 2000, "FFT 1024,DECIMATE 3", "", true, true},
      // A block of 342 samples: one frame behind the lead, then the tail.
      {"decimate3fft256", 44100, 44100L * 12, 2000, "FFT 256,DECIMATE 3", "", true, true},
      {"block2048", 22050, 22050L * 20, 2000, "FFT 1024,BLOCK 2048", "", true, true},
      {"tracking", 22050, 22050L * 12, 1000, "FFT 512,TRACK 1,\"TRACKSET 500,2000,100\"", "", true, true},
      {"envelope", 22050, 22050L * 12, 2600, "FFT 512,OVL 50,ENVE 1", "", true, true},
      {"envelope3pack", 22050, 22050L * 20, 2600, "FFT 256,PACK 3,ENVE 3", "", true, true},
      {"ceps", 22050, 22050L * 12, 2000, "FFT 512,CEPS 1", "", true, false},
      {"width", 22050, 22050L * 12, 2000, "FFT 512", "--width 333", true, true},
      {"axes", 22050, 22050L * 12, 2000, "FFT 512,OVL 50", "--axes", true, true},
      {"short", 22050, 22050L / 2, 2000, "FFT 512", "", false, true},
      {"odd", 22050, 22050L * 12 + 777, 2000, "FFT 1024,OVL 87.5", "", true, true},
  };
  TempFolder folder;
  for (const JobsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string wav = std::string(c.name) + ".wav";
    ASSERT_TRUE(WriteSoundFile(folder / wav, c.rate, 1, c.samples, Tone(c.hz, c.rate)));
    std::string outputs[2][2];
    for (int jobs : {1, 8}) {
      const ProgramRun run =
          RunProgram(folder, "--render j.png --csv j.csv --jobs " + std::to_string(jobs) + " --commands '" + c.commands +
                             "' " + c.extra + " --input file:" + wav);
      ASSERT_EQ(run.status, 0) << run.errors;
      outputs[jobs == 8][0] = ReadAll(folder / "j.png");
      outputs[jobs == 8][1] = ReadAll(folder / "j.csv");
    }
    ASSERT_FALSE(outputs[0][0].empty());
    EXPECT_TRUE(outputs[0][0] == outputs[1][0]) << "the PNG differs";
    EXPECT_TRUE(outputs[0][1] == outputs[1][1]) << "the CSV differs";
    const std::vector<double> peaks = PeakColumn(outputs[1][1]);
    ASSERT_GT(peaks.size(), 4u);
    if (c.tone_is_peak) {
      int off = 0;
      // The first and last rows hold the file's edges.
      for (size_t i = 1; i + 1 < peaks.size(); ++i) off += std::fabs(peaks[i] - c.hz) > c.rate / 256.0;
      EXPECT_EQ(off, 0) << "rows whose peak is not the " << c.hz << " Hz tone";
    }
    const size_t stretches = StretchesFor((folder / wav), c.rate, c.samples, c.commands);
    if (c.shared) {
      EXPECT_GT(stretches, 1u) << "the file is not shared out";
    } else {
      EXPECT_EQ(stretches, 1u);
    }
  }
}

// A stereo file's second channel, and a file of another kind holding the
// same samples (read through the converter rather than in place), give the
// same bytes.
TEST(RenderJobs, AChannelOfAStereoFileAndTheSameSamplesInAnotherFormAgree) {
  TempFolder folder;
  const int rate = 22050;
  const long samples = rate * 12L;
  auto two = [rate](int channel, long i) { return Tone(channel == 0 ? 700 : 3100, rate)(channel, i); };
  ASSERT_TRUE(WriteSoundFile(folder / "st.wav", rate, 2, samples, two));
  ASSERT_TRUE(WriteSoundFile(folder / "mono.aiff", rate, 1, samples, Tone(3100, rate), SF_FORMAT_AIFF | SF_FORMAT_PCM_16));
  ASSERT_TRUE(WriteSoundFile(folder / "mono.wav", rate, 1, samples, Tone(3100, rate)));
  const std::string inputs[] = {"file:st.wav#2", "file:mono.aiff", "file:mono.wav"};
  std::string first_png, first_csv;
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    const ProgramRun run = RunProgram(folder, "--render s.png --csv s.csv --jobs 8 --commands 'FFT 512' --input " + input);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string png = ReadAll(folder / "s.png"), csv = ReadAll(folder / "s.csv");
    if (first_png.empty()) {
      first_png = png;
      first_csv = csv;
      const std::vector<double> peaks = PeakColumn(csv);
      ASSERT_GT(peaks.size(), 10u);
      EXPECT_NEAR(peaks[peaks.size() / 2], 3100, rate / 512.0);
    }
    EXPECT_TRUE(png == first_png);
    EXPECT_TRUE(csv == first_csv);
  }
}

// What is read in order on one core whatever --jobs says (a file converted
// to a set SF, a file on standard input, event clips) gives with --jobs 8
// the bytes of --jobs 1, and the CSV finds the file's tone.
TEST(RenderJobs, WhatIsReadInOrderRendersTheSameOnEightCores) {
  TempFolder folder;
  const int rate = 44100;
  ASSERT_TRUE(WriteSoundFile(folder / "t.wav", rate, 1, rate * 12L, Tone(2500, rate)));
  struct Case {
    const char* what;
    const char* arguments;
    double line_hz;  // one line of the analysed rate
  };
  const Case cases[] = {
      {"converted", "--commands 'FFT 512,SF 22050' --input file:t.wav", 22050.0 / 512},
      {"standard input", "--commands 'FFT 512' --input file:- <t.wav", 44100.0 / 512},
      {"clips", "--clips . --commands 'FFT 512,\"TRIGCLIP 0.1,0.1\"' --input file:t.wav", 44100.0 / 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string outputs[2][2];
    for (int jobs : {1, 8}) {
      const ProgramRun run = RunInFolder(folder, ShellQuoted(VELKA_PROGRAM) + " --render j.png --csv j.csv --jobs " +
                                                     std::to_string(jobs) + " " + c.arguments + " 2>errors.txt");
      ASSERT_EQ(run.status, 0) << run.errors;
      outputs[jobs == 8][0] = ReadAll(folder / "j.png");
      outputs[jobs == 8][1] = ReadAll(folder / "j.csv");
    }
    ASSERT_GT(outputs[0][0].size(), 100u);
    EXPECT_TRUE(outputs[0][0] == outputs[1][0]) << "the PNG differs";
    EXPECT_TRUE(outputs[0][1] == outputs[1][1]) << "the CSV differs";
    const std::vector<double> peaks = PeakColumn(outputs[1][1]);
    ASSERT_GT(peaks.size(), 100u);
    for (size_t i = 1; i + 1 < peaks.size(); ++i) ASSERT_NEAR(peaks[i], 2500, c.line_hz) << "row " << i;
  }
}

// Children of a process, from /proc.
std::vector<pid_t> Children(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> children;
  for (pid_t child; in >> child;) children.push_back(child);
  return children;
}

TEST(RenderJobs, AnInterruptedOrFailedWorkerStopsTheRenderAndLeavesTheEarlierFiles) {
  TempFolder folder;
  // Long enough to be caught while its workers run; on three cores the
  // program walks one stretch itself and two workers the others.
  const int rate = 44100;
  ASSERT_TRUE(WriteSoundFile(folder / "long.wav", rate, 1, rate * 600L, Tone(2000, rate)));
  struct Case {
    const char* name;
    bool whole_group;  // Ctrl+C: the signal reaches the program and all its workers
  };
  for (const Case& c : {Case{"one worker", false}, Case{"the process group", true}}) {
    SCOPED_TRACE(c.name);
    folder.Write("out.png", "earlier picture");
    folder.Write("out.csv", "earlier rows");
    const std::string program = VELKA_PROGRAM;
    const std::string errors = folder / "errors.txt";
    std::vector<std::string> words = {program, "--render", folder / "out.png", "--csv", folder / "out.csv", "--jobs", "3",
                                      "--commands", "FFT 1024,OVL 93.75", "--input", "file:" + (folder / "long.wav")};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);  // a group of its own, as a shell job
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    std::vector<pid_t> workers;
    for (int tries = 0; tries < 20000 && workers.size() < 2; ++tries) {
      workers = Children(pid);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_EQ(workers.size(), 2u) << "the workers never showed";
    kill(c.whole_group ? -pid : workers[0], SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string said = ReadAll(errors);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("nothing written"), std::string::npos) << said;
    EXPECT_EQ(ReadAll(folder / "out.png"), "earlier picture");
    EXPECT_EQ(ReadAll(folder / "out.csv"), "earlier rows");
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "long.wav" || name == "out.png" || name == "out.csv" || name == "errors.txt") << name;
    }
    // No worker outlives the program.
    for (pid_t worker : workers) {
      for (int tries = 0; tries < 1000 && kill(worker, 0) == 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_NE(kill(worker, 0), 0) << "worker " << worker << " still runs";
    }
  }
}

}  // namespace
}  // namespace velka::test
