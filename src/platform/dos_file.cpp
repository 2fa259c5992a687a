/*
 * Maps small DOS handle numbers to host file descriptors through one table, host_fds, that the
 * handle functions share. Opening a name resolves it to a host path, checks for write refusal and
 * file type, then puts the descriptor in a free slot; the other calls look it up again by handle.
 * Failures of the host are turned into DOS error codes. Whole-file writing, free space and
 * directory queries bypass the table and go to the Dos object or to the writer passed in. The
 * table has no locking of its own.
 */
#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>

#include "platform/platform.h"
#include "platform/whole_file.h"

namespace velka {

namespace {

// DOS hands out handles from 5 on (0..4 are the standard devices).
constexpr int kFirstHandle = 5;
constexpr int kHandles = 32;

// -1 marks a free slot. Raising kHandles needs more entries here, because omitted ones would
// become 0, which is a valid descriptor.
int host_fds[kHandles] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                          -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Handle 5 is slot 0 and handle 36 is slot 31. Anything outside that range, kNoHandle included,
// gives -1 like a free slot.
int Fd(int16_t handle) {
  const int slot = handle - kFirstHandle;
  return slot >= 0 && slot < kHandles ? host_fds[slot] : -1;
}

int ErrorCode(int host_errno) {
  switch (host_errno) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyFiles;
    case EBADF:
      return kDosInvalidHandle;
    default:
      return kDosAccessDenied;
  }
}

// The host path of a name, with error 2 for an empty name and 3 for an
// unmapped drive or a missing folder.
std::string HostName(std::string_view name, int* error) {
  if (name.empty()) {
    *error = kDosFileNotFound;
    return {};
  }
  std::string path = Pc().dos.HostPath(name);
  if (path.empty()) {
    *error = kDosPathNotFound;
    return {};
  }
  // The parent folder is checked separately because open reports ENOENT for a missing file and a
  // missing folder alike, while DOS tells them apart as 2 and 3.
  const size_t slash = path.rfind('/');
  struct stat info;
  if (slash != std::string::npos && slash > 0 &&
      (stat(path.substr(0, slash).c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
    *error = kDosPathNotFound;
    return {};
  }
  *error = 0;
  return path;
}

// Takes the lowest free slot and owns the descriptor from here on: with a full table it is closed,
// so a caller must not close it again after a failure.
int16_t Adopt(int fd, int* error) {
  for (int slot = 0; slot < kHandles; ++slot) {
    if (host_fds[slot] < 0) {
      host_fds[slot] = fd;
      *error = 0;
      return static_cast<int16_t>(slot + kFirstHandle);
    }
  }
  close(fd);
  *error = kDosTooManyFiles;
  return kNoHandle;
}

int16_t OpenHost(std::string_view name, int flags, mode_t mode, int* error) {
  const std::string path = HostName(name, error);
  if (path.empty()) return kNoHandle;
  // This must come before the open, since O_TRUNC would already have emptied the file. Plain reads
  // skip the check.
  if (((flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0) && !Pc().dos.WriteRefusal(name).empty()) {
    *error = kDosWriteProtected;
    return kNoHandle;
  }
  struct stat info;
  // Data files are regular files: a FIFO, a device or a socket is refused
  // before it is opened, and the open does not block should the name change
  // into a FIFO in between; the descriptor is checked again.
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    *error = kDosAccessDenied;
    return kNoHandle;
  }
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    *error = ErrorCode(errno);
    return kNoHandle;
  }
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    *error = kDosAccessDenied;
    return kNoHandle;
  }
  // Non-blocking mode was wanted for the open alone; later transfers use a blocking descriptor.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return Adopt(fd, error);
}

// A bad handle is ignored. A seek to before the first byte fails in lseek and leaves the position
// where it was.
void SeekOffset(int16_t handle, off_t offset, int whence) {
  const int fd = Fd(handle);
  if (fd >= 0) lseek(fd, offset, whence);
}

}  // namespace

int16_t DosCreate(std::string_view name, int16_t attribute, int* error) {
  // The mode matters just when the file is newly made, and the umask still applies. Even with 0444
  // the handle returned here can write, because permissions are checked at open.
  const mode_t mode = (attribute & 1) != 0 ? 0444 : 0666;
  return OpenHost(name, O_RDWR | O_CREAT | O_TRUNC, mode, error);
}

int16_t DosOpen(std::string_view name, FileAccess access, int16_t /*sharing*/, int* error) {
  int flags = O_RDONLY;
  if (access == FileAccess::kWrite) flags = O_WRONLY;
  if (access == FileAccess::kReadWrite) flags = O_RDWR;
  return OpenHost(name, flags, 0, error);
}

int32_t DosRead(int16_t handle, void* buffer, int32_t count, int* error) {
  const int fd = Fd(handle);
  if (fd < 0) {
    *error = kDosInvalidHandle;
    return 0;
  }
  int32_t done = 0;
  char* out = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t got = read(fd, out + done, static_cast<size_t>(count - done));
    // A signal that arrives before data moved is no failure, so the call is repeated.
    if (got < 0 && errno == EINTR) continue;
    // End of file and a read error both stop here and give the short-transfer code; the bytes
    // already read stay in the buffer and are counted in the result.
    if (got <= 0) break;
    done += static_cast<int32_t>(got);
  }
  *error = done < count ? kDosShortTransfer : 0;
  return done;
}

int32_t DosWrite(int16_t handle, const void* buffer, int32_t count, int* error) {
  const int fd = Fd(handle);
  if (fd < 0) {
    *error = kDosInvalidHandle;
    return 0;
  }
  int32_t done = 0;
  const char* in = static_cast<const char*>(buffer);
  // A write may take part of the data, so the rest is offered again from in + done. A count of 0
  // skips the loop and succeeds.
  while (done < count) {
    const ssize_t put = write(fd, in + done, static_cast<size_t>(count - done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<int32_t>(put);
  }
  *error = done < count ? kDosShortTransfer : 0;
  return done;
}

int32_t DosPosition(int16_t handle) {
  const int fd = Fd(handle);
  if (fd < 0) return 0;
  const off_t at = lseek(fd, 0, SEEK_CUR);
  // Offset 0 is position 1. An offset of INT32_MAX or more gives 0, as adding 1 would no longer
  // fit.
  return at < 0 || at >= INT32_MAX ? 0 : static_cast<int32_t>(at + 1);
}

// Position 513 is offset 512; zero and negative positions go to the start of the file.
void DosSeek(int16_t handle, int32_t position) { SeekOffset(handle, position > 0 ? position - 1 : 0, SEEK_SET); }

void DosSeekRelative(int16_t handle, int32_t distance) { SeekOffset(handle, distance, SEEK_CUR); }

void DosSeekEnd(int16_t handle) { SeekOffset(handle, 0, SEEK_END); }

void DosSeekRecord(int16_t handle, int32_t record, int32_t length) {
  // Record 3 of length 128 starts at position 257, offset 256. Record 0 gives -127, which DosSeek
  // turns into the start.
  DosSeek(handle, static_cast<int32_t>((static_cast<int64_t>(record) - 1) * length + 1));
}

int DosSetLength(int16_t handle, int32_t position) {
  const int fd = Fd(handle);
  if (fd < 0) return kDosInvalidHandle;
  // Position 101 keeps 100 bytes and leaves the next write right after them. When the file grows
  // instead, the added bytes read as zero.
  DosSeek(handle, position);
  return ftruncate(fd, position > 0 ? position - 1 : 0) == 0 ? 0 : ErrorCode(errno);
}

int32_t DosLength(int16_t handle) {
  const int fd = Fd(handle);
  struct stat info;
  // The size comes from fstat rather than a seek to the end, so the file position is not
  // disturbed.
  if (fd < 0 || fstat(fd, &info) != 0) return -1;
  return info.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(info.st_size);
}

void DosClose(int16_t handle) {
  const int slot = handle - kFirstHandle;
  if (slot < 0 || slot >= kHandles || host_fds[slot] < 0) return;
  close(host_fds[slot]);
  // Freeing the slot makes a second DosClose harmless; otherwise it could close an unrelated file
  // that the host had since given the same descriptor number.
  host_fds[slot] = -1;
}

// Ownership passes to the table even on failure, when Adopt closes the descriptor.
int16_t DosAdoptHostFile(int fd, int* error) { return Adopt(fd, error); }

void DosCloseAll() {
  for (int slot = 0; slot < kHandles; ++slot) DosClose(static_cast<int16_t>(slot + kFirstHandle));
}

bool DosOpenWholeFile(WholeFileWriter* file, std::string_view name, std::string* error) {
  const std::string shown(name);
  // The refusal text becomes the tail of the message, as in "cannot write D:\X: D: is read-only
  // (the program's own folder)".
  const std::string refusal = Pc().dos.WriteRefusal(name);
  if (!refusal.empty()) {
    *error = "cannot write " + shown + ": " + refusal;
    return false;
  }
  const std::string host = Pc().dos.HostPath(name);
  if (host.empty()) {
    *error = "cannot write " + shown + ": no such drive";
    return false;
  }
  if (!file->Open(host, shown)) {
    *error = file->Error();
    return false;
  }
  return true;
}

bool DosExists(std::string_view name) {
  int error = 0;
  // Trying a real open means that a folder, a device or an unreadable file counts as absent. It
  // borrows a handle for a moment, so a full table also gives false.
  const int16_t handle = DosOpen(name, FileAccess::kRead, kShareDenyNone, &error);
  if (handle == kNoHandle) return false;
  DosClose(handle);
  return true;
}

int32_t DosFreeSpace(char drive) {
  const int64_t free = Pc().dos.FreeSpace(drive);
  if (free < 0) return -1;
  return free > INT32_MAX ? INT32_MAX : static_cast<int32_t>(free);
}

std::string DosProgramPath() {
  std::string path = Pc().dos.ProgramDirectory();
  // A root such as "C:\" already ends in a backslash, while "C:\DATA" needs one added.
  if (path.empty() || path.back() != '\\') path += '\\';
  path += "VELKA.EXE";
  // The cast to unsigned char matters because toupper is undefined for negative values, which
  // bytes above 127 can be.
  for (char& ch : path) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return path;
}

char DosCurrentDrive() { return Pc().dos.CurrentDrive(); }

std::string DosCurrentDirectory(char drive) {
  // Drive 0 is replaced here because Dos::CurrentDirectory accepts letters alone and returns an
  // empty string for 0.
  return Pc().dos.CurrentDirectory(drive == 0 ? Pc().dos.CurrentDrive() : drive);
}

}  // namespace velka
