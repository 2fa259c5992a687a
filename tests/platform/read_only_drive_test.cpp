// The drive of the program's own folder refuses every kind of write at the
// DOS layer, whatever asks for it, and leaves its files as they were; reads
// go on, and other drives stay writable.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/dos_file.h"
#include "platform/platform.h"
#include "platform/temp_folder.h"
#include "platform/whole_file.h"

namespace velka {
namespace {

class ReadOnlyDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    Pc().dos.Reset();
    Pc().dos.MapDrive('C', work.path());
    Pc().dos.MapDrive('Z', program.path());
    Pc().dos.SetDriveReadOnly('Z', true);
    program.Write("VELKA.HLP", "help");
    program.Write("SUB/MENU.MYM", "menu");
  }
  void TearDown() override {
    DosCloseAll();
    Pc().dos.Reset();
  }
  test::TempFolder work, program;
};

TEST_F(ReadOnlyDrive, EveryWriteIsRefusedAndTheFilesStay) {
  Dos& dos = Pc().dos;
  struct Case {
    const char* what;
    std::function<bool(const std::string& name)> refused;  // true when the write was refused
  };
  const Case cases[] = {
      {"open to write", [&](const std::string& n) { return dos.Open(n, OpenMode::kWrite) == nullptr && errno == EROFS; }},
      {"open to append", [&](const std::string& n) { return dos.Open(n, OpenMode::kAppend) == nullptr; }},
      {"open read-write", [&](const std::string& n) { return dos.Open(n, OpenMode::kReadWrite) == nullptr; }},
      {"delete", [&](const std::string& n) { return !dos.Delete(n); }},
      {"rename away", [&](const std::string& n) { return !dos.Rename(n, "Z:\\OTHER"); }},
      {"DEL command", [&](const std::string& n) { return dos.Execute("DEL " + n, nullptr) != 0; }},
      {"create",
       [](const std::string& n) {
         int error = 0;
         return DosCreate(n, 0, &error) == kNoHandle && error == kDosWriteProtected;
       }},
      {"open handle to write",
       [](const std::string& n) {
         int error = 0;
         return DosOpen(n, FileAccess::kWrite, kShareDenyNone, &error) == kNoHandle && error == kDosWriteProtected;
       }},
      {"open handle read-write",
       [](const std::string& n) {
         int error = 0;
         return DosOpen(n, FileAccess::kReadWrite, kShareDenyNone, &error) == kNoHandle && error == kDosWriteProtected;
       }},
      {"whole file",
       [](const std::string& n) {
         WholeFileWriter file;
         std::string error;
         return !DosOpenWholeFile(&file, n, &error) &&
                error == "cannot write " + n + ": Z: is read-only (the program's own folder)";
       }},
  };
  // Names as the program's commands give them: with the drive, relative to
  // Z:'s current folder, in another case, in a subfolder, and new ones; and
  // host paths into the folder from C: (as typed, upper case, through "..").
  const std::string host = program.path();
  struct Name {
    std::string name;
    char current_drive;
  };
  const Name names[] = {{"Z:\\VELKA.HLP", 'Z'},         {"velka.hlp", 'Z'},         {"Z:\\SUB\\MENU.MYM", 'Z'},
                        {"Z:\\NEW.DAP", 'Z'},           {"Z:NEW2.DAP", 'Z'},        {host + "/VELKA.HLP", 'C'},
                        {host + "/sub/menu.mym", 'C'}, {host + "/NEW.DAP", 'C'}, {host + "/SUB/../NEW2.DAP", 'C'}};
  for (const Case& c : cases) {
    for (const Name& n : names) {
      const std::string& name = n.name;
      ASSERT_TRUE(dos.ChangeDrive(n.current_drive));
      EXPECT_TRUE(c.refused(name)) << c.what << " " << name;
      EXPECT_EQ(program.Read("VELKA.HLP"), "help") << c.what << " " << name;
      EXPECT_EQ(program.Read("SUB/MENU.MYM"), "menu") << c.what << " " << name;
      EXPECT_FALSE(program.Has("NEW.DAP") || program.Has("NEW2.DAP") || program.Has("OTHER")) << c.what << " " << name;
    }
  }
  EXPECT_EQ(dos.WriteRefusal("Z:\\X"), "Z: is read-only (the program's own folder)");
  // Reading goes on.
  int error = 0;
  const int16_t h = DosOpen("Z:\\VELKA.HLP", FileAccess::kRead, kShareDenyNone, &error);
  ASSERT_NE(h, kNoHandle);
  char text[4];
  EXPECT_EQ(DosRead(h, text, 4, &error), 4);
  EXPECT_EQ(std::string(text, 4), "help");
}

TEST_F(ReadOnlyDrive, OtherDrivesAndARemappedDriveStayWritable) {
  Dos& dos = Pc().dos;
  EXPECT_FALSE(dos.DriveReadOnly('C'));
  EXPECT_EQ(dos.WriteRefusal("C:\\X.DAP"), "");
  EXPECT_EQ(dos.WriteRefusal("NUL"), "") << "a device is no file of the drive";
  EXPECT_EQ(dos.WriteRefusal(work.path() + "/X.DAP"), "") << "a host path outside the program's folder";
  EXPECT_EQ(dos.WriteRefusal(program.path() + "X/X.DAP"), "") << "a folder whose name only begins with the program's";
  int error = 0;
  const int16_t h = DosCreate("C:\\X.DAP", 0, &error);
  EXPECT_NE(h, kNoHandle);
  DosClose(h);
  EXPECT_TRUE(work.Has("X.DAP"));
  // A drive the user maps (--drive Z=...) is the user's: writable.
  dos.MapDrive('Z', program.path());
  EXPECT_FALSE(dos.DriveReadOnly('Z'));
  std::FILE* file = dos.Open("Z:\\NEW.DAP", OpenMode::kWrite);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(program.Has("NEW.DAP"));
}

}  // namespace
}  // namespace velka
