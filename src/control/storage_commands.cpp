// Storage commands: the recording file and its paths, saving and renaming
// the recording, and the printer choice.
#include <algorithm>
#include <cstdio>
#include <string>

#include "acquisition/recording.h"
#include "control/arguments.h"
#include "control/external.h"
#include "control/keyword_tables.h"
#include "control/line_text.h"
#include "control/storage_commands.h"
#include "control/wait_key.h"
#include "output/sample_header.h"
#include "output/save_recording.h"
#include "output/wav_file.h"
#include "platform/dos_file.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

SettingsBlock& S() { return Settings; }

// A multiple of 128 (5000 times), so the cap falls on the same 128 kB steps that FreeLimitFor
// rounds to.
constexpr int32_t kLargestRecording = 640000;  // kB
constexpr int kMessageRow = 30;

// Written by RecSize alone. It belongs to the drive RECSIZE looked at, and a later BUFFERPATH does
// not work it out again.
int32_t free_limit = 0;

// A path as the path commands keep it: a single character is a drive and
// gets ":", and a final "\" is added when missing.
std::string AsFolder(std::string path) {
  // "D" becomes "D:\" and "D:\REC" becomes "D:\REC\". An empty path would become a bare "\", so
  // both callers deal with an empty reply before calling.
  if (path.size() == 1) path += ':';
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

// The recording file goes, and with it what the save commands knew of it.
void DeleteRecording(void (*run)(std::string_view)) {
  // The file is looked for again after DEL, because the command may not have removed it. Only when
  // it is really gone does the write position drop to 0; otherwise the old recording can still be
  // saved.
  if (!DosExists(S().RecFile)) return;
  run("DEL " + S().RecFile);
  if (!DosExists(S().RecFile)) Recording.last_write_position = 0;
}

void Rec(const Command& c) {
  // The argument is checked first, so one that ArgValue turns down leaves the old recording in
  // place. After a good one the file goes whatever the new REC value is, 0 included.
  if (!ArgValue(c.argument, S().REC)) return;
  DeleteRecording(RunDirect);
  S().RecActive = 1;
}

void BufferPath(const Command& c) {
  std::string text;
  ArgText(" Buffer Path (default c:\\) ", c.argument, text);
  // This has to come before RecFile is rebuilt below: DeleteRecording works on the name in
  // RecFile, and with the new path it would miss the old file.
  DeleteRecording(RunDirect);
  text = UpperTrimmed(text);
  S().BUFFERPATH = AsFolder(text.empty() ? std::string("c:") : text);
  S().RecFile = S().BUFFERPATH + S().BufferFile;
}

void RecPath(const Command& c) {
  std::string text;
  ArgText(" Rec Path (default " + CurrentDir() + ") ", c.argument, text);
  text = UpperTrimmed(text);
  // An empty reply takes CurrentDir() just as it is returned; only a typed path goes through
  // AsFolder.
  S().RECPATH = text.empty() ? CurrentDir() : AsFolder(text);
}

void RecSize(const Command& c) {
  // The space that counts is on the drive the buffer file is written to: "D:\" gives D, and a path
  // without a drive letter gives the current drive.
  const char drive = S().BUFFERPATH.size() >= 2 && S().BUFFERPATH[1] == ':' ? S().BUFFERPATH[0] : DosCurrentDrive();
  free_limit = FreeLimitFor(DosFreeSpace(drive));
  // RECSIZE holds the limit, not the earlier size, when ArgInt is called. The result is then
  // capped at the limit, and a value below 1 becomes 1000.
  S().RECSIZE = free_limit;
  ArgInt(" Rec size (max" + IntText(free_limit) + "kb; default 1000 kb) ", c.argument, S().RECSIZE);
  if (S().RECSIZE > free_limit) S().RECSIZE = free_limit;
  if (S().RECSIZE < 1) S().RECSIZE = 1000;
}

void RecClear(const Command&) {
  if (S().REC > 0) DeleteRecording(RunExternal);
}

void ShowAtMessageRow(const std::string& text) {
  // The row is cleared first because "Saving to" and "Saved" follow each other here, and the end
  // of a longer text would otherwise remain.
  TextScreen& screen = Pc().text;
  screen.ClearRow(kMessageRow);
  screen.PrintAt(kMessageRow, 2, text, screen.Colour());
}

// The length of the sound in a saved copy, to a tenth of a second.
std::string SavedSeconds(const std::string& name) {
  // Samples are two bytes each, so the header of the format in use is taken off and the rest
  // halved: 66150 data bytes at SF 22050 are 33075 samples, shown as 1.5. A file shorter than its
  // header counts as 0 bytes, and an SF of 0 shows 0.0 instead of dividing by it.
  const int64_t header = NamesWavFile(name) ? kWavHeaderBytes : kSampleHeaderBytes;
  const int64_t bytes = std::max<int64_t>(0, Pc().dos.FileLength(name) - header);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", S().SF > 0 ? static_cast<double>(bytes) / 2 / S().SF : 0.0);
  return text;
}

void ReportOnALine(const std::string& text) {
  TextScreen& screen = Pc().text;
  // An answered prompt may leave the cursor in the middle of a row; the report then starts on a
  // new one.
  if (screen.Col() != 1) screen.NewLine();
  ReportAndWait(" " + text);
}

// The kind only shapes the name here: SaveRecording receives the finished name and no kind. With
// REC off or an empty name the command ends without a message.
void Save(const Command& c, SaveKind kind, const std::string& prompt) {
  if (S().REC <= 0) return;
  std::string typed;
  ArgText(prompt, c.argument, typed);
  const std::string name = SaveName(Trimmed(typed), kind);
  if (name.empty()) return;
  // DeleteRecording and FastSave set this position to 0 once the file is gone, so SAVE after
  // either of them ends here and not in SaveRecording.
  if (Recording.last_write_position <= 0) {
    ReportOnALine("Nothing to save yet: no recording run has ended since REC was set");
    return;
  }
  ShowAtMessageRow("Saving to " + name);
  std::string message;
  if (SaveRecording(S().RecFile, S().SF, Recording.last_write_position, Recording.bytes_per_block, name,
                    &message) != 0) {
    ReportOnALine(message);
    return;
  }
  ShowAtMessageRow("Saved " + name + ", " + SavedSeconds(name) + " s");
  KeepUntilKey();
}

// Renames the buffer file instead of copying it, so the recording can be handed over only once. If
// the old name still exists after REN, the write position stays and the recording can still be
// saved.
void FastSave(const Command& c) {
  if (S().REC <= 0) return;
  std::string typed;
  ArgText(" Ren Buffer To File (." + S().RateCode + ") ", c.argument, typed);
  const std::string name = SaveName(Trimmed(typed), SaveKind::kRename);
  if (name.empty()) return;
  const std::string line = "REN " + S().RecFile + " " + name;
  ShowAtMessageRow(line);
  RunDirect(line);
  if (!DosExists(S().RecFile)) Recording.last_write_position = 0;
}

constexpr KeywordEntry kTable[] = {
    {"REC", Rec},
    {"BUFFERPATH", BufferPath},
    {"RECPATH", RecPath},
    {"RECSIZE", RecSize},
    {"RECMODE", [](const Command& c) { ArgInt(" Rec mode   0\xFB:Circular  1:Stop when full ", c.argument, S().RECMODE); }},
    {"RECCLEAR", RecClear},
    {"SAVE", [](const Command& c) { Save(c, SaveKind::kSample, " Save Buffer To File (." + S().RateCode + ") "); }},
    {"SAVEWAV", [](const Command& c) { Save(c, SaveKind::kWav, " Save Buffer To File (.WAV) "); }},
    {"FASTSAVE", FastSave},
    {"PRINTER",
     [](const Command& c) {
       ArgInt(" Printer Type  (0\xFB:none  1:HP LaserJet  2:Mitsubishi P71U  3:DOS int) ", c.argument, S().PRINTER);
     }},
};

}  // namespace

// The result moves in 128 kB steps: 1000000 free bytes less 1024 are 998976, which holds 7 whole
// units of 131072, so the limit is 896 kB. With 0 bytes free the unit count is -1 and the limit
// -128, where plain integer division would have given 0.
int32_t FreeLimitFor(int64_t free_bytes) {
  const int64_t blocks = free_bytes - 1024;
  // Rounded down, also below zero.
  const int64_t whole = blocks >= 0 ? blocks / 131072 : -((-blocks + 131071) / 131072);
  // The product stays in 64 bits until it has been capped, so a very large drive cannot overflow
  // the 32-bit result.
  const int64_t limit = whole * 128;
  return static_cast<int32_t>(limit > kLargestRecording ? kLargestRecording : limit);
}

int32_t FreeLimit() { return free_limit; }

KeywordTable StorageKeywords() { return kTable; }

}  // namespace velka
