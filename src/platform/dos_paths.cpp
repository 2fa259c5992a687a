// Drives, path resolution and the file services of Dos.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/dos.h"
#include "platform/dos_wildcard.h"
#include "platform/platform.h"

namespace velka {
namespace {

int DriveIndex(char drive) {
  const int upper = std::toupper(static_cast<unsigned char>(drive));
  return upper >= 'A' && upper <= 'Z' ? upper - 'A' : -1;
}

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (char ch : path) {
    if (IsSeparator(ch)) {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += ch;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

std::string CurrentHostFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string(".");
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The entry of `folder` that `name` names: the exact spelling if present,
// else the first (in byte order) that differs only in case. Empty if none.
std::string FindEntry(const std::string& folder, const std::string& name) {
  struct stat info;
  if (lstat((folder + "/" + name).c_str(), &info) == 0) return name;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return {};
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0 && (best.empty() || best > entry->d_name)) {
      best = entry->d_name;
    }
  }
  closedir(dir);
  return best;
}

// The DOS devices a program may open by name: the printer port and the
// null device. Only a name standing alone counts, not one inside a folder.
std::string DeviceFile(std::string_view dos_path) {
  std::string name;
  for (char ch : dos_path) name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (name == "LPT1" || name == "PRN") return Pc().printer.Target();
  if (name == "NUL") return "/dev/null";
  return {};
}

bool Less(const std::string& a, const std::string& b) {
  const int folded = strcasecmp(a.c_str(), b.c_str());
  return folded != 0 ? folded < 0 : a < b;
}

}  // namespace

void Dos::Reset() {
  for (std::string& folder : drives_) folder.clear();
  for (std::string& dir : current_dir_) dir.clear();
  for (bool& read_only : read_only_) read_only = false;
  drives_['C' - 'A'] = CurrentHostFolder();
  current_drive_ = 'C';
  program_directory_ = "C:\\";
  start_time_ = std::time(nullptr);
  output_on_screen_ = false;
  has_terminal_ = isatty(STDIN_FILENO) != 0;
}

void Dos::MapDrive(char drive, std::string host_folder) {
  const int index = DriveIndex(drive);
  if (index < 0) return;
  if (!host_folder.empty() && host_folder.front() != '/') host_folder = CurrentHostFolder() + "/" + host_folder;
  while (host_folder.size() > 1 && host_folder.back() == '/') host_folder.pop_back();
  drives_[index] = std::move(host_folder);
  current_dir_[index].clear();
  read_only_[index] = false;
}

void Dos::SetDriveReadOnly(char drive, bool read_only) {
  const int index = DriveIndex(drive);
  if (index >= 0) read_only_[index] = read_only;
}

bool Dos::DriveReadOnly(char drive) const {
  const int index = DriveIndex(drive);
  return index >= 0 && read_only_[index];
}

std::string Dos::WriteRefusal(std::string_view dos_path) const {
  if (!DeviceFile(dos_path).empty()) return {};
  if (IsHostPathName(dos_path)) {
    // A host path into the read-only drive's folder is refused as its DOS
    // name is: links and ".." are followed to where the file would be.
    const std::string host = HostPath(dos_path);
    if (host.empty()) return {};
    std::error_code failure;
    const std::string file = std::filesystem::weakly_canonical(host, failure).string();
    if (failure) return {};
    for (int index = 0; index < 26; ++index) {
      if (!read_only_[index] || drives_[index].empty()) continue;
      const std::string root = std::filesystem::weakly_canonical(drives_[index], failure).string();
      if (failure || file.compare(0, root.size(), root) != 0) continue;
      if (file.size() == root.size() || file[root.size()] == '/' || root.back() == '/')
        return std::string(1, static_cast<char>('A' + index)) + ": is read-only (the program's own folder)";
    }
    return {};
  }
  char drive;
  std::vector<std::string> parts;
  if (!Resolve(dos_path, &drive, &parts) || !read_only_[drive - 'A']) return {};
  return std::string(1, drive) + ": is read-only (the program's own folder)";
}

bool Dos::DriveMapped(char drive) const {
  const int index = DriveIndex(drive);
  return index >= 0 && !drives_[index].empty();
}

bool Dos::ChangeDrive(char drive) {
  if (!DriveMapped(drive)) return false;
  current_drive_ = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
  return true;
}

// The drive and the folder names below its root that a DOS path stands for;
// "." and ".." are applied, ".." stopping at the root as DOS does.
bool Dos::Resolve(std::string_view dos_path, char* drive, std::vector<std::string>* parts) const {
  if (dos_path.find('\0') != std::string_view::npos) return false;
  *drive = current_drive_;
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    if (DriveIndex(dos_path[0]) < 0) return false;
    *drive = static_cast<char>(std::toupper(static_cast<unsigned char>(dos_path[0])));
    dos_path.remove_prefix(2);
  }
  if (!DriveMapped(*drive)) return false;
  parts->clear();
  if (dos_path.empty() || !IsSeparator(dos_path.front())) *parts = SplitComponents(current_dir_[*drive - 'A']);
  for (std::string& part : SplitComponents(dos_path)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts->empty()) parts->pop_back();
      continue;
    }
    parts->push_back(std::move(part));
  }
  return true;
}

namespace {

// The folder names below `path` matched without case where they exist.
std::string MatchBelow(std::string path, const std::vector<std::string>& parts, std::vector<std::string>* found) {
  bool matching = true;
  for (const std::string& part : parts) {
    std::string name;
    if (matching) name = FindEntry(path, part);
    if (name.empty()) {
      matching = false;  // below a missing folder nothing can exist
      name = part;
    }
    if (found != nullptr) found->push_back(name);
    if (path != "/") path += '/';
    path += name;
  }
  return path;
}

// A host path ("/..." or "~/...") as a host file name: "." and ".." applied,
// folders matched without case like DOS names (commands upper-case what is
// typed). Empty for "~/" without a home folder.
std::string HostNamePath(std::string_view name) {
  std::string root = "/";
  if (name.front() == '~') {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') return {};
    root = home;
    name.remove_prefix(1);
  }
  std::vector<std::string> parts = SplitComponents(root);
  for (std::string& part : SplitComponents(name)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  return MatchBelow("/", parts, nullptr);
}

}  // namespace

bool IsHostPathName(std::string_view name) {
  return name.substr(0, 1) == "/" || name.substr(0, 2) == "~/";
}

std::string Dos::HostFolderPath(char drive, const std::vector<std::string>& parts,
                                std::vector<std::string>* found) const {
  return MatchBelow(drives_[drive - 'A'], parts, found);
}

std::string Dos::HostPath(std::string_view dos_path) const {
  if (dos_path.find('\0') != std::string_view::npos) return {};
  if (IsHostPathName(dos_path)) return HostNamePath(dos_path);
  char drive;
  std::vector<std::string> parts;
  if (!Resolve(dos_path, &drive, &parts)) return {};
  return HostFolderPath(drive, parts);
}

namespace {

// A host file as a stream, opened without blocking: a FIFO without a reader
// fails at once instead of hanging the program. A file that is read must be a
// regular one, so that a FIFO or a device such as /dev/zero is never taken
// for a file of endless bytes; only a write-only stream (a log) may go to a
// FIFO that is being read or to a device.
std::FILE* OpenStream(const std::string& path, int flags, const char* mode) {
  struct stat info;
  const bool reads = (flags & O_ACCMODE) != O_WRONLY;
  if (reads && stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return nullptr;
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || (reads && !S_ISREG(info.st_mode))) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, mode);
  if (file == nullptr) close(fd);
  return file;
}

}  // namespace

std::FILE* Dos::Open(std::string_view dos_path, OpenMode mode) {
  const std::string device = DeviceFile(dos_path);
  if (!device.empty()) return std::fopen(device.c_str(), mode == OpenMode::kRead ? "rb" : "wb");
  if (mode != OpenMode::kRead && !WriteRefusal(dos_path).empty()) {
    errno = EROFS;
    return nullptr;
  }
  const std::string path = HostPath(dos_path);
  if (path.empty() || IsDirectory(path)) return nullptr;
  switch (mode) {
    case OpenMode::kRead:
      return OpenStream(path, O_RDONLY, "rb");
    case OpenMode::kWrite:
      return OpenStream(path, O_WRONLY | O_CREAT | O_TRUNC, "wb");
    case OpenMode::kReadWrite: {
      // An existing file is kept as it is; only a missing one is made.
      struct stat info;
      if (stat(path.c_str(), &info) == 0) return OpenStream(path, O_RDWR, "r+b");
      return OpenStream(path, O_RDWR | O_CREAT, "w+b");
    }
    case OpenMode::kAppend:
      return OpenStream(path, O_WRONLY | O_CREAT | O_APPEND, "ab");
  }
  return nullptr;
}

bool Dos::Exists(std::string_view dos_path) const {
  const std::string path = HostPath(dos_path);
  return !path.empty() && IsFile(path) && access(path.c_str(), R_OK) == 0;
}

int64_t Dos::FileLength(std::string_view dos_path) const {
  const std::string path = HostPath(dos_path);
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
  return info.st_size;
}

bool Dos::Delete(std::string_view dos_path) {
  if (!WriteRefusal(dos_path).empty()) return false;
  const std::string path = HostPath(dos_path);
  return !path.empty() && IsFile(path) && unlink(path.c_str()) == 0;
}

bool Dos::Rename(std::string_view from, std::string_view to) {
  if (!WriteRefusal(from).empty() || !WriteRefusal(to).empty()) return false;
  const std::string source = HostPath(from);
  const std::string target = HostPath(to);
  struct stat info;
  if (source.empty() || target.empty() || lstat(source.c_str(), &info) != 0) return false;
  if (lstat(target.c_str(), &info) == 0) return false;  // DOS never renames over a file
  return std::rename(source.c_str(), target.c_str()) == 0;
}

std::vector<std::string> Dos::List(std::string_view pattern) const {
  std::vector<std::string> names;
  size_t cut = pattern.find_last_of("\\/");
  if (cut == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
  const std::string_view folder = cut == std::string_view::npos ? std::string_view() : pattern.substr(0, cut + 1);
  std::string_view name_pattern = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  if (name_pattern.empty()) name_pattern = "*.*";
  const std::string host_folder = HostPath(folder.empty() ? std::string_view(".") : folder);
  if (host_folder.empty()) return names;
  DIR* dir = opendir(host_folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    if (!DosWildcardMatch(name_pattern, entry->d_name)) continue;
    if (IsFile(host_folder + "/" + entry->d_name)) names.push_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end(), Less);
  return names;
}

int64_t Dos::FreeSpace(char drive) const {
  if (drive == 0) drive = current_drive_;
  if (!DriveMapped(drive)) return -1;
  struct statvfs info;
  if (statvfs(drives_[DriveIndex(drive)].c_str(), &info) != 0) return -1;
  return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

std::string Dos::CurrentDirectory(char drive) const {
  const int index = DriveIndex(drive);
  if (index < 0) return {};
  std::string text(1, static_cast<char>('A' + index));
  text += ":\\";
  text += current_dir_[index];
  return text;
}

bool Dos::ChangeDirectory(std::string_view dos_path) {
  char drive;
  std::vector<std::string> parts;
  if (!Resolve(dos_path, &drive, &parts)) return false;
  std::vector<std::string> found;
  if (!IsDirectory(HostFolderPath(drive, parts, &found))) return false;
  std::string dir;
  for (const std::string& name : found) {
    if (!dir.empty()) dir += '\\';
    dir += name;
  }
  current_dir_[drive - 'A'] = dir;
  return true;
}

}  // namespace velka
