/*
 * Drives the built program from outside with scripted keys and checks its exit status, transcript,
 * stderr and the files it leaves. Most tests put setup or sound files into a temporary folder
 * first, call RunVelka, and then search the returned transcript; files must be written before the
 * call because the program has ended when it returns. The keys answer prompts in order: the start
 * prompt, then the menu, then whatever a command asks. Two table-driven suites cover refused
 * starts and host options, the latter and the help test building their own shell lines because
 * they need stdout too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "e2e/program_run.h"
#include "platform/headless/screenshot.h"

namespace velka::test {
namespace {

// This text is 21 characters long, a length the version line check relies on: 21 plus 7 blanks
// puts the bracket in column 29.
constexpr const char* kBlaster = "A220 I5 D1 H5 P330 T6";
// The blanks at both ends are part of the line, since HasLine compares whole lines exactly.
constexpr const char* kStartPrompt = " Press the ENTER key to start, type Q to quit ";

// GoogleTest builds a new fixture object for each test, so files written by one test are not seen
// by another.
class Program : public ::testing::Test {
 protected:
  TempFolder folder;
};

// The first Enter answers the start prompt and Q with Enter leaves the menu, so status 0 means a
// normal end.
TEST_F(Program, StartsWithBlasterAndShowsTheVersionLine) {
  ProgramRun run = RunVelka(folder, "{ENTER}Q{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run, "Velka Spectrograph 1.0 "));
  EXPECT_TRUE(HasLine(run, "A true SoundBlaster 16, 32 or 64 with the high DMA channel"));
  EXPECT_TRUE(HasLine(run, "WARNING : software under development "));
  // The BLASTER text, blanks to column 29 (the next print zone), the card.
  EXPECT_TRUE(HasLine(run, std::string(kBlaster) + "       ( Used: 220 5  1  5 ) DSP Version 4.05 "));
  EXPECT_TRUE(HasLine(run, kStartPrompt));
  EXPECT_FALSE(Has(run, "Missing Env Var BLASTER"));
  EXPECT_TRUE(Has(run, " Acquisition & Storage "));
}

// The empty string sets BLASTER to nothing, where a null pointer would unset it. The keys then
// answer the base port and the high DMA channel before the start prompt. The two middle numbers of
// the Used list stay 0 because only 220 and 5 are asked for, unlike the 5 and 1 that I5 and D1
// give.
TEST_F(Program, StartsWithoutBlasterByAskingForTheCard) {
  ProgramRun run = RunVelka(folder, "220{ENTER}5{ENTER}{ENTER}Q{ENTER}", "", "");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, " Missing Env Var BLASTER"));
  EXPECT_TRUE(HasLine(run, " Base IO  ? 220"));
  EXPECT_TRUE(HasLine(run, " High DMA channel  ? 5"));
  // An empty BLASTER text, then the next print zone at column 15.
  EXPECT_TRUE(HasLine(run, std::string(14, ' ') + "( Used: 220 0  0  5 ) DSP Version 4.05 "));
  EXPECT_TRUE(Has(run, " Acquisition & Storage "));
}

// The port is typed as 0 and the DMA question still gets its answer; the refusal comes before any
// card version is printed. The exact status and stderr text are checked in StartRefusals.
TEST_F(Program, BasePortZeroEndsTheStart) {
  ProgramRun run = RunVelka(folder, "0{ENTER}5{ENTER}{ENTER}", "", "");
  EXPECT_TRUE(HasLine(run, " Base IO  ? 0"));
  EXPECT_FALSE(Has(run, "DSP Version"));
  EXPECT_FALSE(Has(run, kStartPrompt));
  EXPECT_NE(run.status, 0);
}

// BLASTER is well formed here, so the missing card alone causes the refusal.
TEST_F(Program, NoCardIsRefusedByTheVersionCheck) {
  ProgramRun run = RunVelka(folder, "{ENTER}", "", kBlaster, "--no-card");
  EXPECT_TRUE(HasLine(run, " Unsupported DSP version"));
  EXPECT_FALSE(Has(run, kStartPrompt));
  EXPECT_NE(run.status, 0);
}

// Quitting at the prompt is a normal end with status 0, unlike a refused start, and the menu is
// never drawn.
TEST_F(Program, QAtTheEnterPromptEnds) {
  ProgramRun run = RunVelka(folder, "Q{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run, kStartPrompt));
  EXPECT_FALSE(Has(run, "Acquisition & Storage"));
}

// The keys run out at the menu, which ends the program with status 0, so no Q is needed.
TEST_F(Program, MenuPageLines) {
  ProgramRun run = RunVelka(folder, "{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  for (const char* line : {
           " Sampling 32000 s/s M  B 1024  Offset 0 ",
           " Spec On  Enve On  Rec Off",
           " Frequency Ranges:            Normal Display      Strip Display",
           " M32)\u221A 32000 s/s              0 - 14000 Hz        0 - 12500 Hz",
           " Rec On/Off\u221A) Recording",
           " Def) Default (\u221A)      Test) Speed Test           SHELL) Shell",
       }) {
    // The streamed text names the menu line that failed, as the loop shares one check.
    EXPECT_TRUE(HasLine(run, line)) << line;
  }
  // This line ends in the prompt where typing goes on, so it is searched as a piece of text and
  // not as a finished line.
  EXPECT_TRUE(Has(run, " OK,GO) Start          Q) Quit                 >> "));
}

TEST_F(Program, UnknownCommandIsReported) {
  ProgramRun run = RunVelka(folder, "{ENTER}XYZZY{ENTER}{SPACE}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, " XYZZY: Unrecognized command ! "));
}

// Every display command the menu page offers is known, and the settings
// summary above the next prompt shows what it set.
TEST_F(Program, DisplayCommandsOfTheMenuPage) {
  // Later commands override earlier ones, so the order counts: Y200 comes after the other Y
  // settings and is the one the summary must show. The 1 after DISPLAY answers that command's own
  // question, and the Q leaves the menu.
  const std::string keys =
      "{ENTER}Y224{ENTER}Y225{ENTER}Y240{ENTER}NYQ{ENTER}YSIZE 120{ENTER}XSIZE 300{ENTER}XORG 64{ENTER}"
      "S32{ENTER}S64{ENTER}S128{ENTER}S160{ENTER}S320{ENTER}WRAP{ENTER}GRID OFF{ENTER}GRID ON{ENTER}"
      "GRIDX 4{ENTER}GRIDY 16{ENTER}GRIDC 6{ENTER}L 3{ENTER}LLEV 2{ENTER}T night survey{ENTER}"
      "Y200{ENTER}DISPLAY{ENTER}1{ENTER}Q{ENTER}";
  ProgramRun run = RunVelka(folder, keys, "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  // One search of the whole transcript covers all the commands above, as any unknown one would
  // leave this word.
  EXPECT_FALSE(Has(run, "Unrecognized")) << run.transcript;
  EXPECT_TRUE(Has(run, " Display 200 lines")) << run.transcript;
  EXPECT_TRUE(HasLine(run, " Display (0\u221A:normal 1:strip  2:vertical)  ? 1")) << run.transcript;
  EXPECT_TRUE(Has(run, " Strip Display")) << run.transcript;
}

// The name is typed in lower case and without its extension, yet must find NIGHT.MY2. Lines from
// the file appear behind >> as if typed. The summary follows from the rate: 512 samples at 32000 a
// second last 16 ms.
TEST_F(Program, LoadWithAName) {
  folder.Write("NIGHT.MY2", "FFT 512\r\n");
  ProgramRun run = RunVelka(folder, "{ENTER}load night{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, " >> FFT 512"));
  EXPECT_TRUE(Has(run, " FFT 512  16 ms "));
}

// The second typed line answers the file question, and its echo keeps the case it was typed in.
TEST_F(Program, LoadWithoutANameListsAndAsks) {
  folder.Write("NIGHT.MY2", "FFT 1024\r\n");
  ProgramRun run = RunVelka(folder, "{ENTER}LOAD{ENTER}night{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run, "NIGHT.MY2"));
  EXPECT_TRUE(HasLine(run, " Setup File  ? night"));
  EXPECT_TRUE(HasLine(run, " >> FFT 1024"));
}

// The quotes keep a line with commas together as one command and are gone from the echo, while the
// unquoted fft comes out in upper case.
TEST_F(Program, DefaultSetupFileWithQuotedCommaFields) {
  folder.Write("MYVELKA.MY2", "\"TRACKSET 100,2000,50\"\r\nfft 512\r\n");
  ProgramRun run = RunVelka(folder, "{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, " >> TRACKSET 100,2000,50"));
  EXPECT_TRUE(HasLine(run, " >> FFT 512"));
  EXPECT_FALSE(Has(run, "Unrecognized"));
  // The file is replayed only after the start prompt. A missing TRACKSET line would give npos, the
  // largest value, and pass this comparison, so the HasLine check above has to stand beside it.
  EXPECT_LT(run.transcript.find(kStartPrompt), run.transcript.find(" >> TRACKSET"));
}

// The wait lets the run go on for half a second, and the Q then ends it as a single key, without
// Enter.
TEST_F(Program, GoAsStartArgument) {
  ProgramRun run = RunVelka(folder, "{ENTER}{WAIT 0.5}Q", "go", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  const size_t run_line = run.transcript.find(" RUN: SPACE pause  smartPause  coLours  Offset  Quit   - +");
  // Both positions are asserted before they are compared, since npos would make the order
  // meaningless.
  ASSERT_NE(run_line, std::string::npos);
  const size_t menu = run.transcript.find(" Acquisition & Storage ");
  ASSERT_NE(menu, std::string::npos);
  EXPECT_LT(run_line, menu);  // straight to a run, then the menu
}

// Both files set the same value, so the summary shows which came last: the default file gives
// 1024, then the named one 512.
TEST_F(Program, LoadNameAsStartArgumentAfterTheDefaultFile) {
  folder.Write("MYVELKA.MY2", "FFT 1024\r\n");
  folder.Write("NIGHT.MY2", "FFT 512\r\n");
  ProgramRun run = RunVelka(folder, "{ENTER}", "LOAD NIGHT", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  const size_t first = run.transcript.find(" >> FFT 1024");
  const size_t second = run.transcript.find(" >> FFT 512");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_TRUE(Has(run, " FFT 512  16 ms "));
}

// M44 must not change the rate, so the summary still shows the default 32000.
TEST_F(Program, OtherStartArgumentsAreIgnored) {
  ProgramRun run = RunVelka(folder, "{ENTER}", "M44", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run, " Sampling 32000 s/s M "));
  EXPECT_FALSE(Has(run, "44100 s/s M"));
}

// The keys after QUIT are a probe: had the menu read them, the command would show behind its
// prompt.
TEST_F(Program, QuitFromTheMenu) {
  ProgramRun run = RunVelka(folder, "{ENTER}QUIT{ENTER}FFT 512{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(Has(run, ">> FFT 512"));  // nothing is read after QUIT
}

// The command word is known in lower case, and the rest reaches the shell unchanged. The redirect
// lands in the test's folder because RunInFolder changes to it before starting the program.
TEST_F(Program, ShellRunsTheTypedCommandInItsOwnCase) {
  ProgramRun run = RunVelka(folder, "{ENTER}shell echo Hello > shell-out.txt{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(ReadAll(folder / "shell-out.txt"), "Hello\n");
}

// This needs a machine with no km2718 on its PATH.
TEST_F(Program, MissingExternalProgramIsOneLineAndTheMenuReturns) {
  ProgramRun run = RunVelka(folder, "{ENTER}KM2718{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, " velka: KM2718 is not installed (no km2718 on PATH)"));
  const size_t message = run.transcript.find("KM2718 is not installed");
  // The menu was already printed once before the command, so the search starts at the message to
  // find the second printing. If the message is missing, the search starts at npos, finds nothing
  // and fails as well.
  EXPECT_NE(run.transcript.find(" Acquisition & Storage ", message), std::string::npos);  // the menu again
}

// The folder in the option is relative and is taken from the folder the program runs in.
TEST_F(Program, DriveOptionMapsALetterToAFolder) {
  folder.Write("other/NIGHT.MY2", "FFT 512\r\n");
  ProgramRun run = RunVelka(folder, "{ENTER}LOAD D:\\NIGHT{ENTER}", "", kBlaster, "--drive D=other");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, " >> FFT 512"));
}

// Down moves from BIRD.M44 to FROG.DAP and Enter takes it, so the name in the last check shows
// that the move counted.
TEST_F(Program, IdslPicksAFileThroughTheBuiltInPicker) {
  folder.Write("BIRD.M44");
  folder.Write("FROG.DAP");
  ProgramRun run = RunVelka(folder, "{ENTER}IDSL{ENTER}{DOWN}{ENTER}{SPACE}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run, " Pick a file to play from C:\\"));
  // The picked file is played at the rate of its header; this one is too
  // short to hold a header, so the rate in force is kept.
  EXPECT_TRUE(Has(run, "C:\\FROG.DAP 0 s 32000 s/s"));
}

TEST_F(Program, MenuScreenshot) {
  ProgramRun run = RunVelka(folder, "{ENTER}", "", kBlaster, "--screenshot menu.png");
  // A failed run would leave no picture worth reading, so the test stops here.
  ASSERT_EQ(run.status, 0) << run.errors;
  RgbPicture picture;
  std::string error;
  ASSERT_TRUE(ReadPng(folder / "menu.png", &picture, &error)) << error;
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
  // The rule through text row 8 (pixel rows 119..121) against the blank
  // background just above it.
  auto pixel = [&](int x, int y) { return std::string(reinterpret_cast<const char*>(&picture.rgb[(y * 640 + x) * 3]), 3); };
  // The rows work out as 128 - 9 = 119 and 128 - 7 = 121, the rule's first and last, and 128 - 13
  // = 115 above it. Comparing x 10 with x 600 shows that the rule spans the page. Pixels are three
  // bytes, row after row, so (10, 119) starts at byte (119 * 640 + 10) * 3 = 228510.
  EXPECT_EQ(pixel(10, 16 * 8 - 9), pixel(600, 16 * 8 - 7));
  EXPECT_NE(pixel(10, 16 * 8 - 9), pixel(10, 16 * 8 - 13));
}

// One start that must fail. The default for notes lets cases with no earlier stderr lines leave it
// out.
struct RefusalCase {
  const char* name;
  const char* keys;
  const char* blaster;
  const char* extra;
  const char* screen_line;  // the check's own line on the screen; "" for none
  const char* error;        // the refusal's line on stderr
  const char* notes = "";   // the lines on stderr before it, naming the cause
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase; without it a failure would print the struct's raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class StartRefusals : public ::testing::TestWithParam<RefusalCase> {};

// A failed start-up check ends the program with status 2 and names the
// reason on stderr; the screen it ended on is still written as asked.
TEST_P(StartRefusals, StatusTwoAndTheReason) {
  const RefusalCase& c = GetParam();
  TempFolder folder;
  ProgramRun run = RunVelka(folder, c.keys, "", c.blaster, std::string(c.extra) + " --screenshot end.png");
  EXPECT_EQ(run.status, 2) << run.errors;
  // The whole of stderr is compared, so an extra line fails too. Each note carries its own line
  // end, while error gets one here: NoCard expects the line about base 220, then "velka: start
  // refused: Unsupported DSP version".
  EXPECT_EQ(run.errors, std::string(c.notes) + "velka: start refused: " + c.error + "\n");
  // An empty string means there is no line to look for; HasLine would take it as a demand for a
  // blank line.
  if (*c.screen_line != '\0') {
    EXPECT_TRUE(HasLine(run, c.screen_line)) << run.transcript;
  }
  EXPECT_FALSE(Has(run, kStartPrompt));
  RgbPicture picture;
  std::string error;
  EXPECT_TRUE(ReadPng(folder / "end.png", &picture, &error)) << error;
}

// Cases with an empty BLASTER type two answers, base port and then high DMA. 0 and Q as the port
// give the same refusal, while HighDmaOne has a good port and fails on the channel.
INSTANTIATE_TEST_SUITE_P(
    Checks, StartRefusals,
    ::testing::Values(
        RefusalCase{"BasePortZero", "0{ENTER}5{ENTER}", "", "", "",
                    "no sound card base port: BLASTER is missing and the base port typed is 0 or not a number"},
        RefusalCase{"NoCard", "", kBlaster, "--no-card", " Unsupported DSP version", "Unsupported DSP version",
                    "velka: no sound card answered at base 220\n"},
        // Letters are upper case: "a220" is no A field, so the base is read
        // from the start of the text ("a22"), where no card is.
        RefusalCase{"LowerCaseBlaster", "", "a220 i5 d1 h5", "", " Unsupported DSP version", "Unsupported DSP version",
                    "velka: BLASTER has no A field; its letters are upper case, as in A220 I5 D1 H5\n"
                    "velka: no sound card answered at base A22\n"},
        RefusalCase{"BasePortNotANumber", "Q{ENTER}5{ENTER}", "", "", "",
                    "no sound card base port: BLASTER is missing and the base port typed is 0 or not a number"},
        RefusalCase{"HighDmaOne", "220{ENTER}1{ENTER}", "", "", " High DMA not available - check the SB configuration",
                    "High DMA not available - check the SB configuration"}));

// The typed redirect appends, so two lines in the file prove two runs; a plain overwrite would
// look the same after one.
TEST_F(Program, LastRepeatsAShellLineInItsOwnCase) {
  ProgramRun run = RunVelka(folder, "{ENTER}shell echo Hi >> shell-out.txt{ENTER}last{ENTER}", "", kBlaster);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(ReadAll(folder / "shell-out.txt"), "Hi\nHi\n");
}

// Only Enter sends a line: what is half typed when the keys end (or the
// window closes) is not carried out.
TEST_F(Program, HalfTypedLinesAreNotCarriedOut) {
  // The first script stops in the middle of a menu line, the second in the middle of the line that
  // SHELL asks for.
  for (const char* keys : {"{ENTER}shell echo Hi > half.txt", "{ENTER}SHELL{ENTER}echo Hi > half.txt"}) {
    ProgramRun run = RunVelka(folder, keys, "", kBlaster);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(folder.Has("half.txt")) << keys;
    // The upper-case name is checked as well, in case the line was carried out after its case was
    // changed.
    EXPECT_FALSE(folder.Has("HALF.TXT")) << keys;
  }
}

// Leaving at the ENTER prompt (the keys end, or the window closes, before
// Enter) ends the program there: the default setup file is not replayed.
TEST_F(Program, LeavingAtTheEnterPromptRunsNoSetupFile) {
  struct Case {
    const char* keys;
    bool replayed;
  };
  // Y lets the file found in the folder run its host program.
  for (const Case& c : {Case{"", false}, Case{"ab", false}, Case{"{ENTER}Y", true}}) {
    // A folder for each case keeps a ran.txt from one out of the check on another.
    TempFolder here;
    here.Write("MYVELKA.MY2", "\"SHELL echo Hi > ran.txt\"\r\n");
    ProgramRun run = RunVelka(here, c.keys, "", kBlaster);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(here.Has("ran.txt"), c.replayed) << c.keys;
  }
}

TEST_F(Program, HelpNamesEveryOption) {
  std::string command = ShellQuoted(VELKA_PROGRAM) + " --help >" + ShellQuoted(folder / "help.txt");
  // A wait status of 0 means a normal exit with code 0, so it needs no unpacking.
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string help = ReadAll(folder / "help.txt");
  for (const char* option : {"--headless ", "--input ", "--keys ", "--screenshot ", "--transcript ", "--scale ",
                             "--lpt ", "--drive ", "--no-card ", "--help ", "OK | GO"}) {
    // The leading line end and two blanks demand an entry of its own, and the blank after most
    // names stops a longer option from matching.
    EXPECT_NE(help.find("\n  " + std::string(option)), std::string::npos) << option;  // a line of its own
  }
}

// The options are pasted into a shell line as they stand, so a case can use quotes. The output is
// a piece of text to find, not a whole line.
struct OptionCase {
  const char* options;
  bool ok;
  const char* output;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.options; }

class HostOptionCases : public ::testing::TestWithParam<OptionCase> {};

TEST_P(HostOptionCases, OneLineOnFailure) {
  TempFolder folder;
  // Both output streams are kept, in separate files, so a message is found whichever one it went
  // to. Input comes from /dev/null, so reading it meets the end at once instead of waiting.
  std::string command = "cd " + ShellQuoted(folder.path()) + " && " + ShellQuoted(VELKA_PROGRAM) + " " +
                        GetParam().options + " >out.txt 2>errors.txt </dev/null";
  int raw = std::system(command.c_str());
  int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::string out = ReadAll(folder / "out.txt") + ReadAll(folder / "errors.txt");
  EXPECT_EQ(status == 0, GetParam().ok) << out;
  EXPECT_NE(out.find(GetParam().output), std::string::npos) << out;
  if (!GetParam().ok) {
    // Counting line ends holds a failure to one message, with no usage text behind it.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  }
}

// The numbers sit just outside the limits: 0 and 17 for a scale of 1 to 16, 1025 for at most 1024
// jobs. The value 40x has digits with a tail, the quoted pair passes an empty argument, and the
// last case ends before its value.
INSTANTIATE_TEST_SUITE_P(
    Options, HostOptionCases,
    ::testing::Values(OptionCase{"--help", true, "usage: velka [--headless]"},
                      OptionCase{"--bogus", false, "unknown option --bogus"},
                      OptionCase{"--headless --scale 0", false, "--scale takes a whole factor"},
                      OptionCase{"--headless --scale 17", false, "--scale takes a whole factor from 1 to 16, not \"17\""},
                      OptionCase{"--render o.png --width 0", false, "--width takes a number of columns from 1 to 1000000, not \"0\""},
                      OptionCase{"--render o.png --width 40x", false, "--width takes a number of columns from 1 to 1000000, not \"40x\""},
                      OptionCase{"--render o.png --jobs 1025", false, "--jobs takes a number of threads from 1 to 1024, not \"1025\""},
                      OptionCase{"--render o.png --jobs ''", false, "--jobs takes a number of threads from 1 to 1024, not \"\""},
                      OptionCase{"--headless --drive Q", false, "--drive takes X=DIR"},
                      OptionCase{"--headless --drive D=no-such-folder", false, "D=no-such-folder: no such folder"},
                      OptionCase{"--headless --input tone:abc", false, "velka: "},
                      OptionCase{"--headless --keys @no-such-file", false, "no-such-file"},
                      OptionCase{"--headless --keys", false, "--keys needs a value"}));

}  // namespace
}  // namespace velka::test
