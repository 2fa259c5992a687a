// The DOS command interpreter on the host: DEL and REN as file-system calls,
// other programs started with an argument list (no shell), SHELL through
// /bin/sh.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dos.h"
#include "platform/dos_wildcard.h"

namespace velka {
namespace {

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  // Through unsigned char, because toupper is undefined for the negative values a plain char may
  // hold.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return upper;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower;
}

// Words at blanks; a double-quoted stretch is part of one word, quotes removed.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (char ch : text) {
    if (ch == '"') {
      quoted = !quoted;
      // A quote alone begins a word, so "" yields an empty word instead of vanishing. Quotes may
      // also stand inside a word: a"b c"d gives the single word ab cd.
      in_word = true;
    } else if ((ch == ' ' || ch == '\t') && !quoted) {
      if (in_word) words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is cleared before the next word is
      // collected.
      word.clear();
      in_word = false;
    } else {
      word += ch;
      in_word = true;
    }
  }
  // Also takes the last word when a quote was never closed; that word then runs to the end of the
  // line.
  if (in_word) words.push_back(std::move(word));
  return words;
}

// Joins the words from `first` up to but not including `end` with one blank between them, so a
// longer run of blanks in the typed line comes back as a single one.
std::string Join(const std::vector<std::string>& words, size_t first, size_t end) {
  std::string text;
  for (size_t i = first; i < end; ++i) {
    if (i > first) text += ' ';
    text += words[i];
  }
  return text;
}

// A one-name argument: the rest of the line, without enclosing quotes.
std::string Unquote(std::string_view text) {
  text = Trim(text);
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return std::string(text);
}

// "C:\DATA\" of "C:\DATA\X.DAP", "C:" of "C:X.DAP", "" of "X.DAP".
std::string_view FolderPart(std::string_view path) {
  const size_t cut = path.find_last_of("\\/");
  if (cut != std::string_view::npos) return path.substr(0, cut + 1);
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return {};
}

// The program's own name: no folder, no ".EXE", ".COM" or ".BAT".
std::string ProgramName(std::string_view word) {
  word = word.substr(FolderPart(word).size());
  std::string name = Upper(word);
  for (const char* extension : {".EXE", ".COM", ".BAT"}) {
    // Needs more than four characters, so a name that is just ".EXE" is not cut down to nothing.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, extension) == 0) name.resize(name.size() - 4);
  }
  return name;
}

// The executable a command name runs, from PATH unless it has a "/".
std::string FindOnPath(const std::string& command) {
  if (command.empty()) return {};
  auto runnable = [](const std::string& path) {
    struct stat info;
    // The regular-file test matters because folders usually carry the execute permission too.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
  };
  if (command.find('/') != std::string::npos) return runnable(command) ? command : std::string();
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    // By convention an empty PATH entry means the current folder.
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + command;
    if (runnable(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    folders.remove_prefix(colon + 1);
  }
}

// Runs `argv` (argv[0] already a path) in `folder`; the exit status, or
// 128 + the signal that ended it, or -1 when it could not start.
int Spawn(const std::string& program, const std::vector<std::string>& argv, const std::string& folder) {
  // The pointers borrow the strings in `argv`, which must stay unchanged until execv. The array is
  // built before the fork and ends with the null that execv requires.
  std::vector<char*> pointers;
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  // Writes out this program's buffered text first, so that it appears ahead of what the child
  // prints.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // _exit leaves without running the parent's exit handlers or flushing its copied buffers. As
    // in a shell, 126 and 127 report a failed start; the caller sees them as ordinary exit
    // statuses, while -1 stands for a failed fork or wait.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    execv(program.c_str(), pointers.data());
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait while the child is still running, so that case is tried again.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A program ended by SIGTERM, signal 15, gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Runs `argv` in `folder` with its standard output and error into a pipe
// whose bytes go to `output`, standard input /dev/null. Once the program
// itself has ended, what it wrote is taken and the run is over, even if
// something it started in the background still holds the pipe.
int SpawnCaptured(const std::string& program, const std::vector<std::string>& argv, const std::string& folder,
                  const Dos::CommandOutput& output) {
  std::vector<char*> pointers;
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  int fds[2];
  // Close-on-exec keeps the original pipe ends out of the started program. The copies dup2 makes
  // onto standard output and error do not inherit the flag, so those stay open.
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (child == 0) {
    setpgid(0, 0);  // its own group, so that stopping it stops what it started
    const int null = open("/dev/null", O_RDONLY);
    if (null >= 0) dup2(null, STDIN_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    execv(program.c_str(), pointers.data());
    _exit(127);
  }
  setpgid(child, child);  // as the child does: whichever comes first
  // The parent must give up its write end, or the read below would never report the end of the
  // output.
  close(fds[1]);
  int status = -1;
  bool ended = false, stopped = false;
  char buffer[4096];
  for (;;) {
    pollfd ready{fds[0], POLLIN, 0};
    // While the program runs, the 100 ms limit sets the pace of the empty calls to `output`. After
    // it has ended the timeout is 0, so only what is already in the pipe gets read.
    const int polled = poll(&ready, 1, ended ? 0 : 100);
    if (polled < 0 && errno != EINTR) break;
    if (polled > 0) {
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got <= 0) {
        if (got < 0 && errno == EINTR) continue;
        // End of output is not the end of the program: one that closed its output but runs on is
        // waited for here. Setting `ended` prevents a second wait after the loop.
        if (!ended) waitpid(child, &status, 0), ended = true;
        break;
      }
      // Output goes on being passed along after a stop request, but `stopped` lets SIGTERM go out
      // only once. The negative number addresses the whole process group that the child leads.
      if (!output(std::string_view(buffer, static_cast<size_t>(got))) && !stopped) {
        kill(-child, SIGTERM);
        stopped = true;
      }
      continue;
    }
    if (ended) break;  // ended, and nothing more to read
    if (!output({}) && !stopped) {
      kill(-child, SIGTERM);
      stopped = true;
    }
    // Checks without blocking. When the child has just ended, the loop goes round again to collect
    // anything written between the last poll and its exit.
    if (waitpid(child, &status, WNOHANG) == child) ended = true;
  }
  close(fds[0]);
  // Only a failed poll leaves the loop with the child not yet waited for; this collects its status
  // so that no zombie process remains.
  if (!ended) {
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

void Say(std::string* message, std::string text) {
  if (message != nullptr) *message = std::move(text);
}

}  // namespace

// Names are kept in upper case because ProgramName, which they are compared with, returns upper
// case. Registering a known name again replaces its function.
void Dos::RegisterBuiltin(std::string name, DosBuiltin program) {
  name = Upper(name);
  for (auto& [known, function] : builtins_) {
    if (known == name) {
      function = std::move(program);
      return;
    }
  }
  builtins_.emplace_back(std::move(name), std::move(program));
}

// Follows the choices of Execute and RunProgram without starting anything. A command added to
// Execute as a file-system call has to be listed here too, or the gate would be asked about it.
bool Dos::RunsHostProgram(std::string_view command_line, bool shell) const {
  if (shell) return true;
  const std::string_view line = Trim(command_line);
  if (line.empty()) return false;
  const std::string keyword = Upper(line.substr(0, line.find_first_of(" \t")));
  if (keyword == "DEL" || keyword == "ERASE" || keyword == "REN" || keyword == "RENAME") return false;
  const std::vector<std::string> words = SplitWords(line);
  if (words.empty()) return false;
  const std::string name = ProgramName(words[0]);
  for (const auto& builtin : builtins_) {
    if (builtin.first == name) return false;
  }
  return true;
}

bool Dos::HostProgramAllowed(std::string_view command_line, bool shell) const {
  if (!host_program_gate_ || !RunsHostProgram(command_line, shell)) return true;
  // The gate sees the line without its outer blanks, but otherwise as typed.
  return host_program_gate_(Trim(command_line));
}

int Dos::Execute(std::string_view command_line, std::string* message) {
  // Clears the text of an earlier command, so that a message found afterwards belongs to this one.
  Say(message, {});
  const std::string_view line = Trim(command_line);
  if (line.empty()) return 0;
  // Asked before anything is taken apart or started; a refusal returns with the message empty.
  if (!HostProgramAllowed(line, false)) return kHostProgramRefused;
  const size_t blank = line.find_first_of(" \t");
  const std::string keyword = Upper(line.substr(0, blank));
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  if (keyword == "DEL" || keyword == "ERASE") return DeleteCommand(rest, message);
  if (keyword == "REN" || keyword == "RENAME") return RenameCommand(rest, message);
  // Going through ProgramName makes SPEAKX.EXE, with or without a folder, match as well.
  if (ProgramName(keyword) == "SPEAKX") {
    // The speech program takes 'text' or F(file).
    std::string text(Trim(rest));
    std::vector<std::string> words = {"espeak-ng"};
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
      // The text between the quotes stays one argument, blanks included: 'GOOD DAY' is passed on
      // as GOOD DAY.
      words.push_back(text.substr(1, text.size() - 2));
    } else if (text.size() >= 3 && Upper(text.substr(0, 2)) == "F(" && text.back() == ')') {
      words.push_back("-f");
      // Drops "F(" and ")", so F(A.TXT), 8 characters long, gives the 5 characters A.TXT, which
      // are then turned into a host path.
      words.push_back(HostPath(text.substr(2, text.size() - 3)));
    } else if (!text.empty()) {
      words.push_back(text);
    }
    const std::string program = FindOnPath(words[0]);
    if (program.empty()) {
      Say(message, "velka: SPEAKX is not installed (espeak-ng not found)");
      return -1;
    }
    return Spawn(program, words, HostPath("."));
  }
  return RunProgram(SplitWords(line), message);
}

int Dos::DeleteCommand(std::string_view argument, std::string* message) {
  const std::string name = Unquote(argument);
  if (name.empty()) {
    Say(message, "Required parameter missing");
    return 1;
  }
  if (!HasWildcards(name)) {
    if (Delete(name)) return 0;
    // Whether the file is still there tells a refused deletion from a name that never matched.
    Say(message, Exists(name) ? "Access denied" : "File not found");
    return 1;
  }
  // List returns bare names, so the folder of the pattern is put back in front of each one before
  // deleting.
  const std::string folder(FolderPart(name));
  const std::vector<std::string> names = List(name);
  if (names.empty()) {
    Say(message, "File not found");
    return 1;
  }
  int status = 0;
  for (const std::string& found : names) {
    // One refused file does not end the loop: the others are still deleted, and the status stays
    // 1.
    if (!Delete(folder + found)) {
      Say(message, "Access denied");
      status = 1;
    }
  }
  return status;
}

int Dos::RenameCommand(std::string_view argument, std::string* message) {
  const std::vector<std::string> words = SplitWords(argument);
  if (words.size() < 2) {
    Say(message, "Required parameter missing");
    return 1;
  }
  // With more than two words, the old name is the shortest run of words
  // that names an existing file (host names may hold blanks).
  size_t split = 1;
  // Stops one word early so that something is left for the new name. For MY FILE.TXT NEW.TXT, with
  // no file called MY, the second try finds "MY FILE.TXT" and `split` becomes 2. If nothing exists
  // it stays 1.
  for (size_t i = 1; i < words.size(); ++i) {
    if (Exists(Join(words, 0, i))) {
      split = i;
      break;
    }
  }
  const std::string from = Join(words, 0, split);
  const std::string to = Join(words, split, words.size());
  if (HasWildcards(from) || HasWildcards(to)) {
    Say(message, "velka: REN with wildcards is not supported");
    return 1;
  }
  if (!FolderPart(to).empty()) {
    Say(message, "Invalid parameter");  // DOS renames within the file's folder
    return 1;
  }
  // The new name gets the old one's folder: C:\DATA\X.DAP and Y.DAP give C:\DATA\Y.DAP. Without it
  // the file would be moved to the current directory.
  if (Rename(from, std::string(FolderPart(from)) + to)) return 0;
  Say(message, Exists(from) ? "Duplicate file name or file not found" : "File not found");
  return 1;
}

bool Dos::CanRunViewer() const {
  const char* pager = std::getenv("PAGER");
  if (pager != nullptr && *pager != '\0') {
    const std::vector<std::string> words = SplitWords(pager);
    // PAGER may hold options, as in "less -R", so just its first word is looked up. If that is not
    // found, the terminal pagers below still count, in step with RunProgram's list for READ.
    if (!words.empty() && !FindOnPath(words[0]).empty()) return true;
  }
  return has_terminal_ && (!FindOnPath("less").empty() || !FindOnPath("more").empty());
}

// Picks what to start in three steps: a registered built-in, then a list of candidate commands for
// the name, then the first candidate that is installed. `words` must hold at least one word;
// Execute ensures this by returning early on a blank line.
int Dos::RunProgram(const std::vector<std::string>& words, std::string* message) {
  const std::string name = ProgramName(words[0]);
  const std::vector<std::string> args(words.begin() + 1, words.end());
  // Built-ins come first, so one registered as EDIT or READ takes the place of the host's editor
  // or pager.
  for (const auto& [known, function] : builtins_) {
    if (known == name) return function(args);
  }

  std::vector<std::vector<std::string>> candidates;  // command and its leading options
  bool host_paths = false;
  std::string missing;
  auto from_variable = [&](const char* variable) {
    const char* value = std::getenv(variable);
    // Split into words so that options in the variable come before the file arguments: "less -R"
    // and X.TXT start less with -R and then the file.
    if (value != nullptr && *value != '\0') candidates.push_back(SplitWords(value));
  };
  // The usual terminal editors and pagers only where someone can use them.
  if (name == "EDIT") {
    from_variable("VISUAL");
    from_variable("EDITOR");
    if (has_terminal_) {
      candidates.push_back({"editor"});
      candidates.push_back({"nano"});
      candidates.push_back({"vi"});
    }
    host_paths = true;
    missing = has_terminal_ ? "velka: EDIT is not installed (no $VISUAL, $EDITOR, editor, nano or vi found)"
                            : "velka: no terminal for EDIT: set $VISUAL or $EDITOR to a windowed editor";
  } else if (name == "READ") {
    from_variable("PAGER");
    if (has_terminal_) {
      candidates.push_back({"less"});
      candidates.push_back({"more"});
    }
    host_paths = true;
    missing = has_terminal_ ? "velka: READ is not installed (no $PAGER, less or more found)"
                            : "velka: no terminal for HELP: set $PAGER to a windowed viewer";
  } else {
    candidates.push_back({Lower(name)});
    missing = "velka: " + name + " is not installed (no " + Lower(name) + " on PATH)";
  }

  for (const std::vector<std::string>& candidate : candidates) {
    if (candidate.empty()) continue;
    const std::string program = FindOnPath(candidate[0]);
    // Moves on only when a candidate is not found. Once one has been started, its status is
    // returned, even a failing one.
    if (program.empty()) continue;
    std::vector<std::string> argv = candidate;
    for (const std::string& arg : args) {
      const std::string host = host_paths ? HostPath(arg) : std::string();
      // HostPath gives an empty text for an unmapped drive; the argument is then passed as it was
      // typed.
      argv.push_back(host.empty() ? arg : host);
    }
    const int status = Spawn(program, argv, HostPath("."));
    if (status < 0) Say(message, "velka: cannot start " + name + ": " + std::strerror(errno));
    return status;
  }
  Say(message, missing);
  return -1;
}

int Dos::Shell(std::string_view command_line, const CommandOutput& output, std::string* message) {
  Say(message, {});
  const std::string line(Trim(command_line));
  if (!HostProgramAllowed(line, true)) return kHostProgramRefused;
  const std::string folder = HostPath(".");
  if (line.empty()) {
    // An interactive shell, as DOS's SHELL gives, only when someone can type.
    if (!has_terminal_) return 0;
    return Spawn("/bin/sh", {"sh"}, folder);
  }
  // The whole line is a single argument after -c, which leaves splitting, quotes, pipes and
  // redirection to the shell.
  std::vector<std::string> argv = {"sh", "-c", line};
  std::string program = "/bin/sh";
  CommandOutput shown = output;
  const std::vector<std::string> words = SplitWords(line);
  // Applies only when the name stands alone; with further words the line goes to the shell like
  // any other.
  if (words.size() == 1 && ProgramName(words[0]) == "MIXERSET") {
    program.clear();
    for (const char* mixer : {"pavucontrol", "alsamixer"}) {
      if (std::string_view(mixer) == "alsamixer" && !has_terminal_) continue;  // a terminal program
      program = FindOnPath(mixer);
      if (!program.empty()) {
        argv = {mixer};
        break;
      }
    }
    // After a search without success argv[0] is still "sh", so this test is false and the empty
    // `program` is dealt with below.
    if (argv[0] == "alsamixer") {
      shown = nullptr;  // it draws in the terminal
    } else if (output) {
      // Passes on an empty call in place of the mixer's text, so the caller can still keep its
      // window alive or ask for a stop. Holding `output` by reference works because SpawnCaptured
      // finishes before this function returns.
      shown = [&output](std::string_view) { return output({}); };  // its warnings are not the user's
    }
    if (program.empty()) {
      Say(message, has_terminal_ ? "velka: MIXERSET: no mixer here (neither pavucontrol nor alsamixer is installed)"
                                 : "velka: MIXERSET: no mixer here (pavucontrol is not installed)");
      return -1;
    }
  }
  // An empty `shown` means the program gets the host terminal directly.
  if (shown) return SpawnCaptured(program, argv, folder, shown);
  return Spawn(program, argv, folder);
}

}  // namespace velka
