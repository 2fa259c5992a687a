#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velka {

namespace {

std::string Folder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string Describe(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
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

}  // namespace

WholeFileWriter::~WholeFileWriter() { Abandon(); }

bool WholeFileWriter::Open(const std::string& host_path) {
  Abandon();
  target_ = host_path;
  name_ = host_path;
  failed_ = false;
  direct_ = false;
  error_.clear();
  if (host_path == "-") {
    // Standard output, written as it comes (a pipe cannot be replaced whole).
    name_ = "standard output";
    const int fd = dup(STDOUT_FILENO);
    file_ = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (file_ == nullptr) {
      error_ = Describe("cannot write", name_, errno);
      if (fd >= 0) close(fd);
      return false;
    }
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
      error_ = Describe("cannot write", host_path, errno);
      return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
      error_ = Describe("cannot write", host_path, errno);
      close(fd);
      return false;
    }
    direct_ = true;
    return true;
  }
  target_ = destination;
  std::string pattern = Folder(destination) + "/.velka-XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    error_ = Describe("cannot write", host_path, errno);
    return false;
  }
  // mkstemp makes the file private; a saved file gets the usual rights.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    error_ = Describe("cannot write", host_path, errno);
    close(fd);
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
    if (!failed_) error_ = Describe("cannot write", name_, errno);
    failed_ = true;
  }
  return !failed_;
}

bool WholeFileWriter::Commit() {
  if (file_ == nullptr) {
    if (error_.empty()) error_ = "cannot write " + name_ + ": not open";
    return false;
  }
  bool ok = !failed_;
  if (ok && (std::fflush(file_) != 0 || std::ferror(file_) != 0)) {
    error_ = Describe("cannot write", name_, errno);
    ok = false;
  }
  if (std::fclose(file_) != 0 && ok) {
    error_ = Describe("cannot write", name_, errno);
    ok = false;
  }
  file_ = nullptr;
  if (direct_) return ok;
  if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = Describe("cannot replace", name_, errno);
    ok = false;
  }
  if (!ok) unlink(temporary_.c_str());
  temporary_.clear();
  return ok;
}

void WholeFileWriter::Abandon() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_.clear();
  }
}

}  // namespace velka
