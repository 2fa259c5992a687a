/*
 * Turns a run's conditioned blocks into bytes on disk and closes the file with an end marker and a
 * header. Opening leaves blanks where the header goes, each block is then appended at the current
 * file position, and finishing adds the marker, closes the file and fills in the header. The steps
 * share Recording: its handle is kNoHandle when no file is open, which turns the block and finish
 * steps into no-ops. A full disk or a full one-shot file ends the run through Run.stop_flag.
 */
#include "acquisition/recording.h"

#include <algorithm>
#include <cmath>

#include "acquisition/capture_ring.h"
#include "output/sample_header.h"
#include "platform/dos_file.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

RecordingState Recording;

namespace {

constexpr int kMessageRow = 30;
constexpr int kCounterWidth = 9;
constexpr int kLostColumn = 2;
constexpr int kInputGainDb = 0;  // the card's input gain is never changed

// Bringing BLOCK into range here keeps block loops inside the static byte buffers below, and a
// decimation of at least 1 keeps the divisions by it valid.
int BlockWords() { return std::clamp<int>(Settings.BLOCK, 2, kMaxBlockSize); }
int Decimation() { return std::max<int>(Settings.DECIMATE, 1); }

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

void AtRow30(const std::string& text) {
  TextScreen& screen = Pc().text;
  screen.ClearRow(kMessageRow);
  screen.PrintAt(kMessageRow, 1, text, screen.Colour());
}

void StopWriting(const std::string& message) {
  Run.stop_flag = 1;
  AtRow30(message);
}

// A write cut short: the run stops and the end marker will go where the
// file already has room.
void WriteFailed() {
  Recording.write_failed = true;
  StopWriting(" disk full: " + Settings.RecFile + " - recording stopped, what was written is kept ");
}

}  // namespace

// An open file is closed as it stands, with no end marker or header, before its handle is
// overwritten.
void ClearRecordingState() {
  if (Recording.handle != kNoHandle) DosClose(Recording.handle);
  Recording = RecordingState{};
}

// With BLOCK 4096 and DECIMATE 2, n is 2048 and the pulses stand at words 1024 and 1025. The
// marker replaces what BlockBuffer held, so the last block must be written before this runs.
void BuildEndMarker() {
  const int block = BlockWords();
  const int n = block / Decimation();
  std::fill(BlockBuffer, BlockBuffer + block, int16_t{0});
  BlockBuffer[n / 2] = -kEndMarkerPulse;
  BlockBuffer[n / 2 + 1] = kEndMarkerPulse;
}

bool OpenRecording() {
  const std::string& name = Settings.RecFile;
  if (Pc().dos.Exists(name)) Pc().dos.Delete(name);
  // last_write_position is not reset here: the previous run's value stays until FinishRecording
  // sets a new one.
  Recording.written_bytes = 0;
  Recording.bytes_per_block = BlockWords() * 2;
  Recording.shown_lost_count = 0;
  Recording.write_failed = false;
  int error = 0;
  int16_t handle = DosCreate(name, 0, &error);
  if (handle != kNoHandle) {
    DosClose(handle);
    handle = DosOpen(name, FileAccess::kWrite, kShareExclusive, &error);
  }
  // Stored even when opening failed, because RecordingRun ignores the result and relies on
  // kNoHandle to make RecordBlock and FinishRecording do nothing.
  Recording.handle = handle;
  if (handle == kNoHandle) {
    // A read-only drive is named as such; other failures by their DOS code.
    const std::string refusal = Pc().dos.WriteRefusal(name);
    AtRow30(refusal.empty() ? " Cannot create the recording file " + name + " (error" + IntText(error) +
                                  "): the run goes on without it "
                            : " " + name + " is not recorded: " + refusal + " ");
    return false;
  }
  // Room for the header: blanks until the end of the run writes it.
  const std::string blanks(kSampleHeaderBytes, ' ');
  DosWrite(handle, blanks.data(), kSampleHeaderBytes, &error);
  DosSeek(handle, kFirstSampleByte);
  // The result is still true after a failed header write: the file is open, and write_failed keeps
  // RecordBlock from adding to it.
  if (error != 0) WriteFailed();
  return true;
}

void RecordBlock(const int16_t* block, int count) {
  SettingsBlock& s = Settings;
  if (Recording.handle == kNoHandle || Recording.write_failed) return;
  TextScreen& screen = Pc().text;
  // A pause leaves the file position and the byte count alone, so recording resumes right behind
  // the last block written.
  if (s.RecActive == 0) {
    screen.PrintAt(kRecordRow, kRecordColumn, "REC Pause", screen.Colour());
    return;
  }
  // Whole kB are compared before the write, so the file runs a little past RECSIZE. With RECSIZE
  // 100 and blocks of 8,192 bytes, 12 blocks give 96 kB and pass; after 13 the count is 104 kB,
  // and the 14th call wraps or stops.
  if (Recording.written_bytes / 1024 > s.RECSIZE) {
    if (s.RECMODE == 0) {
      DosSeek(Recording.handle, kFirstSampleByte);
      Recording.written_bytes = 0;
    } else {
      StopWriting(" BUFFER FULL " + s.RecFile);
    }
  }
  // Tested after the size check, since a full one-shot file has just raised the flag and this
  // block must not be written.
  if (Run.stop_flag == 1) return;
  // The samples as little-endian 16-bit words, whatever the host's order.
  static unsigned char bytes[2 * kMaxBlockSize];
  const int n = std::clamp(count, 0, kMaxBlockSize);
  for (int i = 0; i < n; ++i) {
    bytes[2 * i] = static_cast<unsigned char>(block[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>((block[i] >> 8) & 0xFF);
  }
  int error = 0;
  DosWrite(Recording.handle, bytes, 2 * n, &error);
  if (error != 0) {
    WriteFailed();
    return;
  }
  Recording.written_bytes += 2 * n;
  // The first character of IntText is the sign's place, blank for a positive count, and is dropped
  // before aligning.
  screen.PrintAt(kRecordRow, kRecordColumn, RightAligned(IntText(Recording.written_bytes / 1024).substr(1), kCounterWidth),
                 screen.Colour());
  if (Run.lost_count > Recording.shown_lost_count) {
    screen.PrintAt(kMessageRow, kLostColumn, "LOST" + IntText(Run.lost_count), screen.Colour());
    Recording.shown_lost_count = Run.lost_count;
  }
}

void FinishRecording(const std::string& command_line) {
  const int16_t handle = Recording.handle;
  if (handle == kNoHandle) return;
  const int block = BlockWords();
  const int32_t marker_bytes = 2 * block;
  if (Recording.write_failed) {
    // The end marker overwrites the newest whole blocks, inside the room the
    // file already has, starting at a block boundary.
    const int32_t data = std::max<int32_t>(DosLength(handle) - kSampleHeaderBytes, 0);
    // The step is the bytes one recorded block takes; the lower limit of 1 avoids a division by
    // zero when DECIMATE exceeds BLOCK.
    const int32_t step = std::max(2 * (block / Decimation()), 1);
    // With BLOCK 4096, DECIMATE 1 and 20,000 data bytes, 11,808 remain before the marker's 8,192,
    // which rounds down to 8,192 bytes kept. With less data than a marker, nothing is kept.
    const int32_t keep = std::max<int32_t>(data - marker_bytes, 0) / step * step;
    DosSeek(handle, kFirstSampleByte + keep);
  }
  BuildEndMarker();
  static unsigned char bytes[2 * kMaxBlockSize];
  for (int i = 0; i < block; ++i) {
    bytes[2 * i] = static_cast<unsigned char>(BlockBuffer[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<unsigned char>((BlockBuffer[i] >> 8) & 0xFF);
  }
  int error = 0;
  DosWrite(handle, bytes, marker_bytes, &error);
  Recording.last_write_position = DosPosition(handle);
  if (Recording.write_failed) DosSetLength(handle, Recording.last_write_position);
  DosClose(handle);
  Recording.handle = kNoHandle;
  // The division is between integers and drops the fraction: SF 22050 with DECIMATE 4 gives 5512.
  const float rate = static_cast<float>(static_cast<int32_t>(RoundHalfEven(Settings.SF)) / Decimation());
  WriteSampleHeader(Settings.BUFFERPATH, Settings.BufferFile, Pc().dos.Date(), Pc().dos.Time(), rate,
                    NumberText(kInputGainDb) + " dB", "DSPW Gain" + command_line);
}

}  // namespace velka
