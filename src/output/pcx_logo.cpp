#include "output/pcx_logo.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "display/video.h"
#include "output/message_line.h"
#include "display/vga_registers.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

constexpr int kHeaderBytes = 128;
constexpr int kRowBytes = 80;
constexpr int kRows = 480;

// The file read through a buffer of one header's size; a read error ends the
// picture quietly, as the end of the file does.
class BufferedFile {
 public:
  explicit BufferedFile(std::FILE* file) : file_(file) {}
  bool Next(uint8_t* byte) {
    if (at_ == held_) {
      held_ = static_cast<int>(std::fread(buffer_, 1, sizeof buffer_, file_));
      at_ = 0;
      if (held_ <= 0) return false;
    }
    *byte = buffer_[at_++];
    return true;
  }

 private:
  std::FILE* file_;
  uint8_t buffer_[kHeaderBytes];
  int held_ = 0;
  int at_ = 0;
};

// Sets the masked bits of one screen byte to `bits` in the planes of
// `planes`; the other bits come back from the latches.
void WriteBits(int row, int column, uint8_t bits, uint8_t mask, uint8_t planes) {
  if (row < 0 || row >= kRows || column < 0 || column >= kRowBytes || mask == 0) return;
  const uint32_t address = kDisplayMemory + static_cast<uint32_t>(row * kRowBytes + column);
  WriteVgaRegister(kGraphicsController, 8, mask);
  WriteVgaRegister(kSequencer, 2, planes);
  Pc().memory.Read8(address);
  Pc().memory.Write8(address, bits);
}

}  // namespace

int DrawPcxLogo(std::string_view dos_name, int x, int y) {
  std::error_code error;
  const std::string host = Pc().dos.HostPath(dos_name);
  if (host.empty() || std::filesystem::is_directory(host, error)) return kPcxCannotOpen;
  std::FILE* file = Pc().dos.Open(dos_name, OpenMode::kRead);
  if (file == nullptr) return kPcxCannotOpen;
  uint8_t header[kHeaderBytes];
  if (std::fread(header, 1, sizeof header, file) != sizeof header || header[0] != 10) {
    std::fclose(file);
    return kPcxNotPcx;
  }
  const int file_planes = header[65];
  const int line_bytes = header[66] | header[67] << 8;
  if (line_bytes == 0) {  // no scanline could ever end
    std::fclose(file);
    return kPcxNotPcx;
  }
  // Write mode 0, no set/reset, no rotation: the data goes in as it is.
  RestoreVideoRegisters();
  WriteVgaRegister(kGraphicsController, 1, 0x00);
  const int shift = ((x % 8) + 8) % 8;
  const int first_column = (x - shift) / 8;
  const bool own_planes = file_planes == 4;
  int row = y;
  int plane = 0;
  int position = 0;  // byte of the current scanline
  BufferedFile in(file);
  uint8_t code = 0;
  while (row < kRows && in.Next(&code)) {
    int count = 1;
    uint8_t data = code;
    if ((code & 0xC0) == 0xC0) {
      count = code & 0x3F;
      if (!in.Next(&data)) break;
    }
    for (; count > 0 && row < kRows; --count) {
      const uint8_t planes = own_planes ? static_cast<uint8_t>(1 << plane) : 0x0F;
      const int column = first_column + position;
      WriteBits(row, column, static_cast<uint8_t>(data >> shift), static_cast<uint8_t>(0xFF >> shift), planes);
      if (shift != 0)
        WriteBits(row, column + 1, static_cast<uint8_t>(data << (8 - shift)),
                  static_cast<uint8_t>(0xFF << (8 - shift)), planes);
      if (++position == line_bytes) {
        position = 0;
        if (!own_planes || ++plane == 4) {
          plane = 0;
          ++row;
        }
      }
    }
  }
  std::fclose(file);
  RestoreVideoRegisters();
  WriteVgaRegister(kSequencer, 2, 0x0F);
  return kPcxDrawn;
}

void DrawLogoOrSay(std::string_view dos_name, int x, int y) {
  const int status = DrawPcxLogo(dos_name, x, y);
  if (status == kPcxCannotOpen) ShowMessageLine("Logo " + std::string(dos_name) + " cannot be opened");
  if (status == kPcxNotPcx) ShowMessageLine("Logo " + std::string(dos_name) + " is not a PCX picture");
}

void DrawSettingsLogo() {
  if (!Settings.LogoFile.empty()) DrawLogoOrSay(Settings.LogoFile, Settings.LogoX, Settings.LogoY);
}

}  // namespace velka
