/*
 * Opens and reads files by host or DOS name, and turns each failure into a status and at most one
 * line of text. The DOS versions map the name and hand on to the host versions, which both go
 * through OpenUserFile for the checks. A missing file is kept apart from a refused one, so that a
 * caller can treat absence as normal.
 */
#include "platform/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace velka {

namespace {

// What a file that is not a regular one is, as the message says it.
const char* KindOf(mode_t mode) {
  // These tests see the target of a link, since the mode comes from stat or fstat, which follow
  // links.
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string NotAFile(std::string_view shown, mode_t mode) {
  return std::string(shown) + " is " + KindOf(mode) + ", not a file: not read";
}

// Why the name cannot be opened: missing (0), or the message.
int Explain(const std::string& host_path, std::string_view shown, int error, std::string* message) {
  // lstat looks at the link itself, where stat followed it and failed; that tells a broken link
  // from a name that is not there.
  struct stat link;
  if (error == ENOENT || error == ENOTDIR) {
    // A link that leads nowhere is there, unlike a missing name.
    if (lstat(host_path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      *message = std::string(shown) + " is a broken link: not read";
      return kUserFileRefused;
    }
    message->clear();
    return kUserFileMissing;
  }
  if (error == ELOOP) {
    *message = std::string(shown) + " is a loop of links: not read";
    return kUserFileRefused;
  }
  *message = std::string(shown) + " cannot be read: " + std::strerror(error);
  return kUserFileRefused;
}

}  // namespace

int OpenUserFile(const std::string& host_path, std::string* message, int* status, std::string_view shown) {
  message->clear();
  // The message needs some name, so the host path stands in when the caller gives none.
  if (shown.empty()) shown = host_path;
  struct stat info;
  // Looked at first, so that a device is never opened at all.
  if (stat(host_path.c_str(), &info) != 0) {
    *status = Explain(host_path, shown, errno, message);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    *message = NotAFile(shown, info.st_mode);
    *status = kUserFileRefused;
    return -1;
  }
  // Without blocking, and checked again on the descriptor: the name may have
  // been replaced in between.
  const int fd = open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *status = Explain(host_path, shown, errno, message);
    return -1;
  }
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *message = NotAFile(shown, info.st_mode);
    close(fd);
    *status = kUserFileRefused;
    return -1;
  }
  *status = kUserFileRead;
  // The caller now owns the descriptor and must close it.
  return fd;
}

namespace {

std::string LimitText(std::size_t limit) {
  // Whole megabytes only: 2097152 gives "2 MB", while 1572864 gives "1572864 bytes".
  if (limit >= (std::size_t{1} << 20) && limit % (std::size_t{1} << 20) == 0)
    return std::to_string(limit >> 20) + " MB";
  return std::to_string(limit) + " bytes";
}

}  // namespace

int ReadUserFile(const std::string& host_path, std::string* text, std::string* message, std::string_view shown,
                 std::size_t limit) {
  text->clear();
  message->clear();
  if (shown.empty()) shown = host_path;
  int status = kUserFileRead;
  const int fd = OpenUserFile(host_path, message, &status, shown);
  if (fd < 0) return status;
  char buffer[16384];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A signal interrupted the read before any data came; it is simply repeated.
      if (errno == EINTR) continue;
      *message = std::string(shown) + " cannot be read: " + std::strerror(errno);
      status = kUserFileRefused;
      break;
    }
    if (got == 0) break;
    // Counts the bytes that arrive instead of trusting a size taken earlier, so a file that grows
    // meanwhile is still stopped. A file of exactly the limit passes; one byte more is refused.
    if (text->size() + static_cast<std::size_t>(got) > limit) {
      *message = std::string(shown) + " is larger than " + LimitText(limit) + ": not read";
      status = kUserFileRefused;
      break;
    }
    text->append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  // A failure midway leaves no partial text: the caller gets the whole file or an empty string.
  if (status != kUserFileRead) text->clear();
  return status;
}

int CheckUserFile(const std::string& host_path, std::string* message, std::string_view shown) {
  message->clear();
  int status = kUserFileRead;
  const int fd = OpenUserFile(host_path, message, &status, shown);
  // Opening is the test of read permission; no content is read.
  if (fd >= 0) close(fd);
  return status;
}

int ReadDosFile(std::string_view dos_path, std::string* text, std::string* message) {
  const std::string host = Pc().dos.HostPath(dos_path);
  // Both outputs are cleared here because ReadUserFile, which would do it, is not reached.
  if (host.empty()) {  // an unmapped drive is a missing drive
    text->clear();
    message->clear();
    return kUserFileMissing;
  }
  // The DOS path is passed as the shown name, so messages use it and not the host path.
  return ReadUserFile(host, text, message, dos_path);
}

int CheckDosFile(std::string_view dos_path, std::string* message) {
  const std::string host = Pc().dos.HostPath(dos_path);
  if (host.empty()) {
    message->clear();
    return kUserFileMissing;
  }
  return CheckUserFile(host, message, dos_path);
}

}  // namespace velka
