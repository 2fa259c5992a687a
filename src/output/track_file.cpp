/*
 * Keeps one append stream and its name for the run. Opening adds the header after whatever the
 * file already holds, records follow, and the first failed write closes the stream, which turns
 * later records into no-ops until the next open.
 */
#include "output/track_file.h"

#include <cstdio>
#include <string>

#include "output/run_file_message.h"
#include "output/run_files.h"
#include "settings/settings.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr const char* kDefaultTrackFile = "TRACK.DAT";
constexpr const char* kLineEnd = "\r\n";

std::FILE* File = nullptr;
std::string Name;

bool Put(std::string_view text) { return std::fwrite(text.data(), 1, text.size(), File) == text.size(); }

// Also serves a failed open, when there is no stream to close.
void Fail(const char* what) {
  if (File != nullptr) std::fclose(File);
  File = nullptr;
  ReportRunFile(what + Name);
}

}  // namespace

std::string TrackFileHeader(const std::string& name, const std::string& time_text, const std::string& date_text) {
  const SettingsBlock& s = Settings;
  return s.ProgName + " " + s.ProgAuthor + " " + time_text + " " + date_text + " " + name + kLineEnd +
         " COUNTSPECTRA, TIME, HZ, LEVELpp, LEVELdBpp, EnvePP" + kLineEnd;
}

int OpenTrackFile() {
  // Closes before Name changes, since a failed close is reported under the old name.
  CloseTrackFile();
  Name = Settings.TrackFile.empty() ? kDefaultTrackFile : Settings.TrackFile;
  File = Pc().dos.Open(Name, OpenMode::kAppend);
  if (File == nullptr) {
    Fail("Cannot open ");
    return -1;
  }
  if (!Put(TrackFileHeader(Name, Pc().dos.Time(), Pc().dos.Date()))) {
    Fail("Cannot write ");
    return -1;
  }
  return 0;
}

void AppendTrackRecord(std::string_view record) {
  if (File == nullptr) return;
  if (!Put(record) || !Put(kLineEnd)) Fail("Cannot write ");
}

void CloseTrackFile() {
  if (File == nullptr) return;
  // Records still buffered are written out here, so a full disk may show only now.
  const bool ok = std::fclose(File) == 0;
  File = nullptr;
  if (!ok) ReportRunFile("Cannot write " + Name);
}

bool TrackFileOpen() { return File != nullptr; }

}  // namespace velka
