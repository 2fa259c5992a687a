/*
 * Checks how DOS command lines are carried out on the host: the file commands, host programs,
 * built-in programs and lines handed to the shell. Execute splits and interprets a line itself,
 * while Shell passes it on to the host's shell, apart from names such as MIXERSET. Host programs
 * are replaced by small scripts that record their arguments, so a test reads args.txt to see what
 * ran and with what. The environment belongs to the whole process, so the fixture saves the
 * variables it changes and puts them back after each test.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/dos.h"
#include "platform/temp_folder.h"

namespace velka {
namespace {

// A folder mapped as C:, with a bin/ folder put first on PATH for fake
// programs that write their arguments, one a line, to args.txt in the folder
// they run in.
class DosCommands : public ::testing::Test {
 protected:
  // Puts the fake programs ahead of the real ones and hides the user's own editor and pager
  // settings, which would otherwise decide what EDIT and READ start.
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    dos.MapDrive('C', folder.path());
    const char* path = std::getenv("PATH");
    saved_path_ = path != nullptr ? path : "";
    setenv("PATH", (folder / "bin:" + saved_path_).c_str(), 1);
    for (const char* variable : {"VISUAL", "EDITOR", "PAGER"}) {
      const char* value = std::getenv(variable);
      // An unset variable is kept apart from one set to an empty string, so that TearDown can
      // restore either state.
      saved_[variable] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(variable);
    }
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    for (const auto& [variable, value] : saved_) {
      if (value) {
        setenv(variable.c_str(), value->c_str(), 1);
      } else {
        unsetenv(variable.c_str());
      }
    }
  }
  // Quoting "$@" keeps an argument with blanks on one line of args.txt. The redirection makes the
  // file even when there are no arguments, so its mere presence proves that the program ran. The
  // file name is relative and therefore also shows the working directory.
  void FakeProgram(const std::string& name, int status = 0) {
    folder.Write("bin/" + name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\nexit " +
                                    std::to_string(status) + "\n");
    // Without the execute permission the script could not be started as a program.
    chmod((folder / "bin/" + name).c_str(), 0755);
  }
  int Run(const std::string& line) { return dos.Execute(line, &message); }

  test::TempFolder folder;
  // Declared after the folder, so it is destroyed first, while the folder it maps still exists.
  Dos dos;
  std::string message;

 private:
  std::string saved_path_;
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(DosCommands, DelRemovesOnlyTheNamedFileEvenWithBlanksAndSemicolons) {
  struct Case { const char* line; const char* file; };
  // An unquoted name runs to the end of the line, blanks included. If a shell saw these lines, the
  // embedded rm would delete the victim file, which is written anew for each case.
  const Case cases[] = {
      {"DEL my file.dap", "my file.dap"},
      {"del a;rm victim", "a;rm victim"},
      {"DEL \"quoted; name.dap\"", "quoted; name.dap"},
      {"Del $(rm victim)", "$(rm victim)"},
      {"ERASE `rm victim`", "`rm victim`"},
  };
  for (const Case& c : cases) {
    folder.Write(c.file);
    folder.Write("victim", "keep me");
    EXPECT_EQ(Run(c.line), 0) << c.line << ": " << message;
    EXPECT_FALSE(folder.Has(c.file)) << c.line;
    EXPECT_EQ(folder.Read("victim"), "keep me") << c.line;
  }
}

TEST_F(DosCommands, DelWithWildcardsRemovesTheMatchesOnly) {
  for (const char* name : {"a.tmp", "B.TMP", "DATA/C.TMP", "keep.dap"}) folder.Write(name);
  // Matching ignores case but stays in one directory: both files at the top go, while DATA/C.TMP
  // remains until its own folder is named.
  EXPECT_EQ(Run("DEL *.TMP"), 0) << message;
  EXPECT_FALSE(folder.Has("a.tmp"));
  EXPECT_FALSE(folder.Has("B.TMP"));
  EXPECT_TRUE(folder.Has("DATA/C.TMP"));
  EXPECT_TRUE(folder.Has("keep.dap"));
  EXPECT_EQ(Run("DEL C:\\DATA\\*.*"), 0) << message;
  EXPECT_FALSE(folder.Has("DATA/C.TMP"));
  EXPECT_EQ(Run("DEL *.TMP"), 1);
  EXPECT_EQ(message, "File not found");
}

TEST_F(DosCommands, DelOfAMissingFileSaysSoAndChangesNothing) {
  folder.Write("BUFFER.DAP");
  EXPECT_EQ(Run("DEL OTHER.DAP"), 1);
  EXPECT_EQ(message, "File not found");
  EXPECT_TRUE(folder.Has("BUFFER.DAP"));
  // DEL without a name fails with a message as well.
  EXPECT_EQ(Run("DEL"), 1);
  EXPECT_FALSE(message.empty());
}

TEST_F(DosCommands, RenRenamesWithinTheFilesFolder) {
  struct Case { const char* line; const char* from; const char* to; };
  // The new name is taken relative to the old file's folder, so BIRD.DAP lands in DATA. Without
  // quotes the last blank separates the names: "old name;touch pwned" becomes new.dap. A file
  // called pwned would mean that a shell had run part of the line.
  const Case cases[] = {
      {"REN BUFFER.DAP SONG.M44", "BUFFER.DAP", "SONG.M44"},
      {"ren c:\\data\\buffer.dap BIRD.DAP", "DATA/BUFFER.DAP", "DATA/BIRD.DAP"},
      {"REN old name;touch pwned new.dap", "old name;touch pwned", "new.dap"},
      {"REN \"a b\" \"c;d e\"", "a b", "c;d e"},
      {"RENAME x.dap $(touch pwned)", "x.dap", "$(touch pwned)"},
  };
  for (const Case& c : cases) {
    folder.Write(c.from, "recording");
    EXPECT_EQ(Run(c.line), 0) << c.line << ": " << message;
    EXPECT_FALSE(folder.Has(c.from)) << c.line;
    EXPECT_EQ(folder.Read(c.to), "recording") << c.line;
    EXPECT_FALSE(folder.Has("pwned")) << c.line;
  }
}

TEST_F(DosCommands, RenNeverReplacesAFile) {
  folder.Write("BUFFER.DAP", "new");
  folder.Write("SONG.DAP", "precious");
  EXPECT_EQ(Run("REN BUFFER.DAP SONG.DAP"), 1);
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(folder.Read("SONG.DAP"), "precious");
  EXPECT_EQ(folder.Read("BUFFER.DAP"), "new");
  EXPECT_EQ(Run("REN NONE.DAP X.DAP"), 1);
  EXPECT_EQ(message, "File not found");
  // A missing new name and a new name with a path are both refused, and the source stays where it
  // is.
  EXPECT_EQ(Run("REN BUFFER.DAP"), 1);
  EXPECT_EQ(Run("REN BUFFER.DAP C:\\ELSEWHERE.DAP"), 1);
  EXPECT_TRUE(folder.Has("BUFFER.DAP"));
}

TEST_F(DosCommands, AMissingProgramGivesMinusOneAndOneLine) {
  struct Case { const char* line; const char* named; };
  const Case cases[] = {{"NOSUCHTOOL7 C:\\BUFFER.DAP", "NOSUCHTOOL7"},
                        {"C:\\TOOLS\\NOSUCHTOOL7.EXE", "NOSUCHTOOL7"},
                        {"DSQ P3", "DSQ"}};
  for (const Case& c : cases) {
    // Status -1 means that no program could be started, which sets it apart from the 1 of a failed
    // DEL or REN. The message must fit on one line and give the name without folder or extension.
    EXPECT_EQ(Run(c.line), -1) << c.line;
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    EXPECT_NE(message.find("not installed"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST_F(DosCommands, ProgramsGetTheirArgumentsUntouchedWithoutAShell) {
  FakeProgram("km2718", 3);
  // The program is found by its lower-case name and its exit status 3 is passed on. Only the
  // quotes around "c d" are removed; $HOME and `id` stay unexpanded, and the DOS path is not
  // turned into a host path.
  EXPECT_EQ(Run("KM2718 a;b \"c d\" $HOME `id` C:\\BUFFER.DAP"), 3) << message;
  EXPECT_EQ(folder.Read("args.txt"), "a;b\nc d\n$HOME\n`id`\nC:\\BUFFER.DAP\n");
}

TEST_F(DosCommands, ProgramNamesLoseTheirFolderAndExtension) {
  FakeProgram("rpx");
  EXPECT_EQ(Run("C:\\VELKA\\RPX.EXE LOOP 3"), 0) << message;
  EXPECT_EQ(folder.Read("args.txt"), "LOOP\n3\n");
}

TEST_F(DosCommands, ProgramsRunInTheCurrentDosDirectory) {
  FakeProgram("dsq");
  std::filesystem::create_directory(folder / "Music");
  // The DOS name finds the host folder Music despite the different case.
  ASSERT_TRUE(dos.ChangeDirectory("MUSIC"));
  EXPECT_EQ(Run("DSQ S"), 0) << message;
  EXPECT_EQ(folder.Read("Music/args.txt"), "S\n");
}

TEST_F(DosCommands, EditAndReadGetHostPathsOfTheirFiles) {
  FakeProgram("myeditor");
  FakeProgram("mypager");
  folder.Write("Setup/Birds.My2");
  setenv("EDITOR", "myeditor --wait", 1);
  setenv("PAGER", (folder / "bin/mypager").c_str(), 1);
  // The variable may hold options, which go before the file. The path handed over has the case of
  // the file on the host, Setup/Birds.My2.
  EXPECT_EQ(Run("EDIT C:\\SETUP\\BIRDS.MY2"), 0) << message;
  EXPECT_EQ(folder.Read("args.txt"), "--wait\n" + (folder / "Setup/Birds.My2") + "\n");
  // VELKA.HLP does not exist here, and the pager still gets a host path for it, with the name as
  // typed.
  EXPECT_EQ(Run("READ c:\\velka.hlp"), 0) << message;
  EXPECT_EQ(folder.Read("args.txt"), (folder / "velka.hlp") + "\n");
}

TEST_F(DosCommands, EditFallsBackToTheUsualEditors) {
  // The usual editors need a terminal, so one has to be declared before nano can be chosen.
  dos.SetHasTerminal(true);
  FakeProgram("nano");
  setenv("PATH", (folder / "bin").c_str(), 1);  // nothing but the fake nano
  EXPECT_EQ(Run("EDIT NOTES.TXT"), 0) << message;
  EXPECT_EQ(folder.Read("args.txt"), (folder / "NOTES.TXT") + "\n");
  std::filesystem::remove(folder / "bin/nano");
  EXPECT_EQ(Run("EDIT NOTES.TXT"), -1);
  EXPECT_NE(message.find("EDIT"), std::string::npos) << message;
}

// Without a terminal only the editor and pager the variables name can be
// used (they may open windows of their own); the terminal ones are not
// started, and the message says what to set.
TEST_F(DosCommands, WithoutATerminalEditAndReadTakeOnlyTheVariables) {
  dos.SetHasTerminal(false);
  FakeProgram("nano");
  FakeProgram("less");
  FakeProgram("myeditor");
  setenv("PATH", (folder / "bin").c_str(), 1);
  EXPECT_EQ(Run("EDIT NOTES.TXT"), -1);
  EXPECT_NE(message.find("set $VISUAL or $EDITOR"), std::string::npos) << message;
  EXPECT_EQ(Run("READ VELKA.HLP"), -1);
  EXPECT_NE(message.find("set $PAGER"), std::string::npos) << message;
  EXPECT_FALSE(folder.Has("args.txt"));  // neither nano nor less ran
  setenv("VISUAL", "myeditor", 1);
  setenv("EDITOR", "nano", 1);  // $VISUAL comes first
  EXPECT_EQ(Run("EDIT NOTES.TXT"), 0) << message;
  EXPECT_EQ(folder.Read("args.txt"), (folder / "NOTES.TXT") + "\n");
}

TEST_F(DosCommands, MixersetOpensTheHostMixerOrSaysThereIsNone) {
  setenv("PATH", (folder / "bin").c_str(), 1);
  std::string said;
  dos.SetHasTerminal(false);
  // Without a terminal only pavucontrol is considered, so the message names it alone; with one,
  // the last message below names both programs.
  EXPECT_EQ(dos.Shell("MIXERSET", {}, &said), -1);
  EXPECT_EQ(said, "velka: MIXERSET: no mixer here (pavucontrol is not installed)");
  FakeProgram("alsamixer");
  EXPECT_EQ(dos.Shell("mixerset", {}, &said), -1);  // a terminal program, and no terminal
  dos.SetHasTerminal(true);
  EXPECT_EQ(dos.Shell("MIXERSET.EXE", {}, &said), 0) << said;
  EXPECT_TRUE(folder.Has("args.txt"));
  // Removing the record makes its next appearance proof of a new run.
  std::filesystem::remove(folder / "args.txt");
  FakeProgram("pavucontrol");  // the first choice when both are there
  EXPECT_EQ(dos.Shell("MIXERSET", {}, &said), 0) << said;
  EXPECT_TRUE(folder.Has("args.txt"));
  std::filesystem::remove(folder / "bin/pavucontrol");
  std::filesystem::remove(folder / "bin/alsamixer");
  EXPECT_EQ(dos.Shell("MIXERSET", {}, &said), -1);
  EXPECT_EQ(said, "velka: MIXERSET: no mixer here (neither pavucontrol nor alsamixer is installed)");
}

// SHELL with its output taken: every byte the command writes to standard
// output and error, in order, and its exit status.
TEST_F(DosCommands, ShellOutputComesToTheCallerWithTheStatus) {
  std::string got;
  int calls = 0;
  auto take = [&](std::string_view bytes) {
    got += bytes;
    ++calls;
    return true;
  };
  EXPECT_EQ(dos.Shell("echo out; echo err >&2; printf 'no end'; exit 3", take), 3);
  EXPECT_EQ(got, "out\nerr\nno end");
  // The output may arrive in any number of pieces, so only the joined text is compared exactly.
  EXPECT_GE(calls, 1);
  // Its standard input is empty, not the terminal.
  got.clear();
  EXPECT_EQ(dos.Shell("cat; echo done", take), 0);
  EXPECT_EQ(got, "done\n");
  // A background program that keeps the output open does not hold the
  // command up once the shell has ended.
  got.clear();
  EXPECT_EQ(dos.Shell("sleep 2 & echo started", take), 0);
  EXPECT_EQ(got, "started\n");
}

TEST_F(DosCommands, ShellOutputCallerCanStopTheCommand) {
  bool asked = false;
  const int status = dos.Shell("echo going; sleep 30", [&](std::string_view) {
    asked = true;
    // Returning false ends the command early. Its status follows the shell's convention for a
    // death by signal: 128 + 15 = 143 for SIGTERM.
    return false;  // as when the window is closed
  });
  EXPECT_TRUE(asked);
  EXPECT_EQ(status, 128 + SIGTERM);
}

TEST_F(DosCommands, SpeechTakesQuotedTextOrAFile) {
  FakeProgram("espeak-ng");
  folder.Write("SAY.TXT");
  // Text in single quotes is spoken as one argument without its quotes, while F(...) names a file,
  // which is passed as -f and a host path.
  EXPECT_EQ(Run("SPEAKX 'HELLO; WORLD'"), 0) << message;
  EXPECT_EQ(folder.Read("args.txt"), "HELLO; WORLD\n");
  EXPECT_EQ(Run("SPEAKX F(say.txt)"), 0) << message;
  EXPECT_EQ(folder.Read("args.txt"), "-f\n" + (folder / "SAY.TXT") + "\n");
  // PATH now names a folder that does not exist, so neither the fake nor an installed speech
  // program can be found.
  setenv("PATH", (folder / "nothing").c_str(), 1);
  EXPECT_EQ(Run("SPEAKX 'HI'"), -1);
  EXPECT_NE(message.find("SPEAKX"), std::string::npos) << message;
}

TEST_F(DosCommands, BuiltinsRunInProcess) {
  std::vector<std::string> seen;
  // Built-ins are found whatever the case, folder or extension typed. The function gets the
  // arguments without the program name, and its return value becomes the status.
  dos.RegisterBuiltin("toolpad", [&](const std::vector<std::string>& args) {
    seen = args;
    return 4;
  });
  EXPECT_EQ(Run("C:\\TOOLPAD IDSL C:\\DATA\\ 7"), 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"IDSL", "C:\\DATA\\", "7"}));
  EXPECT_EQ(Run("toolpad.exe PLAYFILE"), 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"PLAYFILE"}));
}

TEST_F(DosCommands, AnEmptyLineDoesNothing) {
  message = "stale";
  EXPECT_EQ(Run("   "), 0);
  // The message of an earlier command must not remain after a line that does nothing.
  EXPECT_EQ(message, "");
}

TEST_F(DosCommands, ShellRunsWhatTheUserTypedThroughTheShell) {
  // Here the shell does interpret the semicolon and the redirections, and it runs in the mapped
  // folder.
  EXPECT_EQ(dos.Shell("echo one > out.txt; echo two >> out.txt"), 0);
  EXPECT_EQ(folder.Read("out.txt"), "one\ntwo\n");
  EXPECT_EQ(dos.Shell("exit 5"), 5);
}

}  // namespace
}  // namespace velka

namespace velka {
namespace {

// The host-program gate is asked before a host program starts, and only
// then: DEL, REN and the built-in programs run without it.
TEST_F(DosCommands, TheGateIsAskedBeforeAHostProgramOnly) {
  FakeProgram("rpx");
  dos.RegisterBuiltin("TOOLPAD", [](const std::vector<std::string>&) { return 0; });
  folder.Write("GONE.TXT");
  folder.Write("OLD.TXT");
  std::vector<std::string> asked;
  // The gate records each line it is asked about and refuses it. A refusal has its own status, and
  // nothing may have been started, so args.txt and shell.txt must not exist.
  dos.SetHostProgramGate([&asked](std::string_view line) {
    asked.emplace_back(line);
    return false;
  });
  EXPECT_EQ(Run("RPX 1"), kHostProgramRefused);
  EXPECT_FALSE(folder.Has("args.txt"));
  EXPECT_EQ(dos.Shell("echo Hi > shell.txt"), kHostProgramRefused);
  EXPECT_FALSE(folder.Has("shell.txt"));
  EXPECT_EQ(Run("DEL GONE.TXT"), 0);
  EXPECT_EQ(Run("REN OLD.TXT NEW.TXT"), 0);
  EXPECT_EQ(Run("C:\\TOOLPAD.EXE LOOP 6"), 0);
  // Just the two host lines were put to the gate, each as typed; the commands between them
  // succeeded although the gate refuses everything.
  EXPECT_EQ(asked, (std::vector<std::string>{"RPX 1", "echo Hi > shell.txt"}));
  EXPECT_FALSE(folder.Has("GONE.TXT"));
  EXPECT_TRUE(folder.Has("NEW.TXT"));

  dos.SetHostProgramGate([](std::string_view) { return true; });
  EXPECT_EQ(Run("RPX 1"), 0);
  EXPECT_TRUE(folder.Has("args.txt"));
  dos.SetHostProgramGate(nullptr);
  // RunsHostProgram tells in advance whether a line would start a host program. With true as
  // second argument even an empty line counts; with false a blank line and ERASE do not.
  EXPECT_TRUE(dos.RunsHostProgram("EDIT X", false));
  EXPECT_TRUE(dos.RunsHostProgram("", true));
  EXPECT_FALSE(dos.RunsHostProgram("  ", false));
  EXPECT_FALSE(dos.RunsHostProgram("erase x", false));
}

}  // namespace
}  // namespace velka
