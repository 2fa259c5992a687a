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

}  // namespace

WholeFileWriter::~WholeFileWriter() { Abandon(); }

bool WholeFileWriter::Open(const std::string& host_path) {
  Abandon();
  target_ = host_path;
  failed_ = false;
  error_.clear();
  std::string pattern = Folder(host_path) + "/.velka-XXXXXX";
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
    if (!failed_) error_ = Describe("cannot write", target_, errno);
    failed_ = true;
  }
  return !failed_;
}

bool WholeFileWriter::Commit() {
  if (file_ == nullptr) {
    if (error_.empty()) error_ = "cannot write " + target_ + ": not open";
    return false;
  }
  bool ok = !failed_;
  if (ok && (std::fflush(file_) != 0 || std::ferror(file_) != 0)) {
    error_ = Describe("cannot write", target_, errno);
    ok = false;
  }
  if (std::fclose(file_) != 0 && ok) {
    error_ = Describe("cannot write", target_, errno);
    ok = false;
  }
  file_ = nullptr;
  if (ok && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = Describe("cannot replace", target_, errno);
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
