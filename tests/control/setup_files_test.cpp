/*
 * Writes small setup and menu files into a temporary folder that stands in for drive C, loads
 * them, and checks the settings, the screen text, the beeps and the keys used. A setup file is
 * replayed item by item through the same command handling as typed input, so an item can load a
 * further file; SetupDepth counts the files open at that moment and has to be back at 0
 * afterwards. Replies and keys are queued before the load, because the load reads them before it
 * returns.
 */
#include "control/setup_files.h"

#include <gtest/gtest.h>

#include <string>

#include "control/commands.h"
#include "control/defaults.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "platform/temp_folder.h"
#include "support/fake_pc.h"

namespace velka {
namespace {

class SetupFiles : public testing::FakePcTest {
 protected:
  // MaxBlock goes in after ClearSettings, which would wipe it, and before the defaults. The quit
  // flag is cleared separately because it is not part of Settings.
  void SetUp() override {
    FakePcTest::SetUp();
    Pc().dos.Reset();
    Pc().dos.MapDrive('C', folder.path());
    ClearSettings();
    ClearProgramState();
    ClearQuitCommand();
    Settings.MaxBlock = kMaxBlock;  // as start-up sets it
    SetDefaults();
  }
  // Runs before the `folder` member is destroyed, so drive C is unmapped while its folder still
  // exists. QuitInsideASetupFileEndsReading leaves the quit flag set, which is why it is cleared
  // here too.
  void TearDown() override {
    ClearQuitCommand();
    Pc().dos.Reset();
    FakePcTest::TearDown();
  }
  // Whether a row of the screen reads `text`.
  static bool Shown(const std::string& text) { return ("|" + ScreenText() + "|").find("|" + text + "|") != std::string::npos; }

  test::TempFolder folder;
};

// Items are trimmed and put in upper case before they are echoed and run. The quotes keep the
// commas inside one item, so TRACKSET receives its three values together.
TEST_F(SetupFiles, ReplaysItemsAsCommandsWithQuotedCommaFields) {
  folder.Write("NIGHT.MY2", "fft 512\r\n\"TRACKSET 100,2000,50\"\r\n  WS 256  \r\n");
  LoadSetup("LOAD NIGHT");
  EXPECT_EQ(Settings.FFT, 512);
  EXPECT_EQ(Settings.TrackFrom, 100);
  EXPECT_EQ(Settings.TrackTo, 2000);
  EXPECT_EQ(Settings.TrackThreshold, 50);
  EXPECT_EQ(Settings.WSIZE, 256);
  EXPECT_TRUE(Shown(" >> FFT 512"));
  EXPECT_TRUE(Shown(" >> TRACKSET 100,2000,50"));
  EXPECT_EQ(Pc().text.ColourAt(1, 2), 12);  // the echo in light red
  EXPECT_EQ(Pc().text.Colour(), 15);        // bright white afterwards
}

TEST_F(SetupFiles, KeepTheEventClipLengths) {
  folder.Write("BATS.MY2", "\"TRIGMODE 2,3000,300\"\r\n\"TRIGCLIP 0.2,0.3\"\r\nTRIGGER 1\r\n");
  LoadSetup("LOAD BATS");
  EXPECT_FLOAT_EQ(Settings.ClipBefore, 0.2f);
  EXPECT_FLOAT_EQ(Settings.ClipAfter, 0.3f);
  EXPECT_EQ(Settings.TrigThreshold, 3000);
  EXPECT_EQ(Settings.TRIGGER, 1);
  EXPECT_TRUE(Shown(" >> TRIGCLIP 0.2,0.3"));
}

// Without quotes the line falls apart into TRACKSET 100, 2000 and 50, and the last two are tried
// as commands of their own.
TEST_F(SetupFiles, UnquotedCommaFieldsAreSeparateCommands) {
  folder.Write("T.MY2", "TRACKSET 100,2000,50\n");
  LoadSetup("LOAD T");
  EXPECT_EQ(Settings.TrackFrom, 100);
  EXPECT_EQ(Settings.TrackTo, 0);  // a missing field gives 0
  EXPECT_TRUE(Shown(" 2000: Unrecognized command !"));
  EXPECT_TRUE(Shown(" 50: Unrecognized command !"));
}

TEST_F(SetupFiles, EmptyLinesAreEchoedButNotExecuted) {
  folder.Write("E.MY2", "\r\nFFT 1024\r\n\r\n");
  LoadSetup("LOAD E");
  EXPECT_EQ(Settings.FFT, 1024);
  EXPECT_EQ(Beeps(), 0);  // no unknown command
}

TEST_F(SetupFiles, NameAfterLoadMayHoldADirectory) {
  folder.Write("SUB/DEEP.MY2", "FFT 1024\r\n");
  LoadSetup("LOAD c:\\sub\\deep ");
  EXPECT_EQ(Settings.FFT, 1024);
}

// The message is the whole screen: no summary follows a load that failed, although INFO is on by
// default.
TEST_F(SetupFiles, MissingFileDoesNothingAndIsNamed) {
  LoadSetup("LOAD NOSUCH");
  EXPECT_EQ(ScreenText(), " NOSUCH.MY2: file not found");
  EXPECT_EQ(Settings.FFT, 256);
}

TEST_F(SetupFiles, LoadAloneListsSetupFilesAndAsks) {
  folder.Write("NIGHT.MY2", "FFT 512\r\n");
  folder.Write("DAY.MY2", "FFT 1024\r\n");
  Reply("night");
  LoadSetup("LOAD");
  EXPECT_EQ(Settings.FFT, 512);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("DAY.MY2"), std::string::npos);
  EXPECT_NE(screen.find("NIGHT.MY2"), std::string::npos);
  EXPECT_NE(screen.find(" Setup File  ? night"), std::string::npos);
}

TEST_F(SetupFiles, LoadAloneWithEmptyReplyDoesNothing) {
  folder.Write("NIGHT.MY2", "FFT 512\r\n");
  Reply("");
  LoadSetup("LOAD");
  EXPECT_EQ(Settings.FFT, 256);
  EXPECT_EQ(ScreenText().find(">>"), std::string::npos);
}

TEST_F(SetupFiles, LoadEmptiesTheLastCommand) {
  folder.Write("EMPTY.MY2", "");
  ExecuteCommand("LOAD EMPTY");
  EXPECT_EQ(Settings.LastCommand, "");
  EXPECT_EQ(Program.CommandLine, "");
}

// A keyword that is no command is tried as the name of a setup file before it is reported as
// unknown, hence no beep.
TEST_F(SetupFiles, KeywordNamingASetupFileLoadsIt) {
  folder.Write("NIGHT.MY2", "FFT 1024\r\n");
  ExecuteCommand("NIGHT");
  EXPECT_EQ(Settings.FFT, 1024);
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(SetupFiles, InnerFileRunsThenTheOuterGoesOn) {
  folder.Write("OUTER.MY2", "FFT 512\r\nLOAD INNER\r\nFFT 1024\r\n");
  folder.Write("INNER.MY2", "DECIMATE 2\r\nFFT 256\r\n");
  LoadSetup("LOAD OUTER");
  EXPECT_EQ(Settings.DECIMATE, 2);
  EXPECT_EQ(Settings.FFT, 1024);  // the outer file's last line came after the inner file
  const std::string screen = ScreenText();
  EXPECT_LT(screen.find(" >> FFT 256"), screen.find(" >> FFT 1024"));
  EXPECT_EQ(SetupDepth(), 0);
}

// Only the inner LOAD is refused; the file already being read goes on with its next line.
TEST_F(SetupFiles, FileLoadingItselfIsStoppedWithAMessage) {
  folder.Write("SELF.MY2", "LOAD SELF\r\nFFT 512\r\n");
  LoadSetup("LOAD SELF");
  EXPECT_EQ(Settings.FFT, 512);
  EXPECT_TRUE(Shown(" SELF.MY2 is being read already: not loaded again"));
  EXPECT_EQ(SetupDepth(), 0);
}

// The guard's message is read before the page goes on: a key wait and a
// beep, as for an unknown command in a setup file.
TEST_F(SetupFiles, GuardMessageWaitsForAKey) {
  folder.Write("SELF.MY2", "LOAD SELF\r\n");
  Type("x");
  LoadSetup("LOAD SELF");
  EXPECT_TRUE(KeysUsed());
  EXPECT_EQ(Beeps(), 1);
}

// The guard looks at the whole chain of open files, not just at the one that asks: PING is refused
// although PONG is the file loading it. PONG then finishes with DECIMATE 4.
TEST_F(SetupFiles, LoopThroughTwoFilesIsStopped) {
  folder.Write("PING.MY2", "FFT 512\r\nPONG\r\n");
  folder.Write("PONG.MY2", "LOAD PING\r\nDECIMATE 4\r\n");
  LoadSetup("LOAD PING");
  EXPECT_EQ(Settings.FFT, 512);
  EXPECT_EQ(Settings.DECIMATE, 4);
  EXPECT_TRUE(Shown(" PING.MY2 is being read already: not loaded again"));
}

// The names all differ, so the guard against repeated files does not apply and the depth limit has
// to end the chain. N0 to N15 make 16 open files, N16 is refused, and N20 with its FFT 1024 is
// never reached.
TEST_F(SetupFiles, NestingHasALimit) {
  for (int i = 0; i < 20; ++i) folder.Write("N" + std::to_string(i) + ".MY2", "LOAD N" + std::to_string(i + 1) + "\r\n");
  folder.Write("N20.MY2", "FFT 1024\r\n");
  Settings.INFO = 0;  // no summaries: the message stays on the screen
  LoadSetup("LOAD N0");
  EXPECT_TRUE(Shown(" N16.MY2: setup files nested too deep: not loaded"));
  EXPECT_EQ(Settings.FFT, 256);
  EXPECT_EQ(speaker.beeps, 1);
  EXPECT_EQ(SetupDepth(), 0);
}

TEST_F(SetupFiles, QuitInsideASetupFileEndsReading) {
  folder.Write("BYE.MY2", "FFT 512\r\nQ\r\nFFT 1024\r\n");
  LoadSetup("LOAD BYE");
  EXPECT_EQ(Settings.FFT, 512);
  EXPECT_TRUE(QuitCommandGiven());
  EXPECT_FALSE(Shown(" >> FFT 1024"));
}

TEST_F(SetupFiles, SummaryFollowsTheFileWhenInfoIsOn) {
  folder.Write("I.MY2", "FFT 512\r\n");
  LoadSetup("LOAD I");
  // The blank after 512 tells the summary from the echo, whose row ends right after the number.
  EXPECT_NE(ScreenText().find(" FFT 512 "), std::string::npos);
  EXPECT_NE(ScreenText().find(" Sampling 32000 s/s M"), std::string::npos);
}

// The file switches INFO off itself, so the setting is read after the last item has run and not
// when the load starts.
TEST_F(SetupFiles, NoSummaryWhenInfoIsOff) {
  folder.Write("I.MY2", "INFO 0\r\n");
  LoadSetup("LOAD I");
  EXPECT_EQ(ScreenText().find(" Sampling"), std::string::npos);
}

TEST_F(SetupFiles, MenuFileLinesThenThePromptLine) {
  folder.Write("MINE.MYM", "Line one\r\n\"a, b\"\r\n");
  Settings.MenuMode = 0;
  Settings.MenuFile = "MINE";
  ShowMenuFile();
  EXPECT_EQ(ScreenText(), " LINE ONE| A, B| Enter a command");
  EXPECT_EQ(RowText(4), " Enter a command");
  // The prompt text fills columns 1 to 16; the cursor stands two columns further on than the next
  // free one.
  EXPECT_EQ(Pc().text.Col(), 19);  // ">> " follows on the same line
}

// No error is shown for a missing menu file. The blank row before the prompt remains, so the
// prompt moves up to row 2.
TEST_F(SetupFiles, MissingMenuFileShowsOnlyThePromptLine) {
  Settings.MenuMode = 0;
  Settings.MenuFile = "NONE";
  ShowMenuFile();
  EXPECT_EQ(RowText(1), "");
  EXPECT_EQ(RowText(2), " Enter a command");
}

}  // namespace
}  // namespace velka
