// The program's own folder, mapped as a drive of its own (Z:), is
// read-only: saves, recordings and run files aimed there are refused with a
// line that names the drive, and the folder stays byte for byte as it was.
// C: stays writable.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>

#include "e2e/program_run.h"

namespace velka::test {
namespace {

constexpr const char* kRefusal = "Z: is read-only (the program's own folder)";

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::map<std::string, std::string> Contents(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    files[entry.path().filename().string()] = ReadAll(entry.path().string());
  return files;
}

TEST(ProgramFolder, NothingIsWrittenToTheProgramsOwnDrive) {
  TempFolder program;
  std::filesystem::copy_file(VELKA_PROGRAM, program / "velka");
  std::filesystem::permissions(program / "velka", std::filesystem::perms::owner_all);
  program.Write("VELKA.HLP", "help text\r\n");
  const auto before = Contents(program);
  TempFolder work;
  // A recording to save; then each way of writing onto Z:, each with a key
  // for the message's key wait; and a save to C:, which still works.
  work.Write("keys.txt",
             "{ENTER}REC ON{ENTER}GO{ENTER}{WAIT 1}Q{ENTER}"
             "SAVE Z:\\VELKA.{ENTER}{SPACE}SAVEWAV Z:\\NEW{ENTER}{SPACE}"
             "RECPATH Z{ENTER}SAVE OLD{ENTER}{SPACE}RECPATH C{ENTER}SAVE KEPT{ENTER}"
             // The same folder by host paths: a save and a track file.
             "SAVE " + program.path() + "/VELKA.{ENTER}{SPACE}SAVE " + work.path() + "/HOSTED{ENTER}{SPACE}"
             "TRACKMODE 1," + program.path() + "/VELKA.HLP{ENTER}TRACK ON{ENTER}GO{ENTER}{WAIT 1}Q{ENTER}"
             "TRACKMODE 1,Z:\\VELKA.HLP{ENTER}BUFFERPATH Z{ENTER}GO{ENTER}{WAIT 1}Q{ENTER}"
             "QUIT{ENTER}");
  const ProgramRun run =
      RunInFolder(work, "env BLASTER='A220 I5 D1 H5 P330 T6' " + ShellQuoted(program / "velka") +
                            " --headless --keys @keys.txt --transcript transcript.txt 2>errors.txt >/dev/null");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(Contents(program), before) << "the program's folder changed";
  for (const char* name : {"Z:\\VELKA", "Z:\\NEW.WAV", "Z:\\OLD.M32"})
    EXPECT_TRUE(HasLine(run, std::string(" Cannot write ") + name + ": " + kRefusal)) << name << "\n" << run.transcript;
  EXPECT_TRUE(Has(run, std::string(" Z:\\BUFFER.DAP is not recorded: ") + kRefusal)) << run.transcript;
  EXPECT_TRUE(Has(run, "Cannot open Z:\\VELKA.HLP")) << run.transcript;
  EXPECT_TRUE(work.Has("KEPT.M32")) << "C: stays writable";
  EXPECT_TRUE(work.Has("HOSTED.M32")) << "a host path outside the program's folder is written\n" << run.transcript;
  // (The line is longer than a row: the host path is given as typed.)
  EXPECT_TRUE(Has(run, std::string(" Cannot write ") + Upper(program.path()) + "/VELKA.")) << run.transcript;
}

}  // namespace
}  // namespace velka::test
