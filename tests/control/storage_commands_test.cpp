/*
 * Runs the storage commands against temporary folders mapped as drives C and E, and checks the
 * settings, the files on disk and the text on the screen. SAVE, SAVEWAV and FASTSAVE depend on two
 * things: REC must be on, and the shared Recording state must describe a finished run. Turning REC
 * on deletes the old recording and clears that state, so a test that saves has to switch REC on
 * first and plant its recording afterwards.
 */
#include "control/storage_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "acquisition/recording.h"
#include "control/control_fixture.h"
#include "platform/dos_file.h"
#include "platform/temp_folder.h"

namespace velka::testing {
namespace {

class StorageCommands : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Pc().dos.MapDrive('C', folder.path());
    Pc().dos.MapDrive('E', folder.path() + "/e");
    // Writing a file creates the subfolder, so that drive E has a directory behind it.
    folder.Write("e/keep", "");
    ClearRecordingState();
    SetDefaults();
  }
  void TearDown() override {
    // Files left open by a failed test are closed before the temporary folder is removed.
    DosCloseAll();
    ClearRecordingState();
    ControlTest::TearDown();
  }
  // A recording of two blocks of eight bytes and the end-marker block, as a
  // recording run leaves it.
  void Recorded() {
    folder.Write("BUFFER.DAP", std::string(256, 'H') + std::string(8, 'A') + std::string(8, 'B') + std::string(8, 'E'));
    // Positions count from 1. The header takes 256 bytes and the three blocks 24, so the file ends
    // at byte 280 and the next write would go to 281.
    Recording.last_write_position = 257 + 24;
    Recording.bytes_per_block = 8;
  }
  test::TempFolder folder;
};

// An argument or reply is trimmed, put in upper case and completed, so D becomes D:\; an empty
// reply takes the default as the prompt spells it. RecFile follows BUFFERPATH alone, so the later
// RECPATH commands leave it on E.
TEST_F(StorageCommands, PathsGetTheirDriveColonAndFinalBackslash) {
  struct Case {
    const char* line;
    std::vector<const char*> replies;
    std::string expected;
    bool rec_path;
  };
  const Case cases[] = {
      {"BUFFERPATH D", {}, "D:\\", false},
      {"BUFFERPATH", {""}, "c:\\", false},
      {"BUFFERPATH", {" e:\\data "}, "E:\\DATA\\", false},
      {"RECPATH", {""}, "C:\\", true},
      {"RECPATH E:\\DATA", {}, "E:\\DATA\\", true},
      {"RECPATH F", {}, "F:\\", true},
  };
  for (const Case& c : cases) {
    Run(c.line, c.replies);
    EXPECT_EQ(c.rec_path ? Settings.RECPATH : Settings.BUFFERPATH, c.expected) << c.line;
  }
  EXPECT_EQ(Settings.RecFile, "E:\\DATA\\BUFFER.DAP");
  EXPECT_NE(Transcript().find(" Buffer Path (default c:\\)  ? "), std::string::npos);
  EXPECT_NE(Transcript().find(" Rec Path (default C:\\)  ? "), std::string::npos);
}

// The limit is the free space less 1024 bytes, in whole steps of 128 kb and at most 640000.
// 2097152 - 1024 holds 15 steps of 131072 bytes, 15 x 128 = 1920. The division rounds down and not
// towards zero, so a full drive gives -128.
TEST_F(StorageCommands, RecordingSizeLimitFromTheFreeSpace) {
  struct Case {
    int64_t free_bytes;
    int32_t limit;
  };
  const Case cases[] = {{2097152, 1920},        {1024 + 131072, 128},   {1024 + 131071, 0},
                        {0, -128},               {int64_t{1} << 40, 640000}, {-1, -128}};
  for (const Case& c : cases) EXPECT_EQ(FreeLimitFor(c.free_bytes), c.limit) << c.free_bytes;

  Run("RECSIZE 99999999");
  const int32_t limit = FreeLimit();
  ASSERT_GT(limit, 1000) << "the test folder's drive has too little room";
  EXPECT_EQ(Settings.RECSIZE, limit);
  Run("RECSIZE 0");
  EXPECT_EQ(Settings.RECSIZE, 1000);
  Run("RECSIZE", {"1500.4"});
  EXPECT_EQ(Settings.RECSIZE, 1500);
  EXPECT_NE(Transcript().find(" Rec size (max" + std::to_string(limit).insert(0, " ") + "kb; default 1000 kb)  ? "),
            std::string::npos);
}

TEST_F(StorageCommands, RecDeletesTheOldRecordingAndForgetsIt) {
  Recorded();
  Run("RECMODE 1");
  EXPECT_EQ(Settings.RECMODE, 1);
  Settings.RecActive = 0;
  Run("REC ON");
  EXPECT_EQ(Settings.REC, 1);
  EXPECT_EQ(Settings.RecActive, 1);
  EXPECT_FALSE(folder.Has("BUFFER.DAP"));
  EXPECT_EQ(Recording.last_write_position, 0);
  Recorded();
  Run("RECCLEAR");
  EXPECT_FALSE(folder.Has("BUFFER.DAP"));
}

TEST_F(StorageCommands, SaveCopiesTheRecordingAndSaysWhere) {
  Recorded();
  Run("REC 1");  // deletes the old file: record one again
  Recorded();
  Settings.RateCode = "M22";
  Run("SAVE", {"take1"});
  // SAVE leaves the end-marker block out, 256 + 16 bytes, whereas FASTSAVE below only renames the
  // file and keeps it, 256 + 24.
  EXPECT_EQ(folder.Read("TAKE1.M22"), std::string(256, 'H') + std::string(8, 'A') + std::string(8, 'B'));
  // What is being done, then what was done, with the length of the copy
  // (8 samples at 22050 s/s).
  EXPECT_NE(Transcript().find("Saving to C:\\TAKE1.M22"), std::string::npos) << Transcript();
  EXPECT_EQ(RowText(30), " Saved C:\\TAKE1.M22, 0.0 s");
  Run("SAVEWAV E:\\T");
  const std::string wav = folder.Read("e/T.WAV");
  ASSERT_EQ(wav.size(), 44u + 16u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(44), std::string(8, 'A') + std::string(8, 'B'));
  Run("FASTSAVE KEPT");
  EXPECT_EQ(RowText(30), " REN C:\\BUFFER.DAP KEPT.M22");
  EXPECT_EQ(folder.Read("KEPT.M22").size(), 256u + 24u);
  EXPECT_FALSE(folder.Has("BUFFER.DAP"));
}

TEST_F(StorageCommands, SaveDoesNothingWithoutRecordingAndSaysSoBeforeAnyRun) {
  Recorded();
  Run("SAVE X");  // REC 0: nothing, no prompt, no message
  Run("SAVEWAV X");
  Run("FASTSAVE X");
  EXPECT_FALSE(folder.Has("X.DAP"));
  EXPECT_FALSE(folder.Has("X.WAV"));
  EXPECT_TRUE(folder.Has("BUFFER.DAP"));
  Run("REC 1");
  // The name is asked for before the check for a recording, so cancelling gives no message even
  // though there is nothing to save.
  Run("SAVE", {""});  // an empty name cancels
  EXPECT_EQ(Transcript().find("Nothing to save"), std::string::npos);
  const int beeps = Beeps();
  Type("k");  // the key that ends the message's wait
  Run("SAVE X");
  EXPECT_NE(Transcript().find(" Nothing to save yet: no recording run has ended since REC was set"), std::string::npos);
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_FALSE(folder.Has("X.DAP"));
}

TEST_F(StorageCommands, PrinterChoice) {
  Run("PRINTER", {"2"});
  EXPECT_EQ(Settings.PRINTER, 2);
  EXPECT_NE(Transcript().find(" Printer Type  (0√:none  1:HP LaserJet  2:Mitsubishi P71U  3:DOS int)  ? "),
            std::string::npos);
}

}  // namespace
}  // namespace velka::testing
