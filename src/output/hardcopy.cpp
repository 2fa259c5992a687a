/*
 * Turns a copy of the screen's colour planes, or its text, into a byte stream for the printer
 * port. PrintHardcopy picks the path and, for the two raster printers, asks for the darkness;
 * their routines then fill the shared screen_image, map each pixel through the pattern or gray
 * tables and send the rows through a PrinterStream. A stream goes silent after its first failure,
 * so the routines send on without checking and take the result from Finish.
 */
#include "output/hardcopy.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "display/colour_map.h"
#include "output/message_line.h"
#include "output/screen_planes.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

constexpr uint8_t kEsc = 27;
constexpr int kRasterBytes = 240;  // two screen rows' cells per byte, 480 rows
constexpr const char* kDarknessPrompt =
    " Darkness (0:16 grays   12 grays  1:light  2:normal  3:dark  ESC:quit) ";

// Dot patterns per raster row (1..5) and level (0..16).
constexpr uint8_t kPatterns16[5][17] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 6, 6, 7, 7, 0xF, 0xF},
    {0, 0, 0, 2, 2, 2, 6, 6, 7, 7, 7, 7, 7, 7, 0xF, 0xF, 0xF},
    {0, 2, 2, 2, 6, 7, 7, 7, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF},
    {0, 0, 2, 2, 2, 2, 2, 6, 7, 7, 7, 7, 7, 7, 0xF, 0xF, 0xF},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 6, 7, 7, 0xF, 0xF},
};
// Level 1 is blank here and a cell is solid from level 14; in the table above the first dot comes
// at level 1 and solid black at level 15.
constexpr uint8_t kPatterns12[5][17] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 3, 7, 7, 0xF, 0xF, 0xF},
    {0, 0, 0, 2, 2, 2, 6, 6, 6, 7, 7, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF},
    {0, 0, 2, 2, 6, 6, 6, 7, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF},
    {0, 0, 0, 0, 0, 2, 6, 6, 6, 6, 7, 0xF, 0xF, 0xF, 0xF, 0xF, 0xF},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7, 0xF, 0xF, 0xF, 0xF},
};

ScreenPlanes screen_image;

// The port opened for one stream; a failed write is said once and ends it.
class PrinterStream {
 public:
  PrinterStream() {
    ok_ = Pc().printer.Open();
    if (!ok_) ShowMessageLine(Pc().printer.Error());
  }
  ~PrinterStream() { Finish(); }
  void Send(const void* bytes, size_t count) {
    if (ok_ && !Pc().printer.Write(bytes, count)) {
      ok_ = false;
      ShowMessageLine(Pc().printer.Error());
    }
  }
  void Send(std::string_view text) { Send(text.data(), text.size()); }
  void Escape(std::string_view sequence) {
    Send(&kEsc, 1);
    Send(sequence);
  }
  // Closes the port; true when every byte went out.
  bool Finish() {
    // The destructor calls this too, so open_ lets only the first call close the port and report;
    // later calls just repeat the result.
    if (!open_) return ok_;
    open_ = false;
    if (!Pc().printer.IsOpen()) return ok_;
    // Close can fail on its own, and that shows only as a change in the port's error text, so the
    // text is kept for comparison.
    const std::string before = Pc().printer.Error();
    Pc().printer.Close();
    if (ok_ && Pc().printer.Error() != before) {
      ok_ = false;
      ShowMessageLine(Pc().printer.Error());
    }
    if (ok_) SayWhereItWent();
    return ok_;
  }

 private:
  static void SayWhereItWent() {
    const PrinterPort& port = Pc().printer;
    if (port.TargetIsDefault()) {
      std::error_code error;
      const std::string path = std::filesystem::absolute(port.Target(), error).string();
      ShowMessageLine("Printed to " + path + " (lp -o raw sends it on)");
    } else {
      ShowMessageLine("Printed to " + port.Target());
    }
  }
  bool ok_ = false;
  bool open_ = true;
};

// The darkness prompt; the key, or kNoKey.
int AskDarkness() {
  SavedTextRow saved;
  saved.Save(kTextRows);
  TextScreen& text = Pc().text;
  text.ClearRow(kTextRows);
  text.PrintAt(kTextRows, 1, kDarknessPrompt, text.Colour());
  const int key = WaitForKey();
  if (Pc().speaker != nullptr) Pc().speaker->Tone(2000, 1 / 18.2);
  // The row is put back before returning because the caller copies the screen next, and the prompt
  // would otherwise be printed.
  saved.Restore();
  return key;
}

}  // namespace

int LaserJetPattern(int levels, int row, int level) {
  level = std::clamp(level, 0, 16);
  row = std::clamp(row, 1, 5);
  return levels == 12 ? kPatterns12[row - 1][level] : kPatterns16[row - 1][level];
}

// Index 0 is tested before the darkness is added, so a dark setting cannot tint the background.
// Index 15 at darkness 3 gives 18, held to 16.
int LaserJetLevel(int colour, int darkness) { return colour == 0 ? 0 : std::clamp(colour + darkness, 0, 16); }

void VideoPrinterGrays(int levels, int darkness, int gray[16]) {
  std::fill(gray, gray + 16, 0);
  std::fill(gray + 7, gray + 16, 15);
  if (levels == 12) {
    const int d = std::clamp(darkness, -2, 2);
    constexpr int kRamp[11] = {3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // With d within -2..2 the ramp starts at index 1 to 5 and ends at 11 to 15, so it stays inside
    // the array; the indices past it keep the 15 filled in above.
    for (int i = 0; i < 11; ++i) gray[3 - d + i] = kRamp[i];
  } else {
    const int d = std::clamp(darkness, -1, 1);
    for (int i = 1; i <= 14; ++i) gray[i - d] = i;
  }
  // The shifted 16-level ramp can land on the ends: darkness 1 puts 1 at index 0, and -1 puts 14
  // at index 15. Both ends are therefore set last.
  gray[0] = 0;
  gray[15] = 15;
}

bool PrintLaserJet(int levels, int darkness) {
  darkness = std::clamp(darkness, -3, 3);
  ReadScreenPlanes(&screen_image);
  PrinterStream out;
  out.Escape("E");
  out.Escape("*t300R");
  out.Escape("&a0H");
  out.Escape("&a0V");
  out.Escape("*r1A");
  uint8_t raster[kRasterBytes];
  // The page holds the picture turned: the screen's right edge first.
  for (int x = 639; x >= 0; --x) {
    // Each screen column becomes five raster rows, 3,200 in all, with the screen's top at the left
    // of the row.
    for (int row = 1; row <= 5; ++row) {
      for (int k = 0; k < kRasterBytes; ++k) {
        const int upper = LaserJetPattern(levels, row, LaserJetLevel(screen_image.Pixel(x, 2 * k), darkness));
        const int lower = LaserJetPattern(levels, row, LaserJetLevel(screen_image.Pixel(x, 2 * k + 1), darkness));
        raster[k] = static_cast<uint8_t>(upper << 4 | lower);
      }
      // The count in the sequence must equal kRasterBytes, as the printer takes that many
      // following bytes as dots.
      out.Escape("*b240W");
      out.Send(raster, sizeof raster);
    }
  }
  out.Escape("*rB");
  out.Escape("E");
  return out.Finish();
}

bool PrintP71U(int levels, int darkness) {
  int gray[16];
  VideoPrinterGrays(levels, darkness, gray);
  ReadScreenPlanes(&screen_image);
  PrinterStream out;
  const uint8_t start[5] = {kEsc, 0, 1, 240, 0};  // 240 lines per field
  out.Send(start, sizeof start);
  uint8_t row[320];
  for (int field = 0; field < 2; ++field) {
    // Field 0 sends the even screen rows and field 1 the odd ones, 240 each, as the start bytes
    // announce.
    for (int y = field; y < 480; y += 2) {
      for (int k = 0; k < 320; ++k)
        row[k] = static_cast<uint8_t>(gray[screen_image.Pixel(2 * k, y)] << 4 | gray[screen_image.Pixel(2 * k + 1, y)]);
      out.Send(row, sizeof row);
    }
  }
  return out.Finish();
}

bool PrintDosScreen() {
  PrinterStream out;
  const TextScreen& text = Pc().text;
  for (int r = 1; r <= kTextRows; ++r) {
    std::string line;
    for (int c = 1; c <= kTextColumns; ++c) line += static_cast<char>(text.CharAt(r, c));
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
    // is erased and only CR LF is sent.
    line.erase(line.find_last_not_of(' ') + 1);
    out.Send(line + "\r\n");
  }
  out.Send("\f\r\n");
  return out.Finish();
}

void PrintHardcopy(int printer_type) {
  if (printer_type == kPrintScreen) {
    int32_t palette[16];
    std::copy(Settings.Palette, Settings.Palette + 16, palette);
    ApplyColourMap(6);
    PrintDosScreen();
    for (int i = 0; i < 16; ++i) SetPaletteEntryPacked(i, palette[i]);
    return;
  }
  if (printer_type != kLaserJet && printer_type != kVideoPrinter) return;
  const int key = AskDarkness();
  // Any key outside "0".."3", ESC included, leaves without opening the port.
  if (key < '0' || key > '3') return;
  const int levels = key == '0' ? 16 : 12;
  if (printer_type == kLaserJet) {
    constexpr int kDarkness[4] = {0, -1, 0, 1};
    PrintLaserJet(levels, kDarkness[key - '0']);
  } else {
    constexpr int kDarkness[4] = {1, -1, 0, 1};
    PrintP71U(levels, kDarkness[key - '0']);
  }
}

}  // namespace velka
