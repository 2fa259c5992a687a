// DOS services on the host: drive letters mapped to folders, "\" and "/" both
// separating folders, names matched case-insensitively and created as
// spelled; files, listings, free space, the clock, the date and the command
// interpreter.
#pragma once
#include <cstdint>
#include <cstdio>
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

class Dos {
 public:
  // Drive letter (A..Z) to host folder. By default C: is the folder the
  // program was started in.
  void MapDrive(char drive, std::string host_folder);
  bool DriveMapped(char drive) const;

  // Host path for a DOS path ("C:\DATA\X.DAP", "x.dap", "DATA/X.DAP"),
  // resolved against the current drive and directory. Existing components are
  // matched case-insensitively; missing ones keep their spelling. Empty when
  // the drive is not mapped.
  std::string HostPath(std::string_view dos_path) const;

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
  // "C:\" or "C:\DATA" as DOS reports it.
  std::string CurrentDirectory() const;
  bool ChangeDirectory(std::string_view dos_path);
  // The folder the program was started from, in DOS form.
  std::string ProgramDirectory() const;

  // Environment of the host. `present` tells a missing variable from an
  // empty one.
  std::string GetEnv(std::string_view name, bool* present = nullptr) const;
  void SetEnv(std::string_view name, std::string_view value);  // for tests and the platform's own defaults

  // Seconds since midnight in ticks of 1/18.2 s, from the platform clock.
  double Timer() const;
  std::string Date() const;  // "MM-DD-YYYY"
  std::string Time() const;  // "HH:MM:SS"

  // A command line for the DOS command interpreter. "DEL name" and
  // "REN old new" are done with file-system calls; any other line runs the
  // mapped host program with an argument list, never through a shell.
  // Returns the exit status, or -1 with `message` set when the program is
  // not there.
  int Execute(std::string_view command_line, std::string* message);
  // The SHELL/RUN command: what the user typed goes to /bin/sh -c.
  int Shell(std::string_view command_line);

 private:
  std::string drives_[26];
  char current_drive_ = 'C';
  std::string current_dir_[26];  // DOS form below the drive root, "" = root
};

// Uniform pseudo-random numbers in [0, 1) as RND gives them; Randomize
// reseeds (the system seeds it from the clock).
float Rnd();
void Randomize(uint32_t seed);

}  // namespace velka
