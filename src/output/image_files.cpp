/*
 * Moves the 640 x 480 screen between display memory and files, either as a BMP with two pixels per
 * byte or as one raw file per colour plane. SaveScreenBmp and ViewBmp are the dialogues: both get
 * a name from AskPictureName and hand it to WriteScreenBmp or ShowBmpFile, which convert between
 * planes and pixel pairs. ViewBmp first stores the screen as TMP planes, so that an empty answer
 * can bring it back through LoadPlanes. All of them share the static buffers, screen_image above
 * all, so one operation must end before the next begins.
 */
#include "output/image_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "output/message_line.h"
#include "output/screen_planes.h"
#include "platform/dos_short_name.h"
#include "platform/file_listing.h"
#include "platform/line_input.h"
#include "platform/dos_file.h"
#include "platform/platform.h"
#include "platform/user_file.h"
#include "platform/whole_file.h"
#include "settings/settings.h"

namespace velka {

namespace {

constexpr int kPromptRow = 29;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::string last_saved;  // base name shown after " Last Saved "

// The screen and a picture file, kept for the life of the program so that
// nothing this size is allocated per picture.
ScreenPlanes screen_image;
// A longer file is read only up to this size; a complete picture fits as long as its pixel rows
// start no later than byte 4,214.
uint8_t file_bytes[kBmpFileBytes + 4096];  // room for a longer header than ours

// Low byte first, whatever the host's byte order. Higher bits are dropped, which Put32 relies on:
// 153,718 (0x25876) is stored as 76 58 02 00.
void Put16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}
void Put32(uint8_t* at, uint32_t value) {
  Put16(at, value);
  Put16(at + 2, value >> 16);
}
uint32_t Get16(const uint8_t* at) { return at[0] | static_cast<uint32_t>(at[1]) << 8; }
uint32_t Get32(const uint8_t* at) { return Get16(at) | Get16(at + 2) << 16; }

bool IsFolder(std::string_view dos_name) {
  const std::string host = Pc().dos.HostPath(dos_name);
  std::error_code error;
  return !host.empty() && std::filesystem::is_directory(host, error);
}

// Reads up to `capacity` bytes of a file. -1 missing, -2 a folder or a read
// error; otherwise the byte count.
long ReadSmallFile(std::string_view dos_name, uint8_t* bytes, long capacity) {
  // A folder is sorted out before the open, so it counts as unreadable (-2) and not as missing.
  if (IsFolder(dos_name)) return -2;
  std::FILE* file = Pc().dos.Open(dos_name, OpenMode::kRead);
  if (file == nullptr) {
    // Only a regular file is opened; a FIFO, a device or a broken link is
    // there but cannot be read.
    std::string why;
    return CheckDosFile(dos_name, &why) == kUserFileMissing ? -1 : -2;
  }
  const size_t got = std::fread(bytes, 1, static_cast<size_t>(capacity), file);
  // A short count alone may just be the end of the file; only ferror tells a failed read, and it
  // must be asked before fclose.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? -2 : static_cast<long>(got);
}

// The prompt line: " Last Saved " and the last base name, then " FileName ";
// the pixels under the row come back afterwards.
std::string AskPictureName() {
  static SavedTextRow saved;
  TextScreen& text = Pc().text;
  saved.Save(kPromptRow);
  text.ClearRow(kPromptRow);
  text.Locate(kPromptRow, 1);
  text.Print(" Last Saved " + last_saved);
  const std::string answer = InputText(" FileName ", Question::kNone);
  // The row comes back before the name is used, so a picture saved next does not contain the
  // prompt.
  saved.Restore();
  return PictureBaseName(answer);
}

std::string PlaneFileName(std::string_view base, int plane) {
  return std::string(base) + ".vg" + static_cast<char>('1' + plane);
}

}  // namespace

// Red sits in the low byte of the packed colour and blue in the third, while the file wants blue
// first: packed 0x00003F, full red, becomes 0, 0, 252, 0.
void BmpColourEntry(int32_t packed, uint8_t entry[4]) {
  // The adapter keeps six bits of each component; the file shows what the
  // screen shows.
  const int red = packed & 0x3F, green = (packed >> 8) & 0x3F, blue = (packed >> 16) & 0x3F;
  const bool white = red == 63 && green == 63 && blue == 63;
  entry[0] = static_cast<uint8_t>(white ? 255 : blue * 4);
  entry[1] = static_cast<uint8_t>(white ? 255 : green * 4);
  entry[2] = static_cast<uint8_t>(white ? 255 : red * 4);
  entry[3] = 0;
}

void BmpHeader(uint8_t header[kBmpHeaderBytes]) {
  // Clearing first leaves the reserved fields, which are not set below, at zero.
  std::memset(header, 0, kBmpHeaderBytes);
  // File header.
  header[0] = 'B';
  header[1] = 'M';
  Put32(header + 2, kBmpFileBytes);
  Put32(header + 10, kBmpHeaderBytes);  // where the pixel rows start
  // Information header.
  Put32(header + 14, 40);
  Put32(header + 18, kWidth);
  Put32(header + 22, kHeight);  // positive: the bottom row comes first
  Put16(header + 26, 1);        // planes
  Put16(header + 28, 4);        // bits per pixel
  Put32(header + 30, 0);        // no compression
  Put32(header + 34, kHeight * kBmpRowBytes);
  Put32(header + 38, 2835);  // 72 dots per inch, in dots per metre
  Put32(header + 42, 2835);
  Put32(header + 46, 16);  // colours in the table
  Put32(header + 50, 16);  // all of them matter
  // Sixteen entries of 4 bytes from offset 54 end at 118, which is kBmpHeaderBytes and the pixel
  // offset stored above.
  for (int i = 0; i < 16; ++i) BmpColourEntry(Settings.Palette[i], header + 54 + 4 * i);
}

std::string PictureBaseName(std::string_view answer) {
  std::string name(answer);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  size_t file_start = name.find_last_of("\\/");
  // The file part starts after the last separator, or after a drive such as "C:" when there is
  // none. The dot is searched from there, so one in a folder name does not cut the path:
  // "a.b\night.old.bmp" keeps "A.B\NIGHT" for the 8.3 step.
  file_start = file_start == std::string::npos ? (name.size() >= 2 && name[1] == ':' ? 2 : 0) : file_start + 1;
  const size_t dot = name.find('.', file_start);
  if (dot != std::string::npos) name.resize(dot);
  name = DosShortName(name);
  // A bare folder or drive is no picture name.
  if (name.size() == file_start) return {};
  return name;
}

int WriteScreenBmp(std::string_view dos_name, std::string* error) {
  WholeFileWriter file;
  if (!DosOpenWholeFile(&file, dos_name, error)) return -1;
  uint8_t header[kBmpHeaderBytes];
  BmpHeader(header);
  ReadScreenPlanes(&screen_image);
  file.Write(header, sizeof header);
  uint8_t row[kBmpRowBytes];
  // Rows go out bottom first, as the positive height in the header promises. The left pixel of
  // each pair takes the high four bits: colours 5 and 10 give 0x5A.
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int k = 0; k < kBmpRowBytes; ++k)
      row[k] = static_cast<uint8_t>(screen_image.Pixel(2 * k, y) << 4 | screen_image.Pixel(2 * k + 1, y));
    file.Write(row, sizeof row);
  }
  // Success is judged here, by Commit; until then the old file of that name is still in place.
  if (!file.Commit()) {
    *error = file.Error();
    return -1;
  }
  return 0;
}

int ShowBmpFile(std::string_view dos_name, std::string* error) {
  const std::string name(dos_name);
  const long length = ReadSmallFile(dos_name, file_bytes, sizeof file_bytes);
  if (length == -1) {
    *error = name + " not found";
    return -1;
  }
  if (length == -2) {
    *error = name + " cannot be read";
    return -2;
  }
  if (length < 54 || file_bytes[0] != 'B' || file_bytes[1] != 'M') {
    *error = name + " is not a BMP picture";
    return -2;
  }
  const uint32_t data = Get32(file_bytes + 10);
  // The height is compared as an unsigned 480, so a picture stored top row first, with a negative
  // height, is refused as well.
  if (Get32(file_bytes + 18) != kWidth || Get32(file_bytes + 22) != kHeight || Get16(file_bytes + 28) != 4 ||
      Get32(file_bytes + 30) != 0) {
    *error = name + " is not a 640 x 480 16-colour BMP picture";
    return -2;
  }
  // The pixel rows take 153,600 bytes, so with data at 118 the file must hold at least 153,718.
  if (data < 54 || length < static_cast<long>(data) + kHeight * kBmpRowBytes) {
    *error = name + " is cut short";
    return -2;
  }
  for (int y = kHeight - 1; y >= 0; --y) {
    const uint8_t* row = file_bytes + data + (kHeight - 1 - y) * kBmpRowBytes;
    for (int p = 0; p < 4; ++p) {
      uint8_t* out = screen_image.plane[p] + y * kPlaneRowBytes;
      for (int b = 0; b < kPlaneRowBytes; ++b) {
        uint8_t bits = 0;
        // Four pixel pairs make the eight bits of one plane byte, leftmost pixel in the top bit.
        // For pair 0x5A, plane 0 receives bits 1 and 0, and plane 1 receives 0 and 1.
        for (int i = 0; i < 4; ++i) {
          const uint8_t pair = row[4 * b + i];
          bits = static_cast<uint8_t>(bits << 1 | ((pair >> (4 + p)) & 1));
          bits = static_cast<uint8_t>(bits << 1 | ((pair >> p) & 1));
        }
        out[b] = bits;
      }
    }
  }
  // Display memory is first touched here, after every check and the whole conversion, so a refused
  // file leaves the screen as it was.
  for (int p = 0; p < 4; ++p) WritePlaneBytes(1 << p, 0, screen_image.plane[p], kPlaneBytes);
  return 0;
}

std::string SaveScreenBmp() {
  const std::string base = AskPictureName();
  if (base.empty()) return {};
  last_saved = base;
  TextScreen& text = Pc().text;
  // The name is drawn before the planes are read, so it becomes part of the saved picture's bottom
  // text row.
  text.PrintAt(kTextRows, 2, base, text.Colour());
  std::string error;
  const int status = WriteScreenBmp(base + ".BMP", &error);
  text.ClearRow(kTextRows);
  if (status != 0) {
    ShowMessageLine(error);
    return {};
  }
  // The confirmation stays on the last row until something is drawn there.
  text.PrintAt(kTextRows, 2, "Saved " + base + ".BMP", text.Colour());
  return base;
}

std::string ViewBmp() {
  // This must come before the first prompt, because a "*" answer clears the screen and only the
  // TMP files can then restore it. If they cannot be written, the viewer does not start.
  if (SavePlanes("TMP", 0, kHeight - 1, 15) != 0) return {};
  for (;;) {
    const std::string base = AskPictureName();
    if (base == "*") {
      Pc().text.Clear();
      ListFilesInColumns("*.BMP");
      continue;
    }
    if (base.empty()) {
      LoadPlanes("TMP", 15);
      return {};
    }
    std::string error;
    if (ShowBmpFile(base + ".BMP", &error) != 0) {
      ShowMessageLine(error);
      return {};
    }
    return base;
  }
}

const std::string& LastSavedBmpName() { return last_saved; }
void ForgetLastSavedBmpName() { last_saved.clear(); }

// Rows outside the screen are cut off, and a range left empty counts as success with no file
// written. Rows 400..479 give offset 32,000 and count 6,400; the full screen's 38,400 still fits
// the header's 16-bit fields.
int SavePlanes(std::string_view base, int first_row, int last_row, int plane_mask) {
  if (base.empty()) return 0;
  if (first_row < 0) first_row = 0;
  if (last_row > kHeight - 1) last_row = kHeight - 1;
  if (last_row < first_row) return 0;
  const int offset = first_row * kPlaneRowBytes;
  const int count = (last_row - first_row + 1) * kPlaneRowBytes;
  uint8_t header[kPlaneFileHeaderBytes] = {0xFD};
  Put16(header + 1, 0xA000);
  Put16(header + 3, static_cast<uint32_t>(offset));
  Put16(header + 5, static_cast<uint32_t>(count));
  for (int p = 0; p < 4; ++p) {
    if ((plane_mask & (1 << p)) == 0) continue;
    const std::string name = PlaneFileName(base, p);
    // Only the chosen rows are read, to the start of the buffer; their place on the screen
    // survives only as the offset in the header.
    ReadPlaneBytes(p, offset, screen_image.plane[p], count);
    WholeFileWriter file;
    std::string error;
    if (!DosOpenWholeFile(&file, name, &error)) {
      ShowMessageLine(error);
      return -1;
    }
    if (!file.Write(header, sizeof header) || !file.Write(screen_image.plane[p], static_cast<size_t>(count)) ||
        !file.Commit()) {
      ShowMessageLine(file.Error());
      return -1;
    }
  }
  return 0;
}

int LoadPlanes(std::string_view base, int plane_mask) {
  // The first plane's file stands for the whole set, even when plane_mask leaves plane 0 out.
  if (base.empty() || !Pc().dos.Exists(std::string(base) + ".VG1")) return 1;
  // Every selected file is read and checked before any plane is touched.
  static uint8_t planes[4][kPlaneFileHeaderBytes + kPlaneBytes + 1];
  // The spare last byte of each buffer exposes a file longer than a full plane: its length then
  // differs from header plus count and it is refused.
  for (int p = 0; p < 4; ++p) {
    if ((plane_mask & (1 << p)) == 0) continue;
    const std::string name = PlaneFileName(base, p);
    const long length = ReadSmallFile(name, planes[p], sizeof planes[p]);
    const uint32_t offset = length >= kPlaneFileHeaderBytes ? Get16(planes[p] + 3) : 0;
    const uint32_t count = length >= kPlaneFileHeaderBytes ? Get16(planes[p] + 5) : 0;
    const char* fault = nullptr;
    if (length == -1) fault = " not found";
    else if (length == -2) fault = " cannot be read";
    else if (length < kPlaneFileHeaderBytes || planes[p][0] != 0xFD || offset % kPlaneRowBytes != 0 ||
             count % kPlaneRowBytes != 0 || offset + count > kPlaneBytes)
      fault = " is not a plane file";
    else if (length != static_cast<long>(kPlaneFileHeaderBytes + count))
      fault = " is not a whole plane file";
    if (fault != nullptr) {
      ShowMessageLine(name + fault);
      return -1;
    }
  }
  for (int p = 0; p < 4; ++p) {
    if ((plane_mask & (1 << p)) == 0) continue;
    // Offset and count come from the file, and the checks above keep them to whole rows inside the
    // plane.
    WritePlaneBytes(1 << p, static_cast<int>(Get16(planes[p] + 3)), planes[p] + kPlaneFileHeaderBytes,
                    static_cast<int>(Get16(planes[p] + 5)));
  }
  return 0;
}

}  // namespace velka
