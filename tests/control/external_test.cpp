#include "control/external.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "control/commands.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "platform/temp_folder.h"
#include "support/fake_pc.h"

namespace velka {
namespace {

enum class Way { kDirect, kExternal, kShell };

struct FailureCase {
  const char* name;
  Way way;
  const char* command_line;
  const char* message;  // the line the user reads
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class ExternalCommands : public testing::FakePcTest {
 protected:
  void SetUp() override {
    FakePcTest::SetUp();
    Pc().dos.Reset();
    Pc().dos.MapDrive('C', folder.path());
    ClearSettings();
    ClearProgramState();
    Pc().dos.RegisterBuiltin("FAILING", [](const std::vector<std::string>&) { return 3; });
    Pc().dos.RegisterBuiltin("FINE", [](const std::vector<std::string>&) { return 0; });
  }
  void TearDown() override {
    Pc().dos.Reset();
    FakePcTest::TearDown();
  }
  static void Go(Way way, const std::string& line) {
    if (way == Way::kDirect) RunDirect(line);
    if (way == Way::kExternal) RunExternal(line);
    if (way == Way::kShell) ShellCommand(line);
  }
  bool HasLine(const std::string& line) { return ("\n" + Transcript()).find("\n" + line + "\n") != std::string::npos; }

  test::TempFolder folder;
};

class FailedCommands : public ExternalCommands, public ::testing::WithParamInterface<FailureCase> {};

// The message stays on the screen until a key is pressed, then a beep: the
// menu page that follows would otherwise clear it at once.
TEST_P(FailedCommands, OneLineThenAKeyWaitAndABeep) {
  const FailureCase& c = GetParam();
  Type("x");
  Go(c.way, c.command_line);
  EXPECT_TRUE(HasLine(c.message)) << Transcript();
  EXPECT_TRUE(KeysUsed());
  EXPECT_EQ(Beeps(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedCommands,
    ::testing::Values(
        FailureCase{"DelMissingFile", Way::kDirect, "DEL NOSUCH.DAP", " File not found"},
        FailureCase{"DelMissingFileExternal", Way::kExternal, "DEL C:\\NOSUCH.DAP", " File not found"},
        FailureCase{"RenMissingFile", Way::kDirect, "REN NOSUCH.DAP OTHER.DAP", " File not found"},
        FailureCase{"RenWithoutNewName", Way::kDirect, "REN NOSUCH.DAP", " Required parameter missing"},
        FailureCase{"MissingProgram", Way::kExternal, "NOSUCHTOOL7 P3",
                    " velka: NOSUCHTOOL7 is not installed (no nosuchtool7 on PATH)"},
        FailureCase{"MissingProgramInTextMode", Way::kShell, "NOSUCHTOOL7",
                    " velka: NOSUCHTOOL7 is not installed (no nosuchtool7 on PATH)"},
        FailureCase{"ProgramEndingBadly", Way::kExternal, "FAILING A B", " FAILING ended with status 3"}));

TEST_F(ExternalCommands, CommandsThatWorkSayNothingAndWaitForNothing) {
  folder.Write("OLD.DAP", "x");
  Type("x");
  RunDirect("REN OLD.DAP NEW.DAP");
  RunExternal("FINE 1 2");
  ShellCommand("FINE");
  ShellCommand("exit 0", Interpreter::kShell);
  EXPECT_TRUE(folder.Has("NEW.DAP"));
  EXPECT_FALSE(KeysUsed());
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(Transcript().find("status"), std::string::npos) << Transcript();
}

TEST_F(ExternalCommands, ShellCommandThatFailsGivesItsStatus) {
  Type("x");
  ShellCommand("exit 4", Interpreter::kShell);
  EXPECT_TRUE(HasLine(" The command ended with status 4")) << Transcript();
  EXPECT_TRUE(KeysUsed());
}

// Host programs write to the host's terminal: the text screen says so while
// they run, instead of staying blank.
TEST_F(ExternalCommands, ShellCommandSaysWhereTheCommandRuns) {
  ShellCommand("  FINE C:\\NOTES.TXT ");
  ShellCommand("  ");  // (not through the host shell: with a terminal it would wait for one)
  EXPECT_TRUE(HasLine(" FINE C:\\NOTES.TXT - running in the host terminal")) << Transcript();
  EXPECT_TRUE(HasLine(" An interactive shell - running in the host terminal")) << Transcript();
  EXPECT_TRUE(Pc().text.Row() == 1 && Pc().text.Col() == 1);  // the screen cleared again afterwards
}

TEST_F(ExternalCommands, RunExternalClearsTheCommandLine) {
  Program.CommandLine = "CDSTOP";
  RunExternal("FINE");
  EXPECT_EQ(Program.CommandLine, "");
}

// LAST repeats a SHELL line in the case it was typed in, as the first time.
TEST_F(ExternalCommands, LastRepeatsAShellLineAsTyped) {
  Program.TypedLine = "shell echo Hi >> out.txt";
  ExecuteCommand("SHELL ECHO HI >> OUT.TXT");
  Program.TypedLine = "last";
  ExecuteCommand("LAST");
  EXPECT_EQ(folder.Read("out.txt"), "Hi\nHi\n");
  EXPECT_FALSE(folder.Has("OUT.TXT"));
}

}  // namespace
}  // namespace velka
