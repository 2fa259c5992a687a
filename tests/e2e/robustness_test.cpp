// Files that are not plain files, writes that fail, and host programs from
// a setup file found in the folder: each case in a folder of its own, the
// program run headless from start to end.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "e2e/program_run.h"
#include "support/wav_bytes.h"
#include "platform/headless/screenshot.h"

namespace velka::test {
namespace {

constexpr const char* kBlaster = "A220 I5 D1 H5 P330 T6";
constexpr const char* kQuestion = " Let the lines of MYVELKA.MY2 run host programs (Y/N) ? ";

// A setup-file name on disk that is not a file, and the line LOAD gives.
struct NotAFileCase {
  const char* name;
  std::function<void(const TempFolder&)> make;  // makes DATA.MY2
  const char* line;
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

class LoadOfNotAFile : public ::testing::TestWithParam<NotAFileCase> {};

// LOAD comes back with one line saying what the name is, and the command
// loop goes on (the QUIT after it is read); nothing blocks or fills memory.
TEST_P(LoadOfNotAFile, ReturnsWithItsMessage) {
  const NotAFileCase& c = GetParam();
  TempFolder folder;
  c.make(folder);
  ProgramRun run = RunVelka(folder, "{ENTER}LOAD DATA{ENTER}{SPACE}QUIT{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, c.line)) << run.transcript;
  EXPECT_TRUE(Has(run, ">> QUIT\n")) << run.transcript;
  EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadOfNotAFile,
    ::testing::Values(
        NotAFileCase{"Fifo", [](const TempFolder& f) { ASSERT_EQ(mkfifo((f / "DATA.MY2").c_str(), 0644), 0); },
                     " DATA.MY2 is a FIFO (named pipe), not a file: not read "},
        NotAFileCase{"LinkToDevZero",
                     [](const TempFolder& f) { ASSERT_EQ(symlink("/dev/zero", (f / "DATA.MY2").c_str()), 0); },
                     " DATA.MY2 is a device, not a file: not read "},
        NotAFileCase{"Folder", [](const TempFolder& f) { std::filesystem::create_directory(f / "DATA.MY2"); },
                     " DATA.MY2 is a folder, not a file: not read "},
        NotAFileCase{"BrokenLink",
                     [](const TempFolder& f) { ASSERT_EQ(symlink("gone.txt", (f / "DATA.MY2").c_str()), 0); },
                     " DATA.MY2 is a broken link: not read "},
        NotAFileCase{"OverTheLimit",
                     [](const TempFolder& f) { f.Write("DATA.MY2", std::string((1 << 20) + 1, ' ')); },
                     " DATA.MY2 is larger than 1 MB: not read "}));

// A sound file to play that is missing or not a file: PLAYFILE comes back
// at once with one line saying what the name is; the line stays until a key,
// and that key (Q here) starts the next command line.
class PlayOfNotAFile : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(PlayOfNotAFile, ReturnsWithItsMessage) {
  const NotAFileCase& c = GetParam();
  TempFolder folder;
  c.make(folder);
  ProgramRun run = RunVelka(folder, "{ENTER}PLAYFILE DATA.WAV{ENTER}QUIT{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, c.line)) << run.transcript;
  EXPECT_TRUE(Has(run, ">> QUIT\n")) << run.transcript;
  EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayOfNotAFile,
    ::testing::Values(
        NotAFileCase{"Fifo", [](const TempFolder& f) { ASSERT_EQ(mkfifo((f / "DATA.WAV").c_str(), 0644), 0); },
                     " DATA.WAV is a FIFO (named pipe), not a file: not read"},
        NotAFileCase{"LinkToDevZero",
                     [](const TempFolder& f) { ASSERT_EQ(symlink("/dev/zero", (f / "DATA.WAV").c_str()), 0); },
                     " DATA.WAV is a device, not a file: not read"},
        NotAFileCase{"Folder", [](const TempFolder& f) { std::filesystem::create_directory(f / "DATA.WAV"); },
                     " DATA.WAV is a folder, not a file: not read"},
        NotAFileCase{"Missing", [](const TempFolder&) {}, " DATA.WAV: file not found"}));

class Robustness : public ::testing::Test {
 protected:
  TempFolder folder;
};

// A file named to a file command that is not there is said on one line,
// which stays until a key; the key (Q) starts the next command line.
TEST_F(Robustness, MissingFilesAreNamed) {
  struct Case {
    const char* line;
    const char* said;
  } cases[] = {
      {"LOAD NOSUCH", " NOSUCH.MY2: file not found "},
      {"LFILE NOSUCH", " NOSUCH.LUT: file not found "},
      {"PLAYFILE NOSUCH.WAV", " NOSUCH.WAV: file not found"},
      {"MENULOAD NOSUCH", " NOSUCH.MYM: file not found "},
  };
  for (const Case& c : cases) {
    TempFolder here;
    ProgramRun run = RunVelka(here, std::string("{ENTER}") + c.line + "{ENTER}QUIT{ENTER}", "", kBlaster);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(HasLine(run, c.said)) << c.line << "\n" << run.transcript;
    EXPECT_TRUE(Has(run, ">> QUIT\n")) << c.line;
  }
}

// A colour table of NUL bytes ends at the first one: LFILE comes back and
// the palette is the one before (the default map 6 gives white at level 0).
TEST_F(Robustness, ColourTableOfNulBytesReturns) {
  folder.Write("ZEROS.lut", std::string(512 * 1024, '\0'));
  ProgramRun run = RunVelka(folder, "{ENTER}LFILE ZEROS{ENTER}{SHOT after.png}QUIT{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run, ">> QUIT"));
  RgbPicture picture;
  std::string error;
  ASSERT_TRUE(ReadPng(folder / "after.png", &picture, &error)) << error;
  // The menu page's background is level 0: still white (63 -> 255).
  EXPECT_EQ(picture.rgb[(479 * 640 + 639) * 3], 255);
}

// MYVELKA.MY2 found in the folder: its first host-program line is shown
// with the question; N skips it and every other line runs, Y runs it.
TEST_F(Robustness, FoundSetupFileAsksBeforeAHostProgram) {
  struct Case {
    const char* answer;
    bool ran;
  };
  for (const Case& c : {Case{"N", false}, Case{"n", false}, Case{"Y", true}}) {
    TempFolder here;
    here.Write("MYVELKA.MY2", "FFT 512\r\n\"SHELL echo Hi > ran.txt\"\r\nTAPESPEED 2\r\n\"RUN echo 2 > second.txt\"\r\n");
    ProgramRun run = RunVelka(here, std::string("{ENTER}") + c.answer + "QUIT{ENTER}", "", kBlaster);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(HasLine(run, "   SHELL echo Hi > ran.txt")) << run.transcript;
    EXPECT_TRUE(Has(run, " Let the lines of MYVELKA.MY2 run host programs (Y/N) ? " + std::string(1, static_cast<char>(std::toupper(c.answer[0]))) + "\n"));
    EXPECT_EQ(here.Has("ran.txt"), c.ran) << c.answer;
    EXPECT_EQ(here.Has("second.txt"), c.ran) << c.answer;
    // The lines around it ran either way.
    EXPECT_TRUE(Has(run, " FFT 512 ")) << run.transcript;
    EXPECT_TRUE(Has(run, " Sampling 32000x2 s/s")) << run.transcript;
    // Asked once: the later RUN line gets no second question.
    const std::string question = "(Y/N) ? ";
    size_t asked = 0;
    for (size_t at = run.transcript.find(question); at != std::string::npos; at = run.transcript.find(question, at + 1)) ++asked;
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(Has(run, " Not run (host programs of MYVELKA.MY2 not allowed): RUN echo 2 > second.txt"), !c.ran) << run.transcript;
  }
}

// Every command that starts a host program is held by the question, not only
// SHELL and RUN; the storage and playback commands start none and run
// without it.
// (HELP runs a viewer only where there is one, $PAGER here; the missing
// file to play is said and its key wait ended with Esc.)
TEST_F(Robustness, FoundSetupFileAsksBeforeEveryKindOfHostProgram) {
  folder.Write("MYVELKA.MY2",
               "PLAYFILE NONE.WAV\r\nSAVEWAV X\r\nPLAY\r\nEDIT X.TXT\r\nHELP\r\nTALK hello\r\nCDPLAY 1\r\n"
               "\"SHELL echo Hi > ran.txt\"\r\nFFT 512\r\n");
  folder.Write("keys.txt", "{ENTER}{ESC}NQUIT{ENTER}");
  ProgramRun run = RunInFolder(folder, "env PAGER=cat BLASTER=" + ShellQuoted(kBlaster) + " " + ShellQuoted(VELKA_PROGRAM) +
                                           " --headless --keys @keys.txt --transcript transcript.txt 2>errors.txt >/dev/null");
  EXPECT_TRUE(HasLine(run, " NONE.WAV: file not found")) << run.transcript;
  EXPECT_EQ(run.status, 0) << run.errors;
  const size_t asked = run.transcript.find(std::string(kQuestion));
  ASSERT_NE(asked, std::string::npos) << run.transcript;
  EXPECT_EQ(run.transcript.find(std::string(kQuestion), asked + 1), std::string::npos) << "asked once";
  // The first host program of the file is EDIT: the lines before it ran
  // without a question.
  EXPECT_TRUE(HasLine(run, "   EDIT X.TXT")) << run.transcript;
  for (const char* line : {">> PLAYFILE NONE.WAV", ">> SAVEWAV X", ">> PLAY"}) {
    const size_t at = run.transcript.find(line);
    EXPECT_LT(at, asked) << line;
  }
  for (const char* line : {"HELP", "TALK hello", "CDPLAY 1", "SHELL echo Hi > ran.txt"})
    EXPECT_TRUE(HasLine(run, std::string(" Not run (host programs of MYVELKA.MY2 not allowed): ") + line))
        << line << "\n" << run.transcript;
  EXPECT_FALSE(folder.Has("ran.txt"));
  EXPECT_TRUE(Has(run, " FFT 512 ")) << "the file goes on after them";
}

// A file the user names runs as it is: naming it is the consent.
TEST_F(Robustness, NamedSetupFileRunsItsHostProgramsWithoutAsking) {
  folder.Write("MINE.MY2", "\"SHELL echo Hi > ran.txt\"\r\n");
  ProgramRun run = RunVelka(folder, "{ENTER}LOAD MINE{ENTER}QUIT{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(folder.Has("ran.txt"));
  EXPECT_FALSE(Has(run, "(Y/N)"));
}

TEST_F(Robustness, TapeSpeedThatMakesTheTimesInfiniteIsRefused) {
  ProgramRun run = RunVelka(folder, "{ENTER}TAPESPEED 1E-45{ENTER}{SPACE}TAPESPEED 1E38{ENTER}{SPACE}QUIT{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, " TAPESPEED: 1E-45 is out of range, setting unchanged ! ")) << run.transcript;
  EXPECT_TRUE(HasLine(run, " TAPESPEED: 1E38 is out of range, setting unchanged ! ")) << run.transcript;
  EXPECT_FALSE(Has(run, "INF")) << run.transcript;
  EXPECT_FALSE(Has(run, " Sampling 32000x")) << run.transcript;
}

// A screenshot onto a full disk: the earlier picture stays as it was, the
// failure is one line, and the exit status is 1.
TEST_F(Robustness, ScreenshotOntoAFullDiskKeepsTheEarlierPicture) {
  const std::string disk = folder / "disk";
  std::filesystem::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "); needs root";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};
  ProgramRun first = RunVelka(folder, "{ENTER}{SHOT disk/shot.png}QUIT{ENTER}", "", kBlaster);
  ASSERT_EQ(first.status, 0) << first.errors;
  const std::string earlier = ReadAll(disk + "/shot.png");
  ASSERT_GT(earlier.size(), 0u);
  // Fill what is left of the disk.
  {
    std::FILE* filler = std::fopen((disk + "/filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::string block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }
  // A different screen, so that a picture written would differ.
  ProgramRun second = RunVelka(folder, "{ENTER}FFT 256{ENTER}{SHOT disk/shot.png}QUIT{ENTER}", "", kBlaster);
  EXPECT_EQ(second.status, 1) << second.errors;
  EXPECT_EQ(ReadAll(disk + "/shot.png"), earlier);
  EXPECT_EQ(std::count(second.errors.begin(), second.errors.end(), '\n'), 1) << second.errors;
  EXPECT_NE(second.errors.find("screenshot not saved"), std::string::npos) << second.errors;
  EXPECT_TRUE(Has(second, ">> QUIT"));  // the run went on to its end
  // No temporary file is left behind.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(disk)) ++entries;
  EXPECT_EQ(entries, 2u);
}

// A transcript that cannot be written leaves the earlier one, says so and
// gives status 1.
TEST_F(Robustness, TranscriptOntoAFullDiskKeepsTheEarlierOne) {
  const std::string disk = folder / "disk";
  std::filesystem::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "); needs root";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};
  const std::string earlier = "earlier text\n";
  {
    std::FILE* file = std::fopen((disk + "/t.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(earlier.c_str(), file);
    std::fclose(file);
    std::FILE* filler = std::fopen((disk + "/filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::string block(1024, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }
  folder.Write("keys.txt", "{ENTER}QUIT{ENTER}");
  ProgramRun run = RunInFolder(folder, "env BLASTER='A220 I5 D1 H5' " + ShellQuoted(VELKA_PROGRAM) +
                                           " --headless --keys @keys.txt --transcript disk/t.txt 2>errors.txt >/dev/null");
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_EQ(ReadAll(disk + "/t.txt"), earlier);
  EXPECT_NE(run.errors.find("transcript not saved"), std::string::npos) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
}

TEST_F(Robustness, TranscriptIsAppendedTo) {
  folder.Write("transcript.txt", "earlier text\n");
  ProgramRun run = RunVelka(folder, "{ENTER}QUIT{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.transcript.rfind("earlier text\n", 0), 0u);
  EXPECT_TRUE(Has(run, ">> QUIT"));
}

// --input file: that is not a regular file is refused at once, as is a
// rate outside 1 kHz .. 768 kHz.
TEST_F(Robustness, InputFileThatCannotBeLoopedIsRefused) {
  ASSERT_EQ(mkfifo((folder / "pipe.wav").c_str(), 0644), 0);
  const std::vector<int16_t> silence(100, 0);
  folder.Write("zero.wav", MonoWav(0, silence));
  folder.Write("fast.wav", MonoWav(768001, silence));
  struct Case {
    const char* input;
    const char* error;
  } cases[] = {
      {"file:pipe.wav", "velka: the sound file pipe.wav is a FIFO (named pipe), not a file: not read\n"},
      {"file:/dev/zero", "velka: the sound file /dev/zero is a device, not a file: not read\n"},
      {"file:zero.wav", "velka: the sound file zero.wav has a sampling rate of 0 Hz; rates from 1 kHz to 768 kHz are read\n"},
      {"file:fast.wav",
       "velka: the sound file fast.wav has a sampling rate of 768001 Hz; rates from 1 kHz to 768 kHz are read\n"},
  };
  for (const Case& c : cases) {
    ProgramRun run = RunVelka(folder, "{ENTER}QUIT{ENTER}", "", kBlaster, std::string("--input ") + c.input);
    EXPECT_EQ(run.status, 1) << c.input;
    EXPECT_EQ(run.errors, c.error);
  }
}

// --input file:- on a pipe whose writer never sends: the run goes on in
// silence and Q ends it as always; the program does not wait for the pipe.
TEST_F(Robustness, AStandardInputThatNeverSendsHoldsNothingUp) {
  const std::string fifo = folder / "silent";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // The writer holds the pipe open, sending nothing, until the program has
  // closed its end (an error on ours) or half a minute has passed: a
  // program that waited for the pipe would end only after that.
  bool program_ended_first = false;
  std::thread writer([&fifo, &program_ended_first] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    pollfd end{fd, 0, 0};
    program_ended_first = poll(&end, 1, 30000) > 0;
    close(fd);
  });
  ProgramRun run = RunVelka(folder, "{ENTER}GO{ENTER}{WAIT 3}Q{WAIT 1}QUIT{ENTER}", "", kBlaster,
                            "--input file:- <silent");
  writer.join();
  EXPECT_TRUE(program_ended_first);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run, ">> QUIT")) << run.transcript;
}

}  // namespace
}  // namespace velka::test
