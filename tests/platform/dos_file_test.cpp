/*
 * Drives the handle-based DOS file calls against a temporary folder mapped as C:. The calls work
 * through the shared Pc().dos and a shared set of handles, so the fixture resets the one and
 * closes the other around each test. Results come back as a return value plus an error code, and
 * the tests look at the folder directly to confirm what reached the disk.
 */
#include "platform/dos_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/temp_folder.h"

namespace velka {
namespace {

class DosFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    Pc().dos.Reset();
    Pc().dos.MapDrive('C', folder.path());
  }
  // Runs before the folder member is destroyed, so open handles and the C: mapping are gone by
  // then.
  void TearDown() override {
    DosCloseAll();
    Pc().dos.Reset();
  }
  test::TempFolder folder;
};

TEST_F(DosFile, PositionsAreOneBasedAndLengthLeavesThePosition) {
  // A value no call here returns, so the 0 below must have been written by DosCreate.
  int error = -9;
  const int16_t h = DosCreate("C:\\REC.DAP", 0, &error);
  ASSERT_NE(h, kNoHandle);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(DosPosition(h), 1);
  EXPECT_EQ(DosWrite(h, "abcdefghij", 10, &error), 10);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(DosPosition(h), 11);
  DosSeek(h, 4);
  EXPECT_EQ(DosLength(h), 10);
  EXPECT_EQ(DosPosition(h), 4);
  char two[2];
  // Position 4 is the fourth byte, 'd'. The read leaves the position at 6, and the relative seek
  // of -3 then gives 3.
  EXPECT_EQ(DosRead(h, two, 2, &error), 2);
  EXPECT_EQ(std::string(two, 2), "de");
  DosSeekRelative(h, -3);
  EXPECT_EQ(DosPosition(h), 3);
  DosSeekRecord(h, 3, 4);  // (3 - 1) * 4 bytes in
  EXPECT_EQ(DosPosition(h), 9);
  DosSeekEnd(h);
  EXPECT_EQ(DosPosition(h), 11);
  EXPECT_EQ(DosWrite(h, "", 0, &error), 0);
  EXPECT_EQ(error, 0);
  // The argument is a position, not a length: the file ends just before it, so 6 keeps 5 bytes.
  EXPECT_EQ(DosSetLength(h, 6), 0);  // cut to 5 bytes, at position 6
  EXPECT_EQ(DosLength(h), 5);
  EXPECT_EQ(DosPosition(h), 6);
  EXPECT_EQ(DosSetLength(h, 9), 0);  // extended to 8
  EXPECT_EQ(DosLength(h), 8);
  DosClose(h);
  // The 3 bytes gained by the extension read back as zeros, not as the old "fgh".
  EXPECT_EQ(folder.Read("REC.DAP"), std::string("abcde") + std::string(3, '\0'));
}

TEST_F(DosFile, ShortReadsAndErrorCodes) {
  folder.Write("X.DAP", "1234");
  int error = 0;
  const int16_t h = DosOpen("x.dap", FileAccess::kRead, kShareExclusive, &error);
  ASSERT_NE(h, kNoHandle);
  char buffer[8];
  EXPECT_EQ(DosRead(h, buffer, 8, &error), 4);
  // A short read still delivers its bytes; the code only tells that fewer than asked for arrived.
  EXPECT_EQ(error, kDosShortTransfer);
  DosClose(h);

  struct Case {
    const char* name;
    int error;
  };
  // A missing file in an existing folder differs from a missing folder or drive, which both give
  // the path error.
  const Case cases[] = {{"", kDosFileNotFound}, {"C:\\NONE.DAP", kDosFileNotFound},
                        {"C:\\NOFOLDER\\X.DAP", kDosPathNotFound}, {"Q:\\X.DAP", kDosPathNotFound}};
  for (const Case& c : cases) {
    EXPECT_EQ(DosOpen(c.name, FileAccess::kRead, 0, &error), kNoHandle) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  EXPECT_EQ(DosCreate("", 0, &error), kNoHandle);
  EXPECT_EQ(error, kDosFileNotFound);
  EXPECT_EQ(DosRead(77, buffer, 1, &error), 0);
  EXPECT_EQ(error, kDosInvalidHandle);
}

TEST_F(DosFile, CreateTruncatesAndExistsClosesAgain) {
  folder.Write("OLD.DAP", "old contents");
  int error = 0;
  const int16_t h = DosCreate("OLD.DAP", 0, &error);
  ASSERT_NE(h, kNoHandle);
  EXPECT_EQ(DosLength(h), 0);
  DosClose(h);
  // Many more tests of existence than there are handles: each one closes.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(DosExists("OLD.DAP"));
  EXPECT_FALSE(DosExists("MISSING.DAP"));
  EXPECT_FALSE(DosExists(""));
}

TEST_F(DosFile, DrivesDirectoriesAndProgramPath) {
  EXPECT_EQ(DosFreeSpace('Q'), -1);
  EXPECT_GE(DosFreeSpace('C'), 0);
  // Drive 0 stands for the current drive, here C.
  EXPECT_EQ(DosFreeSpace(0), DosFreeSpace('C'));
  EXPECT_EQ(DosCurrentDrive(), 'C');
  folder.Write("Data/x", "");
  ASSERT_TRUE(Pc().dos.ChangeDirectory("DATA"));
  EXPECT_EQ(DosCurrentDirectory('C'), "C:\\Data");
  Pc().dos.SetProgramDirectory("c:\\tools\\");
  // The program directory comes back in upper case, and its trailing backslash is not doubled.
  EXPECT_EQ(DosProgramPath(), "C:\\TOOLS\\VELKA.EXE");
}

}  // namespace
}  // namespace velka
