// The file layer of the data files: handles, 1-based positions and the
// system's error codes, over the drives the DOS services map. Recording, the
// sample and WAV files and playback all go through it.
//
// Positions are 32-bit and 1-based: position p is byte offset p - 1. Error
// codes are those of DOS: 0 success, 2 file not found, 3 path not found,
// 4 too many open files, 5 access denied, 6 invalid handle, 19 write-protected
// (a drive that is read-only); a read or write
// that moves fewer bytes than asked gives -1 (for a write, a full disk).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velka {

class WholeFileWriter;

inline constexpr int kDosFileNotFound = 2;
inline constexpr int kDosPathNotFound = 3;
inline constexpr int kDosTooManyFiles = 4;
inline constexpr int kDosAccessDenied = 5;
inline constexpr int kDosInvalidHandle = 6;
inline constexpr int kDosWriteProtected = 19;
inline constexpr int kDosShortTransfer = -1;

inline constexpr int16_t kNoHandle = 0;

enum class FileAccess : int16_t { kRead = 0, kWrite = 1, kReadWrite = 2 };
// Sharing modes 0..4 (compatibility, deny all, deny write, deny read, deny
// none); the host keeps no locks, so they are accepted and not enforced.
inline constexpr int16_t kShareExclusive = 1;
inline constexpr int16_t kShareDenyNone = 4;

// Creates or truncates a file (attribute 0 normal, bit 0 read-only). An
// empty name gives error 2.
int16_t DosCreate(std::string_view name, int16_t attribute, int* error);
// Opens an existing file.
int16_t DosOpen(std::string_view name, FileAccess access, int16_t sharing, int* error);
// Bytes moved; error -1 when fewer than `count`. A write of 0 bytes does
// nothing.
int32_t DosRead(int16_t handle, void* buffer, int32_t count, int* error);
int32_t DosWrite(int16_t handle, const void* buffer, int32_t count, int* error);
// The 1-based position of the next byte; 0 for a bad handle.
int32_t DosPosition(int16_t handle);
void DosSeek(int16_t handle, int32_t position);
void DosSeekRelative(int16_t handle, int32_t distance);
void DosSeekEnd(int16_t handle);
// Position (record - 1) * length + 1.
void DosSeekRecord(int16_t handle, int32_t record, int32_t length);
// Moves to the position and cuts or extends the file there. 0 or an error.
int DosSetLength(int16_t handle, int32_t position);
// Byte count; the position is left as it is. -1 for a bad handle.
int32_t DosLength(int16_t handle);
void DosClose(int16_t handle);
// A host file descriptor under a handle of its own (closed with DosClose);
// kNoHandle with error 4 when every handle is in use.
int16_t DosAdoptHostFile(int fd, int* error);
// Closes every handle still open (the end of a run, the end of a test).
void DosCloseAll();

// A file written whole (whole_file.h) under a DOS name: false with `error`
// naming the file by that name ("cannot write D:\\SHOT.vg1: disk full") for
// an unmapped drive, a read-only one, or a temporary file that cannot be made.
bool DosOpenWholeFile(WholeFileWriter* file, std::string_view name, std::string* error);

// True when the file can be opened for reading; it is closed again at once.
bool DosExists(std::string_view name);
// Free bytes on a drive (0 = current), at most 2^31 - 1; -1 for an invalid
// drive.
int32_t DosFreeSpace(char drive);
// The full name of the running program, upper-cased.
std::string DosProgramPath();
char DosCurrentDrive();
// The current directory of a drive (0 = current) as DOS reports it: "C:\"
// or "C:\DATA".
std::string DosCurrentDirectory(char drive);

}  // namespace velka
