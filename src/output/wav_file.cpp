/*
 * Builds, writes, prints and locates the headers of WAV files through the DOS file layer. For
 * writing, the open file's length goes into WavHeaderBytes, and the resulting string is laid over
 * the start of the file. Reading has two separate paths: ShowWavHeader takes fields at fixed
 * offsets, while ReadWavLayout follows the chunk sizes to wherever the format and samples are.
 * IsPlainWav then judges such a layout. Numbers are put together and taken apart byte by byte, so
 * the host's byte order does not matter.
 */
#include "output/wav_file.h"

#include <cstring>

#include "platform/dos_file.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {

namespace {

// Appends the low 16 bits, low byte first; higher bits are dropped, so 0x12345 gives the bytes 45
// 23.
void Put16(std::string& out, int32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, int32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, (value >> 16) & 0xFFFF);
}

int16_t Get16(const unsigned char* at) { return static_cast<int16_t>(at[0] | (at[1] << 8)); }

// Each byte becomes unsigned before its shift, since a byte of 0x80 or more shifted by 24 would
// not fit a signed int. The bytes 80 BB 00 00 give 48000.
int32_t Get32(const unsigned char* at) {
  return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
                              (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24));
}

void ShowLine(const char* label, const std::string& value) {
  TextScreen& text = Pc().text;
  text.Print(std::string(label) + value);
  text.NewLine();
}

// Held as a signed 16-bit value (-2) so that it compares equal to what Get16 returns for the bytes
// FE FF.
constexpr int16_t kExtensible = static_cast<int16_t>(0xFFFE);

}  // namespace

std::string WavHeaderBytes(int16_t channels, int32_t rate, int16_t block_align, int16_t bits_per_sample,
                           int32_t file_length) {
  std::string h = "RIFF";
  // The RIFF size leaves out its own id and size field: a file of 1044 bytes gets 1036 here and
  // 1000 as its data size below.
  Put32(h, file_length - 8);
  h += "WAVEfmt ";
  Put32(h, 16);
  Put16(h, kWavPcm);
  Put16(h, channels);
  Put32(h, rate);
  Put32(h, rate * 2);
  Put16(h, block_align);
  Put16(h, bits_per_sample);
  h += "data";
  Put32(h, file_length - kWavHeaderBytes);
  return h;
}

int WriteWavHeader(std::string_view name, int16_t channels, int32_t rate, int16_t block_align,
                   int16_t bits_per_sample) {
  int error = 0;
  const int16_t handle = DosOpen(name, FileAccess::kReadWrite, kShareExclusive, &error);
  if (handle == kNoHandle) return error;
  const std::string header = WavHeaderBytes(channels, rate, block_align, bits_per_sample, DosLength(handle));
  // Positions in DosSeek count from 1, so this is the first byte; ReadWavLayout adds 1 to its
  // zero-based offset for the same reason.
  DosSeek(handle, 1);
  DosWrite(handle, header.data(), static_cast<int32_t>(header.size()), &error);
  DosClose(handle);
  return error;
}

int ShowWavHeader(std::string_view name, WavHeaderFields* fields) {
  int error = 0;
  const int16_t handle = DosOpen(name, FileAccess::kRead, kShareDenyNone, &error);
  if (handle == kNoHandle) return error;
  unsigned char b[kWavHeaderBytes] = {};
  DosRead(handle, b, kWavHeaderBytes, &error);
  DosClose(handle);
  WavHeaderFields f;
  f.signature.assign(reinterpret_cast<const char*>(b), 4);
  f.file_size = Get32(b + 4);
  f.signature2.assign(reinterpret_cast<const char*>(b + 8), 8);
  f.format_length = Get32(b + 16);
  f.mode = Get16(b + 20);
  f.channels = Get16(b + 22);
  f.sample_rate = Get32(b + 24);
  f.bytes_per_second = Get32(b + 28);
  f.block_align = Get16(b + 32);
  f.bits_per_sample = Get16(b + 34);
  f.data_start.assign(reinterpret_cast<const char*>(b + 36), 4);
  f.data_size = Get32(b + 40);
  ShowLine("File           ", std::string(name));
  ShowLine("Signature      ", f.signature);
  ShowLine("Filesize       ", PrintInt(f.file_size));
  ShowLine("Signature 2    ", f.signature2);
  ShowLine("               ", PrintInt(f.format_length));
  ShowLine("Mode           ", PrintInt(f.mode));
  ShowLine("Channels       ", PrintInt(f.channels));
  ShowLine("Sample rate    ", PrintInt(f.sample_rate));
  ShowLine("Bytes x sec    ", PrintInt(f.bytes_per_second));
  ShowLine("Bytes x sample ", PrintInt(f.block_align));
  ShowLine("Bits x sample  ", PrintInt(f.bits_per_sample));
  ShowLine("Data start     ", f.data_start);
  ShowLine("Data size      ", PrintInt(f.data_size));
  if (fields != nullptr) *fields = f;
  return 0;
}

int ReadWavLayout(std::string_view name, WavLayout* layout) {
  int error = 0;
  const int16_t handle = DosOpen(name, FileAccess::kRead, kShareDenyNone, &error);
  if (handle == kNoHandle) return error;
  const int32_t length = DosLength(handle);
  unsigned char riff[12] = {};
  DosRead(handle, riff, 12, &error);
  bool have_format = false, have_data = false;
  WavLayout found;
  if (error == 0 && std::memcmp(riff, "RIFF", 4) == 0 && std::memcmp(riff + 8, "WAVE", 4) == 0) {
    // Chunks: a 4-character id, a 32-bit size, the body, a pad byte after an
    // odd size.
    int64_t at = 12;
    // Ends at the first "data" chunk, so the format has to come before it, or when less than a
    // whole 8-byte chunk head is left.
    while (!have_data && at + 8 <= length) {
      unsigned char head[8];
      DosSeek(handle, static_cast<int32_t>(at + 1));
      if (DosRead(handle, head, 8, &error) != 8) break;
      // The unsigned step undoes the sign Get32 gives: a size field of FF FF FF FF is 4294967295,
      // not -1, and the walk can only move forward.
      const int64_t size = static_cast<uint32_t>(Get32(head + 4));
      const int64_t body = at + 8;
      if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
        unsigned char fmt[40] = {};
        DosRead(handle, fmt, static_cast<int32_t>(size < 40 ? size : 40), &error);
        found.format = Get16(fmt);
        found.channels = Get16(fmt + 2);
        found.sample_rate = Get32(fmt + 4);
        found.block_align = Get16(fmt + 12);
        found.bits_per_sample = Get16(fmt + 14);
        // An extensible header keeps the real format tag in bytes 24 and 25 of the body, hence at
        // least 26 bytes.
        if (found.format == kExtensible && size >= 26) found.format = Get16(fmt + 24);
        have_format = true;
      } else if (std::memcmp(head, "data", 4) == 0) {
        found.data_offset = static_cast<int32_t>(body);
        const int64_t held = length - body;
        // A size field larger than the file is cut: 4294967295 with the body at 44 of a 1044-byte
        // file gives 1000.
        found.data_bytes = static_cast<int32_t>(size < held ? size : (held > 0 ? held : 0));
        have_data = true;
      }
      // Odd bodies are padded to an even length: a 5-byte body at 20 puts the next chunk at 26.
      at = body + size + (size & 1);
    }
  }
  DosClose(handle);
  // Nothing is stored in the caller's layout on this path.
  if (!have_format || !have_data) return -1;
  *layout = found;
  return 0;
}

bool IsPlainWav(const WavLayout& layout) {
  return layout.format == kWavPcm && layout.channels == 1 && layout.bits_per_sample == 16 &&
         layout.block_align == 2;
}

}  // namespace velka
