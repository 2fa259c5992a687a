// Reading a file the user named, safely: only a regular file is opened (a
// folder, FIFO, device or socket gets one line naming what it is), it is
// opened without blocking and checked again on the open descriptor, and it
// is read up to a limit far above any real setup, menu, colour or key file.
// Nothing is read from a file beyond the limit.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace velka {

inline constexpr std::size_t kUserFileLimit = std::size_t{1} << 20;  // 1 MB

// Status of the readers below.
inline constexpr int kUserFileRead = 0;
inline constexpr int kUserFileMissing = 1;  // nothing by that name: `message` empty
inline constexpr int kUserFileRefused = 2;  // not a regular file, unreadable or too large: `message` set

// The whole of a host file. `shown` is the name the message uses (the name
// as the user wrote it); empty means the host path.
int ReadUserFile(const std::string& host_path, std::string* text, std::string* message,
                 std::string_view shown = {}, std::size_t limit = kUserFileLimit);

// Only the checks: whether the host file is a regular file that can be
// opened for reading (a file handed on to another program).
int CheckUserFile(const std::string& host_path, std::string* message, std::string_view shown = {});

// The open descriptor (read only, O_NONBLOCK set) of a regular host file,
// for readers that take one; -1 with *status and `message` set otherwise.
int OpenUserFile(const std::string& host_path, std::string* message, int* status, std::string_view shown = {});

// The same for a DOS path, resolved through Pc().dos.
int ReadDosFile(std::string_view dos_path, std::string* text, std::string* message);
int CheckDosFile(std::string_view dos_path, std::string* message);

}  // namespace velka
