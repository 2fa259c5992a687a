#include "output/save_recording.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cmath>

#include "output/sample_header.h"
#include "output/wav_file.h"
#include "platform/dos_file.h"
#include "platform/dos_short_name.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "platform/whole_file.h"
#include "settings/settings.h"

namespace velka {

namespace {

constexpr int32_t kFirstDataByte = kSampleHeaderBytes + 1;
constexpr int32_t kLargestChunk = 16384;

unsigned char chunk[kLargestChunk];

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Copies up to `bytes` from the source into the copy, whole samples only:
// the bytes copied, or -1 when the copy could not take them.
int32_t CopyChunk(int16_t source, int32_t bytes, WholeFileWriter& copy) {
  int error = 0;
  const int32_t got = DosRead(source, chunk, bytes, &error) & ~1;
  if (got > 0 && !copy.Write(chunk, static_cast<size_t>(got))) return -1;
  return got;
}

// The rate in a sample file's header (0 when there is none), read without
// moving the file's position.
double HeaderRate(int16_t source) {
  const int32_t at = DosPosition(source);
  char field[kHeaderRateWidth] = {};
  int error = 0;
  DosSeek(source, kHeaderRateAt + 1);
  const int32_t got = DosRead(source, field, kHeaderRateWidth, &error);
  DosSeek(source, at);
  const double rate = got == kHeaderRateWidth ? TextValue(std::string_view(field, kHeaderRateWidth)) : 0;
  return rate >= 1 && rate <= 1e6 ? rate : 0;
}

}  // namespace

bool NamesWavFile(std::string_view name) { return name.size() >= 3 && Upper(name.substr(name.size() - 3)) == "WAV"; }

int SaveRecording(std::string_view source, float rate, int32_t write_position, int32_t block_bytes,
                  std::string_view destination, std::string* message) {
  const std::string shown(destination);
  const bool wav = NamesWavFile(destination);
  const int32_t header_bytes = wav ? kWavHeaderBytes : kSampleHeaderBytes;
  block_bytes = std::clamp(block_bytes, int32_t{1}, kLargestChunk);
  int error = 0;
  const int16_t in = DosOpen(source, FileAccess::kRead, kShareDenyNone, &error);
  if (in == kNoHandle) {
    *message = "Cannot read the recording " + std::string(source);
    return -1;
  }
  WholeFileWriter copy;
  std::string why;
  if (!DosOpenWholeFile(&copy, destination, &why)) {
    DosClose(in);
    *message = "C" + why.substr(1);
    return -1;
  }
  // The header bytes of the recording first: a sample file keeps its date,
  // rate and texts; a WAV file gets its own header over them at the end.
  CopyChunk(in, header_bytes, copy);
  int64_t written = std::min<int64_t>(DosLength(in), header_bytes);
  // The rate the recording was made at, from its own header: SF or DECIMATE
  // may have changed since the run.
  const double recorded_rate = HeaderRate(in);
  // Oldest data: from the write position to the end of the file. With
  // DECIMATE above 1 a block is shorter than a chunk, and the last piece
  // holds the blocks just before the wrap: it is kept too.
  DosSeek(in, write_position);
  while (true) {
    const int32_t got = CopyChunk(in, block_bytes, copy);
    if (got > 0) written += got;
    if (got < block_bytes) break;
  }
  // Newest data: from the first data byte up to the end-marker block, which
  // starts a chunk before the write position. A chunk that would run into it
  // is cut there; when the end marker is all there is, it is copied.
  const int32_t marker_at = write_position - block_bytes;
  if (write_position > kFirstDataByte) {
    DosSeek(in, kFirstDataByte);
    do {
      const int32_t before_marker = marker_at - DosPosition(in);
      const int32_t want = before_marker > 0 && before_marker < block_bytes ? before_marker : block_bytes;
      const int32_t got = CopyChunk(in, want, copy);
      if (got <= 0) break;
      written += got;
      if (got < want) break;
    } while (DosPosition(in) < marker_at);
  }
  DosClose(in);
  if (wav) {
    const int32_t wav_rate = recorded_rate > 0 ? static_cast<int32_t>(RoundHalfEven(recorded_rate))
                                               : static_cast<int32_t>(RoundHalfEven(rate)) /
                                                     std::max<int16_t>(Settings.DECIMATE, 1);
    const std::string header = WavHeaderBytes(1, wav_rate, 2, 16, static_cast<int32_t>(written));
    std::FILE* stream = copy.Stream();
    if (written < kWavHeaderBytes) {
      copy.Abandon();
      *message = "Cannot write " + shown + ": the recording is shorter than a WAV header";
      return -1;
    }
    // Going back to the header flushes what is buffered: on a full disk
    // this is where the write fails.
    if (std::fseek(stream, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), stream) != header.size() ||
        std::fseek(stream, 0, SEEK_END) != 0) {
      const int failure = errno;
      copy.Abandon();
      *message = "Cannot write " + shown + ": " +
                 (failure == ENOSPC || failure == EDQUOT ? std::string("disk full") : std::strerror(failure));
      return -1;
    }
  }
  if (!copy.Commit()) {
    *message = "Cannot write " + shown + ": " + copy.Reason();
    return -1;
  }
  return 0;
}

std::string SaveName(std::string_view typed, SaveKind kind) {
  std::string name = Upper(typed);
  if (name.empty()) return {};
  // A host path ("/..." or "~/...") names its own folder; a DOS name
  // without a drive goes to the recording folder.
  const bool host = IsHostPathName(name);
  if (kind != SaveKind::kRename && !host && name.find(':') == std::string::npos) name = Settings.RECPATH + name;
  const size_t base = host ? name.rfind('/') + 1 : 0;
  if (name.find('.', base) == std::string::npos) name += kind == SaveKind::kWav ? ".WAV" : "." + Settings.RateCode;
  return DosShortName(name);
}

}  // namespace velka
