// DOS services on the host: drive letters mapped to folders, "\" and "/" both
// separating folders, names matched case-insensitively and created as
// spelled; files, listings, free space, the clock, the date and the command
// interpreter.
#pragma once
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velka {

enum class OpenMode {
  kRead,       // existing file, read only
  kWrite,      // create or truncate, write
  kReadWrite,  // binary random access: existing file kept, created when missing
  kAppend,     // create when missing, write at the end
};

// What the platform supplies when the host has no BLASTER: the emulated
// card's own description.
inline constexpr const char* kDefaultBlaster = "A220 I5 D1 H5 P330 T6";

// A program run in-process by Execute: the arguments after its name; returns
// its exit status.
using DosBuiltin = std::function<int(const std::vector<std::string>& args)>;

// True for a name that starts with "/" or "~/": a host path in any file
// command, not a name on a DOS drive.
bool IsHostPathName(std::string_view name);

class Dos {
 public:
  Dos() { Reset(); }
  // Back to the start state: only C: mapped, to the process's current folder;
  // C:\ current; program directory C:\; time of day taken from the host now.
  void Reset();

  // Drive letter (A..Z) to host folder. By default C: is the folder the
  // program was started in. A relative folder is taken from the process's
  // current folder; an empty one unmaps the drive.
  void MapDrive(char drive, std::string host_folder);
  bool DriveMapped(char drive) const;
  // The drive that holds the program's own folder (its help and menu files)
  // is read-only: creating, writing, deleting and renaming there are
  // refused. Mapping a drive afresh makes it writable again; Reset too.
  void SetDriveReadOnly(char drive, bool read_only);
  bool DriveReadOnly(char drive) const;
  // Empty when a file may be written at the DOS path; otherwise the one
  // line that says why not, naming the drive.
  std::string WriteRefusal(std::string_view dos_path) const;

  // Host path for a DOS path ("C:\DATA\X.DAP", "x.dap", "DATA/X.DAP"),
  // resolved against the current drive and directory. Existing components are
  // matched case-insensitively; missing ones keep their spelling. Empty when
  // the drive is not mapped. A name that starts with "/" or "~/" is a host
  // path, as in the host options: it names that host file, its folders
  // matched case-insensitively as well.
  std::string HostPath(std::string_view dos_path) const;

  // "LPT1:" (or "PRN") alone opens the printer port's target file afresh,
  // "NUL" the null device.
  std::FILE* Open(std::string_view dos_path, OpenMode mode);
  bool Exists(std::string_view dos_path) const;
  int64_t FileLength(std::string_view dos_path) const;  // -1 when missing
  bool Delete(std::string_view dos_path);
  bool Rename(std::string_view from, std::string_view to);

  // Names (as found on disk) matching a DOS pattern such as "C:\*.MY2".
  std::vector<std::string> List(std::string_view pattern) const;
  // Free bytes on a drive; -1 for an unmapped drive.
  int64_t FreeSpace(char drive) const;

  char CurrentDrive() const { return current_drive_; }
  // Makes a mapped drive the current one; false for an unmapped drive.
  bool ChangeDrive(char drive);
  // "C:\" or "C:\DATA" as DOS reports it (folder names as found on disk).
  std::string CurrentDirectory() const { return CurrentDirectory(current_drive_); }
  std::string CurrentDirectory(char drive) const;
  // Changes the current directory of the drive the path names (the current
  // drive unless it has a letter), without changing the current drive, as
  // DOS's CHDIR does. false when the folder does not exist.
  bool ChangeDirectory(std::string_view dos_path);
  // The folder the program was started from, in DOS form ("C:\" by default,
  // the folder that C: is mapped to).
  std::string ProgramDirectory() const { return program_directory_; }
  void SetProgramDirectory(std::string dos_form) { program_directory_ = std::move(dos_form); }

  // Environment of the host. `present` tells a missing variable from an
  // empty one.
  std::string GetEnv(std::string_view name, bool* present = nullptr) const;
  void SetEnv(std::string_view name, std::string_view value);  // for tests and the platform's own defaults
  // Sets BLASTER to kDefaultBlaster when the host has none; a BLASTER that
  // is set, even to an empty text, is left alone.
  void SupplyDefaultBlaster();

  // Seconds since midnight in ticks of 1/18.2 s, from the platform clock.
  // Date, time and timer all run from the host's time at Reset plus the
  // platform clock's seconds, so on the virtual clock they are repeatable
  // once the start is fixed.
  double Timer() const;
  std::string Date() const;  // "MM-DD-YYYY"
  std::string Time() const;  // "HH:MM:SS"
  void SetStartTime(std::time_t host_time) { start_time_ = host_time; }

  // A command line for the DOS command interpreter. "DEL name" and
  // "REN old new" are done with file-system calls; any other line runs the
  // mapped host program with an argument list, never through a shell.
  // Returns the exit status, or -1 with `message` set when the program is
  // not there.
  // Programs: EDIT runs $VISUAL or $EDITOR (else, with a terminal, editor,
  // nano, vi) and READ runs $PAGER (else, with a terminal, less, more), each
  // with its file arguments turned into host paths; without a terminal and
  // the variable, a one-line message says what to set;
  // SPEAKX runs espeak-ng; a registered built-in runs in-process; any other
  // name runs the lower-case name found on PATH. A directory or ".EXE",
  // ".COM", ".BAT" on the program name is ignored. Arguments are split at
  // blanks; double quotes group blanks into one argument. Programs start in
  // the host folder of the current DOS directory.
  int Execute(std::string_view command_line, std::string* message);
  // The SHELL/RUN command: what the user typed goes to /bin/sh -c. With
  // `output`, the command's standard output and error come to it as they
  // arrive (its standard input is /dev/null), and it is also called with no
  // bytes every tenth of a second or so while the command is silent, so the
  // caller can keep its window alive; returning false stops the command
  // (SIGTERM). Without it the command has the host terminal. MIXERSET, the
  // sound card's mixer program, opens the host's mixer: pavucontrol, or
  // alsamixer when there is a terminal; -1 with `message` when neither is.
  // An empty line is an interactive shell, only when there is a terminal.
  using CommandOutput = std::function<bool(std::string_view bytes)>;
  int Shell(std::string_view command_line, const CommandOutput& output = {}, std::string* message = nullptr);
  // Where SHELL/RUN output goes: the program's screen (in a window) or the
  // host terminal. Reset makes it the terminal.
  void SetOutputOnScreen(bool on_screen) { output_on_screen_ = on_screen; }
  bool OutputOnScreen() const { return output_on_screen_; }
  // Whether the program's standard input is a terminal someone can type
  // into: terminal programs (an editor, a pager, alsamixer, an interactive
  // shell) are started only then. Taken at Reset; tests set it.
  bool HasTerminal() const { return has_terminal_; }
  // Whether READ (the help viewer) has a program to run: $PAGER found on
  // PATH, or less or more with a terminal.
  bool CanRunViewer() const;
  void SetHasTerminal(bool has_terminal) { has_terminal_ = has_terminal; }
  // A program that Execute runs in-process; the name is matched without case.
  void RegisterBuiltin(std::string name, DosBuiltin program);

  // Whether a command line would start a host program: true for SHELL's
  // lines and any line Execute hands to a host program; false for an empty
  // line, DEL, REN and the built-in programs.
  bool RunsHostProgram(std::string_view command_line, bool shell) const;
  // Asked before any host program starts, with the command line; when it
  // answers false, Execute and Shell start nothing and return
  // kHostProgramRefused. None (the default) lets everything run.
  using HostProgramGate = std::function<bool(std::string_view command_line)>;
  void SetHostProgramGate(HostProgramGate gate) { host_program_gate_ = std::move(gate); }
  const HostProgramGate& GetHostProgramGate() const { return host_program_gate_; }
  // Whether the line may run: it starts no host program, or the gate lets it.
  bool HostProgramAllowed(std::string_view command_line, bool shell) const;

 private:
  bool Resolve(std::string_view dos_path, char* drive, std::vector<std::string>* parts) const;
  std::string HostFolderPath(char drive, const std::vector<std::string>& parts,
                             std::vector<std::string>* found = nullptr) const;
  double ElapsedSeconds() const;
  int DeleteCommand(std::string_view argument, std::string* message);
  int RenameCommand(std::string_view argument, std::string* message);
  int RunProgram(const std::vector<std::string>& words, std::string* message);

  std::string drives_[26];
  bool read_only_[26] = {};
  char current_drive_ = 'C';
  std::string current_dir_[26];  // DOS form below the drive root, "" = root
  std::string program_directory_;
  std::time_t start_time_ = 0;
  std::vector<std::pair<std::string, DosBuiltin>> builtins_;
  HostProgramGate host_program_gate_;
  bool output_on_screen_ = false;
  bool has_terminal_ = false;
};

// What Execute and Shell return when the host-program gate said no.
inline constexpr int kHostProgramRefused = -2;

// Uniform pseudo-random numbers in [0, 1) as RND gives them; Randomize
// reseeds (the system seeds it from the clock).
float Rnd();
void Randomize(uint32_t seed);

}  // namespace velka
