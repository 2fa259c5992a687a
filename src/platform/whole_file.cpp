#include "platform/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace velka {

namespace {

std::string Folder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A full disk (or quota) is said in those words: the library's text for it
// does not tell a user that the disk is full.
std::string ReasonText(int error) {
  if (error == ENOSPC || error == EDQUOT) return "disk full";
  return std::strerror(error);
}

// Where the bytes go: a link is followed to the file it names (the link
// stays a link), also when that file does not exist yet.
std::string Resolved(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    char link[4096];
    const ssize_t length = readlink(current.c_str(), link, sizeof link - 1);
    if (length <= 0) return current;
    const std::string destination(link, static_cast<size_t>(length));
    current = destination.front() == '/' ? destination : Folder(current) + "/" + destination;
  }
  return current;
}

constexpr const char kHiddenPrefix[] = ".velka-";

// ".velka-PID-XXXXXX" in the folder: the hidden names this process builds.
std::string HiddenPattern(const std::string& folder) {
  return folder + "/" + kHiddenPrefix + std::to_string(getpid()) + "-XXXXXX";
}

// The six X at the end of a pattern as random letters and digits.
void FillPattern(std::string* pattern) {
  static std::mt19937 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (size_t i = pattern->size() - 6; i < pattern->size(); ++i) (*pattern)[i] = kLetters[random() % (sizeof kLetters - 1)];
}

// Hidden names left by writers that were killed: those whose process is
// gone. A live writer's (another render in the same folder) is left alone.
void RemoveLeftovers(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  constexpr size_t kPrefix = sizeof kHiddenPrefix - 1;
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strncmp(name, kHiddenPrefix, kPrefix) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(name + kPrefix, &end, 10);
    if (pid <= 0 || end == nullptr || *end != '-' || std::strlen(end + 1) != 6) continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    unlinkat(dirfd(dir), name, 0);
  }
  closedir(dir);
}

}  // namespace

WholeFileWriter::~WholeFileWriter() { Abandon(); }

void WholeFileWriter::Fail(const char* what, int error) {
  reason_ = ReasonText(error);
  error_ = std::string(what) + " " + name_ + ": " + reason_;
}

bool WholeFileWriter::Adopt(int fd) {
  file_ = fdopen(fd, "wb");
  if (file_ != nullptr) return true;
  Fail("cannot write", errno);
  close(fd);
  return false;
}

bool WholeFileWriter::Open(const std::string& host_path, const std::string& shown_name) {
  Abandon();
  target_ = host_path;
  name_ = shown_name.empty() ? host_path : shown_name;
  failed_ = false;
  direct_ = false;
  error_.clear();
  reason_.clear();
  if (host_path == "-") {
    // Standard output, written as it comes (a pipe cannot be replaced whole).
    name_ = "standard output";
    const int fd = dup(STDOUT_FILENO);
    if (fd < 0) {
      Fail("cannot write", errno);
      return false;
    }
    if (!Adopt(fd)) return false;
    direct_ = true;
    return true;
  }
  const std::string destination = Resolved(host_path);
  struct stat info;
  if (stat(destination.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    // A device or a FIFO is written as it is: renaming over it would put a
    // file where the device node was. Without a reader a FIFO is refused
    // at once instead of waiting.
    const int fd = open(destination.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      Fail("cannot write", errno);
      return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!Adopt(fd)) return false;
    direct_ = true;
    return true;
  }
  target_ = destination;
  folder_ = Folder(destination);
  RemoveLeftovers(folder_);
  // A file with no name until it is complete: a kill at any moment before
  // the commit leaves nothing behind. Only where the file system cannot make
  // one is the file built under a hidden name instead.
  int fd = -1;
  if (access("/proc/self/fd", X_OK) == 0) fd = open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    if (!Adopt(fd)) return false;
    unnamed_ = true;
    return true;
  }
  std::string pattern = HiddenPattern(folder_);
  fd = mkstemp(pattern.data());
  if (fd < 0) {
    Fail("cannot write", errno);
    return false;
  }
  // mkstemp makes the file private; a saved file gets the usual rights.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  if (!Adopt(fd)) {
    unlink(pattern.c_str());
    return false;
  }
  temporary_ = pattern;
  return true;
}

bool WholeFileWriter::Write(const void* data, std::size_t bytes) {
  if (file_ == nullptr) return false;
  if (bytes == 0) return !failed_;
  if (std::fwrite(data, 1, bytes, file_) != bytes) {
    if (!failed_) Fail("cannot write", errno);
    failed_ = true;
  }
  return !failed_;
}

bool WholeFileWriter::Commit() {
  if (file_ == nullptr) {
    if (error_.empty()) {
      reason_ = "not open";
      error_ = "cannot write " + name_ + ": not open";
    }
    return false;
  }
  bool ok = !failed_;
  if (ok && (std::fflush(file_) != 0 || std::ferror(file_) != 0)) {
    Fail("cannot write", errno);
    ok = false;
  }
  // The unnamed file gets its name while it is still open: the descriptor
  // is the only way to it.
  if (ok && unnamed_) ok = LinkUnnamed();
  if (std::fclose(file_) != 0 && ok) {
    Fail("cannot write", errno);
    ok = false;
  }
  file_ = nullptr;
  if (direct_ || unnamed_) {
    unnamed_ = false;
    return ok;
  }
  if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail("cannot replace", errno);
    ok = false;
  }
  if (!ok) unlink(temporary_.c_str());
  temporary_.clear();
  return ok;
}

// A missing target is the unnamed file linked under its name at once. An
// existing one (which a link cannot replace) is replaced by a rename from a
// hidden name that carries this process's number, so that a kill in the
// moment between the two leaves a name the next writer in the folder
// recognises and removes.
bool WholeFileWriter::LinkUnnamed() {
  const std::string self = "/proc/self/fd/" + std::to_string(fileno(file_));
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != EEXIST) {
    Fail("cannot write", errno);
    return false;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string hidden = HiddenPattern(folder_);
    FillPattern(&hidden);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      Fail("cannot write", errno);
      return false;
    }
    if (std::rename(hidden.c_str(), target_.c_str()) != 0) {
      Fail("cannot replace", errno);
      unlink(hidden.c_str());
      return false;
    }
    return true;
  }
  Fail("cannot write", EEXIST);
  return false;
}

void WholeFileWriter::Abandon() {
  if (file_ != nullptr) {
    std::fclose(file_);  // an unnamed file goes with its descriptor
    file_ = nullptr;
  }
  unnamed_ = false;
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_.clear();
  }
}

}  // namespace velka
