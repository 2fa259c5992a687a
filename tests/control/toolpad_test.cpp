/*
 * Checks the choice of a sound file by simulated key presses and the loop that plays what was
 * picked, on a fake PC whose drive C is a temporary folder. The picker leaves the chosen path on
 * screen row 30, and the caller reads it back from there, so the screen text is the channel
 * between the two. Tests queue their keys before they start the picker or the loop, which then use
 * them up in order. Playback is replaced by two functions that note each name together with the
 * message and FFT size in force at that moment.
 */
#include "control/toolpad.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "control/commands.h"
#include "control/defaults.h"
#include "control/file_picker.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "control/smart_tune.h"
#include "platform/temp_folder.h"
#include "support/fake_pc.h"

namespace velka {
namespace {

struct ReadCase {
  int col;
  std::string text;
  int read_col;
  int length;
  std::string expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.text << " at " << c.col; }

class ReadScreenTextCases : public testing::FakePcTest, public ::testing::WithParamInterface<ReadCase> {};

// Blanks are trimmed on both sides: text printed at column 32 and read from column 30 loses two
// leading and three trailing spaces. A length of 50 from column 30 reaches column 79, so the Q
// that lands on column 80 is dropped.
TEST_P(ReadScreenTextCases, ReadsTrimmedText) {
  const ReadCase& c = GetParam();
  Pc().text.PrintAt(30, c.col, c.text, 15);
  EXPECT_EQ(ReadScreenText(30, c.read_col, c.length), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ReadScreenTextCases,
    ::testing::Values(ReadCase{30, "C:\\DATA\\X.DAP", 30, 50, "C:\\DATA\\X.DAP"},
                      ReadCase{32, "X.DAP   ", 30, 50, "X.DAP"},
                      ReadCase{30, "ABCDEFGH", 30, 4, "ABCD"},
                      // Column 80 is never read: the name ends at column 79.
                      ReadCase{76, "WXYZQ", 30, 50, "WXYZ"},
                      ReadCase{1, "nothing there", 30, 50, ""}));

// Playback stand-ins that record what the loop asked for.
std::vector<std::string> played;
std::vector<std::string> messages;
std::vector<int> ffts;

bool ReadHeader(const std::string&) { return true; }
// Message and FFT size are copied during the call because the loop changes them between files and
// leaves the message empty at its end.
void Play(const std::string& name) {
  played.push_back(name);
  messages.push_back(Program.PlaybackMessage);
  ffts.push_back(Settings.FFT);
}

class Toolpad : public testing::FakePcTest {
 protected:
  void SetUp() override {
    FakePcTest::SetUp();
    Pc().dos.Reset();
    Pc().dos.MapDrive('C', folder.path());
    ClearSettings();
    ClearProgramState();
    ClearQuitCommand();
    // Set after ClearSettings, so that clearing cannot undo it.
    Settings.MaxBlock = kMaxBlock;
    SetDefaults();
    InstallFilePicker();
    // The three records are globals shared by the tests, so they are emptied before each one.
    played.clear();
    messages.clear();
    ffts.clear();
    // An empty pair means that no playback is installed; a test that wants files played installs
    // its own functions.
    SetPickedFilePlayback({});
  }
  void TearDown() override {
    // The functions and the drive mapping go while the folder still exists, since the fixture's
    // members are destroyed only after TearDown.
    SetPickedFilePlayback({});
    Pc().dos.Reset();
    FakePcTest::TearDown();
  }
  test::TempFolder folder;
};

// The list ignores case when sorting and leaves out NOTES.TXT: a.dap, B.M32, C.WAV. One Down
// therefore reaches B.M32, whereas plain byte order would put a.dap last and give C.WAV.
TEST_F(Toolpad, PickerListsSoundFilesAndLeavesTheChoiceOnRow30) {
  folder.Write("B.M32");
  folder.Write("a.dap");
  folder.Write("NOTES.TXT");
  folder.Write("C.WAV");
  Press(key::kDown);
  Press(key::kEnter);
  EXPECT_EQ(FilePickerProgram({"PLAYFILE", "6"}), 0);
  EXPECT_EQ(ReadScreenText(30, 30, 50), "C:\\B.M32");
  // find counts from 0 and screen columns from 1, so offset 29 is column 30.
  EXPECT_EQ(RowText(30).find("C:\\B.M32"), 29u);  // from column 30
}

struct KeyCase {
  std::vector<int> keys;
  std::string picked;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.keys.size() << " keys"; }

class PickerKeys : public Toolpad, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PickerKeys, CursorKeysChooseTheFile) {
  folder.Write("A.DAP");
  folder.Write("B.DAP");
  folder.Write("C.DAP");
  for (int k : GetParam().keys) Press(k);
  FilePickerProgram({"PLAYFILE", "6"});
  EXPECT_EQ(ReadScreenText(30, 30, 50), GetParam().picked);
}

// The cursor stops at both ends instead of wrapping: Up on A stays on A, and three Downs in a list
// of three stay on C. Esc leaves the row blank even after the cursor has moved.
INSTANTIATE_TEST_SUITE_P(
    Keys, PickerKeys,
    ::testing::Values(KeyCase{{key::kEnter}, "C:\\A.DAP"},
                      KeyCase{{key::kUp, key::kEnter}, "C:\\A.DAP"},
                      KeyCase{{key::kDown, key::kDown, key::kDown, key::kEnter}, "C:\\C.DAP"},
                      KeyCase{{key::kEnd, key::kUp, key::kEnter}, "C:\\B.DAP"},
                      KeyCase{{key::kPgDn, key::kHome, key::kEnter}, "C:\\A.DAP"},
                      KeyCase{{key::kDown, key::kEsc}, ""},
                      KeyCase{{}, ""}));  // no keys left: nothing picked

// With three arguments the middle one is the folder to list. TOP.DAP lies in the root and must not
// appear, so Enter alone takes SONG.M44.
TEST_F(Toolpad, PickerListsTheFolderItIsGiven) {
  folder.Write("DATA/SONG.M44");
  folder.Write("TOP.DAP");
  Press(key::kEnter);
  FilePickerProgram({"IDSL", "C:\\DATA\\", "6"});
  EXPECT_EQ(ReadScreenText(30, 30, 50), "C:\\DATA\\SONG.M44");
}

TEST_F(Toolpad, PickerWithoutSoundFilesPicksNothing) {
  folder.Write("README.TXT");
  Press(key::kEnter);
  FilePickerProgram({"PLAYFILE", "6"});
  EXPECT_EQ(ReadScreenText(30, 30, 50), "");
}

// Case does not matter and only the part after the last dot counts, so LONG.NAME.M32 passes. The
// extension must match in full and needs its dot: X.DAPX and a bare WAV fail.
TEST(PickableFiles, SoundFileExtensions) {
  for (const char* name : {"X.DAP", "x.m08", "X.M44", "A.WAV", "LONG.NAME.M32"}) EXPECT_TRUE(IsPickableSoundFile(name)) << name;
  for (const char* name : {"X.TXT", "X.MY2", "X.M45", "WAV", "X.DAPX"}) EXPECT_FALSE(IsPickableSoundFile(name)) << name;
}

TEST_F(Toolpad, PickWithToolpadRunsThePickerAndReadsRow30) {
  folder.Write("ONE.M32");
  Press(key::kEnter);
  EXPECT_EQ(PickWithToolpad(), "C:\\ONE.M32");
}

TEST_F(Toolpad, CommandLineCarriesTagFolderAndColourTable) {
  Program.ToolTag = "IDSL";
  Program.LastPlayDir = "C:\\DATA\\";
  Settings.LutNumber = 6;
  EXPECT_EQ(ToolpadCommandLine(), "C:\\TOOLPAD IDSL C:\\DATA\\ 6");
}

TEST_F(Toolpad, LoopWithoutPlaybackSaysSoAndEnds) {
  folder.Write("ONE.M32");
  Press(key::kEnter);
  IdslCommand();
  EXPECT_NE(ScreenText().find("C:\\ONE.M32: playback is not built yet"), std::string::npos);
  EXPECT_FALSE(IdslLoopActive);
  // The single Enter was used by the picker.
  EXPECT_TRUE(keys.Empty());
}

// The .MY2 and .MSG files take effect before their sound file plays. Of the .MSG file only the
// first line is used, without its quotes but with its comma. A setting from a .MY2 file stays for
// later files, while the message does not carry over to FROG.
TEST_F(Toolpad, IdslPlaysEachPickWithItsCompanionFiles) {
  folder.Write("DATA/BIRD.M44");
  folder.Write("DATA/BIRD.MY2", "FFT 1024\r\n");
  folder.Write("DATA/BIRD.MSG", "\"Blackbird, at dawn\"\r\nsecond line\r\n");
  folder.Write("DATA/FROG.M22");
  SetPickedFilePlayback({ReadHeader, Play});
  // Differs from the 1024 in BIRD.MY2, so the recorded value proves that the file was read.
  Settings.FFT = 512;
  Press(key::kEnter);  // the picker: BIRD
  Press(key::kSpace);  // the key wait after playback
  Press(key::kDown);   // the picker again, in the folder of the last file: FROG
  Press(key::kEnter);
  Press(key::kSpace);
  Press(key::kEsc);    // the picker a third time: none, the loop ends
  // The first pick lists the current directory, as no file has been played yet to supply a folder.
  Pc().dos.ChangeDirectory("C:\\DATA");
  IdslCommand();
  ASSERT_EQ(played, (std::vector<std::string>{"C:\\DATA\\BIRD.M44", "C:\\DATA\\FROG.M22"}));
  EXPECT_EQ(ffts, (std::vector<int>{1024, 1024}));  // BIRD.MY2 read before BIRD played; FROG has none
  EXPECT_EQ(messages, (std::vector<std::string>{"Blackbird, at dawn", ""}));
  EXPECT_EQ(Program.LastPlayDir, "C:\\DATA\\");
  EXPECT_EQ(Program.PlaybackMessage, "");
  EXPECT_EQ(Program.ToolTag, "IDSL");
  EXPECT_FALSE(IdslLoopActive);
}

}  // namespace
}  // namespace velka
