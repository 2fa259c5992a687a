/*
 * Writes one clip of 16-bit samples at a time to a WAV file and adds text lines to CLIPS.DAT. A
 * clip is opened with a blank header, takes its samples in order, and gets its real header at
 * commit, when its length is known; abandoning drops it instead. The steps share one writer, one
 * open flag and one sample count, so opening a clip drops an uncommitted one. Host folders are
 * used directly, while DOS folders pass through the drives' rules.
 */
#include "output/clip_file.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "output/wav_file.h"
#include "platform/dos_file.h"
#include "platform/platform.h"
#include "platform/whole_file.h"

namespace velka {

namespace {

constexpr int kPieceSamples = 8192;
constexpr std::string_view kLineEnd = "\r\n";

WholeFileWriter writer;
bool open = false;
int64_t written_samples = 0;
std::string shown_name;
unsigned char bytes[2 * kPieceSamples];

// The render's --clips folder ("/.../", absolute and ending in "/") names
// files by itself; RECPATH, a DOS folder or a host path typed as one
// ("C:\\REC\\", "/HOME/ME/REC\\"), goes through the drives' rules.
bool HostFolder(const std::string& folder) { return folder.size() > 1 && folder.front() == '/' && folder.back() == '/'; }

// AppendClipLine reads an empty result as a drive that does not exist.
std::string HostName(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '/';
  path += name;
  return HostFolder(folder) ? path : Pc().dos.HostPath(path);
}

// A file's DOS name in a DOS folder ("C:\\REC\\", "D:", "C:\\REC").
std::string DosName(const std::string& folder, std::string_view name) {
  std::string path = folder;
  // A bare drive gets no separator: "D:" gives "D:EV0001.WAV", while "C:\\REC" gives
  // "C:\\REC\\EV0001.WAV".
  if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':') path += '\\';
  path += name;
  return path;
}

// The number of a name EVnnnn.WAV (any case), or 0.
int NumberOf(std::string_view name) {
  // Two letters, four digits and the extension make ten: "ev0012.wav" gives 12, "EV12.WAV" gives
  // 0.
  if (name.size() != 10) return 0;
  if (std::toupper(static_cast<unsigned char>(name[0])) != 'E' ||
      std::toupper(static_cast<unsigned char>(name[1])) != 'V')
    return 0;
  int number = 0;
  for (int i = 2; i < 6; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    number = number * 10 + (name[i] - '0');
  }
  std::string extension(name.substr(6));
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".WAV" ? number : 0;
}

}  // namespace

std::string ClipName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "EV%04d.WAV", number);
  return name;
}

// One past the highest number, so gaps are not filled: EV0001 and EV0007 give 8. A folder without
// clips, or a host folder that cannot be read, gives 1.
int NextClipNumber(const std::string& folder) {
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '/';
  int highest = 0;
  if (HostFolder(folder)) {
    if (DIR* dir = opendir(folder.c_str())) {
      while (const dirent* entry = readdir(dir)) highest = std::max(highest, NumberOf(entry->d_name));
      closedir(dir);
    }
    return highest + 1;
  }
  // The pattern also lets through names such as EVENING.WAV; NumberOf turns them into 0, which
  // never raises the highest.
  for (const std::string& name : Pc().dos.List(pattern + "EV*.WAV")) highest = std::max(highest, NumberOf(name));
  return highest + 1;
}

bool OpenClipFile(const std::string& folder, int number, std::string* error) {
  AbandonClipFile();
  shown_name = ClipName(number);
  // A DOS folder goes through the drives' rules (the program's own drive
  // refuses writes) and the messages give the clip's DOS name.
  if (!HostFolder(folder)) {
    const std::string name = DosName(folder, shown_name);
    if (!DosOpenWholeFile(&writer, name, error)) return false;
    shown_name = name;
  } else {
    const std::string host = HostName(folder, shown_name);
    if (!writer.Open(host)) {
      *error = writer.Error();
      return false;
    }
  }
  open = true;
  written_samples = 0;
  // Zeros hold the header's place so that samples can follow at once; CommitClipFile overwrites
  // them.
  const unsigned char place[kWavHeaderBytes] = {};
  if (!writer.Write(place, sizeof place)) {
    *error = writer.Error();
    AbandonClipFile();
    return false;
  }
  return true;
}

// Samples go out in pieces that fit the buffer: 20000 become 8192, 8192 and 3616. After a failed
// write the clip stays open and counts only the pieces written whole.
bool WriteClipSamples(const int16_t* samples, int64_t count) {
  if (!open) return false;
  while (count > 0) {
    const int piece = static_cast<int>(count < kPieceSamples ? count : kPieceSamples);
    for (int i = 0; i < piece; ++i) {
      // Low byte first, whatever the host's byte order: -2 becomes 0xFFFE and is stored as FE FF.
      const auto word = static_cast<uint16_t>(samples[i]);
      bytes[2 * i] = static_cast<unsigned char>(word & 0xFF);
      bytes[2 * i + 1] = static_cast<unsigned char>(word >> 8);
    }
    if (!writer.Write(bytes, 2 * static_cast<std::size_t>(piece))) return false;
    written_samples += piece;
    samples += piece;
    count -= piece;
  }
  return true;
}

bool CommitClipFile(int32_t rate, std::string* error) {
  if (!open) {
    *error = "cannot write " + shown_name + ": not open";
    return false;
  }
  // Cleared before anything can fail, so the clip is over either way and later samples are
  // refused.
  open = false;
  // The length includes the header: 1000 samples give kWavHeaderBytes + 2000.
  const int64_t length = kWavHeaderBytes + 2 * written_samples;
  const std::string header = WavHeaderBytes(1, rate, 2, 16, static_cast<int32_t>(length));
  std::FILE* stream = writer.Stream();
  if (std::fseek(stream, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), stream) != header.size() ||
      std::fseek(stream, 0, SEEK_END) != 0) {
    writer.Abandon();
    *error = "cannot write " + shown_name + ": its header";
    return false;
  }
  if (!writer.Commit()) {
    *error = writer.Error();
    return false;
  }
  return true;
}

void AbandonClipFile() {
  writer.Abandon();
  open = false;
}

void WriteClipLine(FixedText& out, int number, int32_t event, float event_s, float start_s, float length_s) {
  char name[16];
  std::snprintf(name, sizeof name, "EV%04d.WAV", number);
  out.Clear();
  // The line has no line end; AppendClipLine adds it.
  out.Add(name).Add(",").AddInt(event).Add(",").AddNumber(event_s).Add(",").AddNumber(start_s).Add(",");
  out.AddNumber(length_s);
}

bool AppendClipLine(const std::string& folder, std::string_view line, std::string* error) {
  const std::string host = HostName(folder, "CLIPS.DAT");
  // Asked before the file is opened, because append mode would already create it.
  const std::string refusal = HostFolder(folder) ? std::string() : Pc().dos.WriteRefusal(DosName(folder, "CLIPS.DAT"));
  if (!refusal.empty()) {
    *error = "cannot write CLIPS.DAT: " + refusal;
    return false;
  }
  std::FILE* file = host.empty() ? nullptr : std::fopen(host.c_str(), "ab");
  if (file == nullptr) {
    *error = std::string("cannot write CLIPS.DAT: ") + (host.empty() ? "no such drive" : std::strerror(errno));
    return false;
  }
  // The size before the line, to cut back to on failure; -1 means unknown, and then nothing is
  // cut.
  const long before = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
            std::fwrite(kLineEnd.data(), 1, kLineEnd.size(), file) == kLineEnd.size() && std::fflush(file) == 0;
  // Kept now, since fclose can change errno.
  const int failure = errno;
  // fclose stands first so that the file is closed even when the write failed.
  ok = std::fclose(file) == 0 && ok;
  if (ok) return true;
  // A line that did not go in whole is taken out again: the file keeps its
  // complete lines only.
  if (before >= 0) (void)truncate(host.c_str(), before);
  *error = std::string("cannot write CLIPS.DAT: ") + std::strerror(failure != 0 ? failure : ENOSPC);
  return false;
}

}  // namespace velka
