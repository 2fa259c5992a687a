// What a new user meets first, headless: the options, and the input line
// at the prompts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <vector>
#include <string>

#include "e2e/program_run.h"
#include "platform/headless/screenshot.h"
#include "support/sound_files.h"

namespace velka::test {
namespace {

constexpr const char* kBlaster = "A220 I5 D1 H5 P330 T6";

// stdout, stderr and the exit status of the program with `arguments`, run
// in `folder` with no BLASTER and nothing to read on standard input.
struct Outcome {
  int status = -1;
  std::string out;
  std::string errors;
};

// `environment`: more settings for the run, as env takes them (-u NAME, NAME=VALUE).
Outcome Velka(const TempFolder& folder, const std::string& arguments, const std::string& environment = "") {
  const std::string command = "cd " + ShellQuoted(folder.path()) + " && env " + environment +
                              " BLASTER=" + ShellQuoted(kBlaster) + " " +
                              ShellQuoted(VELKA_PROGRAM) + " " + arguments + " >out.txt 2>errors.txt </dev/null";
  const int raw = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = ReadAll(folder / "out.txt");
  outcome.errors = ReadAll(folder / "errors.txt");
  return outcome;
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(FirstContact, ShortHelpIsTheLongOne) {
  TempFolder folder;
  const Outcome help = Velka(folder, "--help");
  const Outcome h = Velka(folder, "-h");
  EXPECT_EQ(h.status, 0);
  EXPECT_EQ(h.out, help.out);
  EXPECT_EQ(h.out.rfind("usage: velka ", 0), 0u) << h.out;
  EXPECT_EQ(h.errors, "");
}

// Bad option values: status 1, one line on stderr, nothing run (no
// transcript line, no file written).
TEST(FirstContact, BadNamesAndPathsAreRefusedAtStart) {
  struct Case {
    const char* options;
    const char* message;
  } cases[] = {
      {"--headless --screenshot menu.bmp", "velka: --screenshot takes a name ending in .png, not \"menu.bmp\"\n"},
      {"--headless --screenshot png", "velka: --screenshot takes a name ending in .png, not \"png\"\n"},
      {"--headless --keys '{ENTER}{SHOT menu.jpg}'",
       "velka: key script: {SHOT} takes a name ending in .png, not \"menu.jpg\"\n"},
      {"--headless --lpt no-such-folder/out.prn",
       "velka: --lpt no-such-folder/out.prn: cannot write there: No such file or directory\n"},
      {"--headless --lpt .", "velka: --lpt .: cannot write there: Is a directory\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const Outcome outcome = Velka(folder, c.options);
    EXPECT_EQ(outcome.status, 1) << c.options;
    EXPECT_EQ(outcome.errors, c.message) << c.options;
    EXPECT_EQ(outcome.out, "") << c.options;
  }
}

TEST(FirstContact, GoodNamesAndPathsAreTaken) {
  TempFolder folder;
  const Outcome outcome = Velka(folder, "--headless --keys '{SHOT a.PNG}Q{ENTER}' --screenshot b.png --lpt out.prn");
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_TRUE(folder.Has("a.PNG"));
  EXPECT_TRUE(folder.Has("b.png"));
  EXPECT_FALSE(folder.Has("out.prn"));  // checked, not left behind
}

TEST(FirstContact, IgnoredStartArgumentIsSaidOnStderr) {
  TempFolder folder;
  const Outcome ignored = Velka(folder, "--headless --keys '{ENTER}' --transcript t.txt foo bar");
  EXPECT_EQ(ignored.status, 0) << ignored.errors;
  EXPECT_EQ(ignored.errors, "velka: start argument \"foo bar\" ignored: only OK, GO or LOAD name start something\n");
  EXPECT_NE(ReadAll(folder / "t.txt").find(" Sampling 32000 s/s M "), std::string::npos);  // the menu as usual
  for (const char* used : {"", "go", " Ok ", "LOAD NIGHT", "load night"}) {
    TempFolder here;
    const Outcome outcome = Velka(here, std::string("--headless --transcript t.txt -- ") + ShellQuoted(used));
    EXPECT_EQ(outcome.status, 0) << used;
    EXPECT_EQ(outcome.errors, "") << used;
  }
}

// The transcript on stdout: with "--transcript -", and by default headless.
TEST(FirstContact, HeadlessLinesGoToStdout) {
  TempFolder folder;
  for (const char* options : {"--headless --keys '{ENTER}Q{ENTER}'", "--headless --keys '{ENTER}Q{ENTER}' --transcript -"}) {
    const Outcome outcome = Velka(folder, options);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.errors, "") << options;
    EXPECT_NE(outcome.out.find("\n Press the ENTER key to start, type Q to quit \n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(" >> Q\n"), std::string::npos) << outcome.out;
  }
  const Outcome to_file = Velka(folder, "--headless --keys '{ENTER}Q{ENTER}' --transcript t.txt");
  EXPECT_EQ(to_file.out, "");
  EXPECT_GT(Lines(ReadAll(folder / "t.txt")), 30);
}

// HELP finds the help file beside the program. With a viewer ($PAGER) it
// goes there; without one (no terminal, no $PAGER) it is shown on the
// program's own screen a page at a time: Space the next page, Esc back.
TEST(FirstContact, HelpShowsTheProgramsOwnHelpFile) {
  TempFolder folder;
  const Outcome paged = Velka(folder, "--headless --keys '{ENTER}HELP{ENTER}{SPACE}{ESC}Q{ENTER}' --transcript t.txt",
                              "-u PAGER");
  EXPECT_EQ(paged.status, 0) << paged.errors;
  const std::string on_screen = ReadAll(folder / "t.txt");
  const Outcome shown = Velka(folder, "--headless --keys '{ENTER}HELP{ENTER}Q{ENTER}' --transcript t.txt", "PAGER=cat");
  EXPECT_EQ(shown.status, 0) << shown.errors;
  EXPECT_NE(shown.out.find("VELKA SPECTROGRAPH - HELP"), std::string::npos) << shown.out;
  for (const char* topic : {"SHELL MIXERSET", "Backspace", "MYVELKA.MY2", "--headless", "--list-inputs"})
    EXPECT_NE(shown.out.find(topic), std::string::npos) << topic;

  // The screen's pages are the file's lines: the first page from its top,
  // Space to the second, Esc back to the menu before a third.
  const std::string help = ReadAll((std::filesystem::path(VELKA_PROGRAM).parent_path() / "VELKA.HLP").string());
  std::vector<std::string> lines;
  for (size_t at = 0; at < help.size();) {
    const size_t end = help.find('\n', at);
    lines.push_back(help.substr(at, end - at));
    at = end == std::string::npos ? help.size() : end + 1;
  }
  ASSERT_GT(lines.size(), 60u);
  const int pages = static_cast<int>((lines.size() + 27) / 28);
  EXPECT_EQ(on_screen.find("no terminal for HELP"), std::string::npos) << on_screen;
  const size_t first = on_screen.find("\n" + lines[0] + "\n");
  ASSERT_NE(first, std::string::npos) << on_screen;
  const size_t page1 = on_screen.find(" Help page 1 of " + std::to_string(pages) + " ", first);
  const size_t second = on_screen.find("\n" + lines[28] + "\n", first);
  const size_t page2 = on_screen.find(" Help page 2 of ", first);
  EXPECT_NE(page1, std::string::npos);
  EXPECT_LT(page1, second);
  EXPECT_LT(second, page2);
  EXPECT_EQ(on_screen.find(" Help page 3 of "), std::string::npos) << "Esc went back";
  EXPECT_NE(on_screen.find(">> Q\n", page2), std::string::npos) << "the menu came back";
  // "?" is HELP too; Q leaves the pages as Esc does.
  const Outcome asked = Velka(folder, "--headless --keys '{ENTER}?{ENTER}QQ{ENTER}' --transcript q.txt", "-u PAGER");
  EXPECT_EQ(asked.status, 0) << asked.errors;
  const std::string question = ReadAll(folder / "q.txt");
  const size_t shown_page = question.find(" Help page 1 of ");
  EXPECT_NE(shown_page, std::string::npos) << question;
  EXPECT_NE(question.find(">> Q\n", shown_page), std::string::npos) << question;
}

// The key that ends the wait after a message keeps its click and beep, and
// a character also starts the next command line: after "FTT 512" the next
// line arrives whole.
TEST(FirstContact, NoKeyIsLostAfterAMessage) {
  TempFolder folder;
  const Outcome outcome = Velka(folder, "--headless --keys '{ENTER}FTT 512{ENTER}FFT 512{ENTER}Q{ENTER}' --transcript t.txt");
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  const std::string transcript = ReadAll(folder / "t.txt");
  const size_t said = transcript.find("\n FTT: Unrecognized command ! \n");
  ASSERT_NE(said, std::string::npos) << transcript;
  const size_t line = transcript.find(">> FFT 512\n", said);
  ASSERT_NE(line, std::string::npos) << transcript;
  EXPECT_NE(transcript.find(" FFT 512  16 ms ", line), std::string::npos) << "512 points, 16 ms at 32000 s/s";
}

// The input in use is named on the menu page.
TEST(FirstContact, TheMenuPageNamesTheInput) {
  struct Case {
    const char* options;
    const char* named;
  } cases[] = {
      {"", "Input: 1000 Hz test tone"},
      {"--input tone:440", "Input: 440 Hz test tone"},
      {"--input noise", "Input: white noise generator"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const Outcome outcome = Velka(folder, std::string("--headless --keys '{ENTER}Q{ENTER}' --transcript t.txt ") + c.options);
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_NE(ReadAll(folder / "t.txt").find("\n" + std::string(c.named) + "\n Sampling 32000 s/s M "), std::string::npos)
        << c.options << "\n" << ReadAll(folder / "t.txt");
  }
}

// A sound file deep in folders: the row keeps the file's name and loses
// folders from the middle of its path.
TEST(FirstContact, TheMenuPageKeepsTheNameOfAFileInALongPath) {
  TempFolder folder;
  const std::string deep = "a-folder-with-a-long-name/another-folder-with-a-long-name/and-one-more-below-it";
  std::filesystem::create_directories(folder / deep);
  ASSERT_TRUE(WriteSoundFile(folder / (deep + "/recording.wav"), 32000, 1, 32000, Tone(1000, 32000)));
  const Outcome outcome = Velka(folder, "--headless --keys '{ENTER}Q{ENTER}' --transcript t.txt --input file:" +
                                            (folder / (deep + "/recording.wav")));
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  const std::string transcript = ReadAll(folder / "t.txt");
  const size_t at = transcript.find("\nInput: ");
  ASSERT_NE(at, std::string::npos) << transcript;
  const std::string line = transcript.substr(at + 1, transcript.find('\n', at + 1) - at - 1);
  EXPECT_LE(line.size(), 78u) << line;
  EXPECT_EQ(line.compare(0, 18, "Input: sound file "), 0) << line;
  EXPECT_NE(line.find("/recording.wav"), std::string::npos) << line;
}

// Options stand anywhere: after the start argument GO the input and the
// keys are still taken, and the run starts at once.
TEST(FirstContact, OptionsAfterTheStartArgumentAreTaken) {
  TempFolder folder;
  const Outcome outcome =
      Velka(folder, "GO --headless --input tone:1000 --keys '{ENTER}{WAIT 1}Q' --transcript t.txt");
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "");
  const std::string transcript = ReadAll(folder / "t.txt");
  // The run came first: its key line before the first prompt.
  const size_t run = transcript.find(" RUN: SPACE pause ");
  const size_t prompt = transcript.find(">> ");
  EXPECT_NE(run, std::string::npos) << transcript;
  EXPECT_LT(run, prompt) << transcript;
  EXPECT_NE(transcript.find("Input: 1000 Hz test tone"), std::string::npos);
}

// A status row rewritten at every frame goes to the transcript only when its
// text changes, at most once a second: a steady tone's track row only in
// its first three writes (before the row counts as rewritten in place), a
// sweep's about once a second of the run. The figure for a day of the
// sweep (the bytes of two minutes, times 720) stays under 20 MB.
TEST(FirstContact, LongRunTranscriptStaysSmall) {
  struct Case {
    const char* input;
    int fewest;  // track rows in the transcript
    int most;
  } cases[] = {
      {"tone:1000", 1, 3},
      {"sweep", 60, 121},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const Outcome outcome = Velka(folder, std::string("--headless --input ") + c.input +
                                              " --keys '{ENTER}TRACK ON{ENTER}GO{ENTER}{WAIT 120}Q{ENTER}Q{ENTER}'"
                                              " --transcript t.txt");
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::string transcript = ReadAll(folder / "t.txt");
    const std::regex track("Track +([0-9]+) +([0-9]+) Hz");
    int rows = 0;
    double last_hz = -1;
    int wraps = 0;  // a frequency below the one before: the sweep starting again
    for (auto it = std::sregex_iterator(transcript.begin(), transcript.end(), track); it != std::sregex_iterator();
         ++it, ++rows) {
      const double hz = std::stod((*it)[2].str());
      if (hz < last_hz) ++wraps;
      last_hz = hz;
      if (std::string(c.input) == "tone:1000") {
        EXPECT_EQ(hz, 1000) << c.input;
      }
    }
    EXPECT_LT(wraps * 4, rows) << c.input << ": the rows follow the sweep upwards";
    EXPECT_GE(rows, c.fewest) << c.input;
    EXPECT_LE(rows, c.most) << c.input;
    const size_t run_start = transcript.find(" RUN: SPACE pause ");
    ASSERT_NE(run_start, std::string::npos);
    const double per_day = static_cast<double>(transcript.size() - run_start) * (86400.0 / 120.0);
    EXPECT_LT(per_day, 20e6) << c.input;
    std::printf("%s: %d track rows in 120 s; %.0f bytes of transcript a day\n", c.input, rows, per_day);
  }
}

// The capture devices SDL sees (its dummy driver has one), numbered; a
// device is picked by that number or its name, and a wrong one is one line.
TEST(FirstContact, CaptureDevicesAreListedAndPicked) {
  TempFolder folder;
  const Outcome dummy = Velka(folder, "--list-inputs", "SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(dummy.status, 0) << dummy.errors;
  ASSERT_EQ(dummy.out.rfind("1: ", 0), 0u) << dummy.out;
  const std::string line = dummy.out.substr(0, dummy.out.find('\n') + 1);
  ASSERT_EQ(line.back(), '\n');
  const std::string name = line.substr(3, line.size() - 4);
  for (const std::string& pick : {std::string("1"), name}) {
    const Outcome outcome =
        Velka(folder, "--headless --keys Q{ENTER} --input " + ShellQuoted("mic:" + pick), "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(outcome.status, 0) << pick << ": " << outcome.errors;
    EXPECT_EQ(outcome.errors, "") << pick;
  }
  const Outcome wrong = Velka(folder, "--headless --input mic:7", "SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_EQ(wrong.errors, "velka: no capture device \"7\" (velka --list-inputs shows those there are)\n");
}

// {WAIT} of a very long time is one step of the virtual clock: the run
// ends (the test has a time limit of its own, no timing is asserted).
TEST(FirstContact, LongWaitInAKeyScriptEnds) {
  TempFolder folder;
  const Outcome outcome = Velka(folder, "--headless --keys '{ENTER}{WAIT 99999999}FFT 512{ENTER}Q{ENTER}'");
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_NE(outcome.out.find(" >> FFT 512\n"), std::string::npos);
}

// The input cursor: an underline on scan lines 13 and 14 of the cell where
// the next character goes, in the prompt's colour; gone once Enter is in.
class InputCursor : public ::testing::Test {
 protected:
  // The colours of the 8 x 16 cell at text row, column (1-based).
  static std::vector<std::string> Cell(const RgbPicture& picture, int row, int col) {
    std::vector<std::string> pixels;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        const size_t at = (static_cast<size_t>((row - 1) * 16 + y) * 640 + (col - 1) * 8 + x) * 3;
        pixels.emplace_back(reinterpret_cast<const char*>(&picture.rgb[at]), 3);
      }
    return pixels;
  }
  RgbPicture Shot(const std::string& name) {
    RgbPicture picture;
    std::string error;
    EXPECT_TRUE(ReadPng(folder / name, &picture, &error)) << error;
    return picture;
  }
  TempFolder folder;
};

TEST_F(InputCursor, UnderlineAtThePromptGoneAfterEnter) {
  // BLASTER set but empty: the card's base port is asked for, and the
  // question stays on the screen after Enter while the next one is asked.
  ProgramRun run = RunVelka(folder, "{SHOT asked.png}22{SHOT typed.png}0{ENTER}{SHOT after.png}5{ENTER}Q{ENTER}", "", "");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string prompt = " Base IO  ? ";
  const size_t line = run.transcript.find(prompt + "220\n");
  ASSERT_NE(line, std::string::npos) << run.transcript;
  const int row = static_cast<int>(std::count(run.transcript.begin(), run.transcript.begin() + line, '\n')) + 1;
  const int col = static_cast<int>(prompt.size()) + 1;  // the cell after the prompt

  const RgbPicture asked = Shot("asked.png");
  const std::vector<std::string> at_prompt = Cell(asked, row, col);
  const std::string black = at_prompt[0];  // the cell's top row: background
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool underline = y == 13 || y == 14;
      EXPECT_EQ(at_prompt[y * 8 + x] != black, underline) << "pixel " << x << "," << y;
    }
  const std::vector<std::string> blank(128, black);
  EXPECT_EQ(Cell(asked, row, col + 1), blank);  // only the one cell

  // After "22" it is two cells on, under nothing yet.
  const RgbPicture typed = Shot("typed.png");
  EXPECT_EQ(Cell(typed, row, col + 2), at_prompt);
  EXPECT_NE(Cell(typed, row, col), blank);  // "2" is there now

  // After Enter: "220" stands, and the cell after it is blank.
  const RgbPicture after = Shot("after.png");
  EXPECT_EQ(Cell(after, row, col + 3), blank);
  EXPECT_EQ(Cell(after, row, col), Cell(typed, row, col));
}

TEST_F(InputCursor, EscClearsTheTypedTextAndBackspaceTheLastCharacter) {
  ProgramRun run = RunVelka(folder, "{ENTER}FFT 1024{ESC}FFX{BACKSPACE}T 512{ENTER}Q{ENTER}", "", kBlaster);
  ASSERT_EQ(run.status, 0) << run.errors;
  // The transcript line is the line as sent; the command took effect.
  EXPECT_TRUE(Has(run, ">> FFT 512\n")) << run.transcript;
  EXPECT_FALSE(Has(run, "FFX")) << run.transcript;
  EXPECT_FALSE(Has(run, "1024\n")) << run.transcript;
  EXPECT_TRUE(Has(run, " FFT 512  16 ms ")) << run.transcript;
}

TEST_F(InputCursor, EscOnTheScreenLeavesTheCellsBlank) {
  ProgramRun run = RunVelka(folder, "{SHOT before.png}xyz{ESC}{SHOT cleared.png}Q{ENTER}", "", kBlaster);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, " Press the ENTER key to start, type Q to quit Q"));
  // Before typing and after Esc the screen is the same, cursor included.
  const RgbPicture before = Shot("before.png");
  const RgbPicture cleared = Shot("cleared.png");
  EXPECT_TRUE(before.rgb == cleared.rgb);
}

}  // namespace
}  // namespace velka::test
