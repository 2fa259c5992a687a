// A private X server for window tests: Xvfb started on a display number it
// picks itself, stopped when the object goes.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace velka::test {

// Returns the first executable match in PATH order, or an empty string.
inline std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // The bound includes the size itself, so that an empty entry after a trailing colon is still
  // tried: "/usr/bin:" gives "/usr/bin" and then ".".
  while (start <= dirs.size()) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

// Owns the child process. Copying is ruled out because two objects would then signal and wait for
// the same pid.
class XvfbServer {
 public:
  XvfbServer() = default;
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer() { Stop(); }

  bool Installed() const { return !FindProgram("Xvfb").empty(); }

  // Starts Xvfb with one screen of width x height x 24; waits at most
  // `timeout_ms` for it to name its display.
  bool Start(int width, int height, int timeout_ms, std::string* error) {
    const std::string program = FindProgram("Xvfb");
    if (program.empty()) {
      *error = "Xvfb is not installed";
      return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      *error = "pipe failed";
      return false;
    }
    // The child keeps the write end open under the same number through fork and exec, so passing
    // the number as text is enough.
    const std::string fd_text = std::to_string(fds[1]);
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      std::vector<const char*> args = {program.c_str(), "-displayfd", fd_text.c_str(), "-screen", "0",
                                       geometry.c_str(), "-nolisten", "tcp", "-noreset", nullptr};
      execv(program.c_str(), const_cast<char* const*>(args.data()));
      // Reached only when execv fails. Unlike exit, it does not run the exit handlers or flush the
      // stdio buffers inherited from the test process.
      _exit(127);
    }
    // While the parent held a write end too, a child that died early would not show as end of
    // file, and the read loop would wait for its timeout.
    close(fds[1]);
    if (pid_ < 0) {
      close(fds[0]);
      *error = "fork failed";
      return false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // A read may bring only part of the number; the newline marks it as complete.
    while (number.find('\n') == std::string::npos) {
      if (poll(&p, 1, timeout_ms) <= 0) break;
      char buffer[16];
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      *error = "Xvfb did not start";
      Stop();
      return false;
    }
    // "99" and a newline become ":99", the form XOpenDisplay takes.
    display_ = ":" + number.substr(0, number.find('\n'));
    return true;
  }

  // May be called again, as the destructor does after an explicit stop: the pid is then -1, which
  // must not reach kill, where it would mean every process the user may signal.
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Waits until the server has ended, so that no zombie is left.
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace velka::test
