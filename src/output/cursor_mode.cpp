/*
 * Runs a key loop over a frozen picture: each pass lifts the cross, reads the pixel at the new
 * position, draws the cross there, prints the reading, waits for a key, acts on it and brings the
 * position back into the area. CursorSession holds the loop and its state, and Cross keeps the
 * pixels it covers so that they can be put back. The two layouts share loop and keys but differ in
 * limits, scales and readout place. Only the normal layout's row outlives a session.
 */
#include "output/cursor_mode.h"

#include <cstdio>
#include <string>

#include "analysis/levels.h"
#include "display/colour_map.h"
#include "display/video.h"
#include "output/hardcopy.h"
#include "output/image_files.h"
#include "output/message_line.h"
#include "output/pcx_logo.h"
#include "output/screen_planes.h"
#include "platform/keyboard.h"
#include "platform/line_input.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

constexpr int kSmallStep = 1;
constexpr int kBigStep = 16;
constexpr int kCrossColour = 14;
constexpr uint8_t kFullBlock = 219;
constexpr const char* kHelpRow29 = " CURSOR: Cursor keys & CTRL-Cursor keys to move   L colours  T  P  >file";
constexpr const char* kHelpRow30 = "         F3 T-Ref F4 F-Ref F5 swap Ref F7 save F8 load F9 Hardcopy F10 Quit";

// Screen row of the cross in the normal layout, 0 for none; Start checks it against the present
// picture, whose size or base may differ by then.
int remembered_row = 0;

// The cross and the pixels under it.
class Cross {
 public:
  explicit Cross(int arm) : arm_(arm) {}
  void Draw(int x, int y) {
    // The old cross must be lifted before the new pixels are read; otherwise its own colour would
    // be saved as picture where the two overlap.
    Remove();
    x_ = x;
    y_ = y;
    int n = 0;
    for (int d = -arm_; d <= arm_; ++d) under_[n++] = ReadPixel(x + d, y);
    for (int d = -arm_; d <= arm_; ++d)
      if (d != 0) under_[n++] = ReadPixel(x, y + d);
    for (int d = -arm_; d <= arm_; ++d) PutPixel(x + d, y, kCrossColour);
    for (int d = -arm_; d <= arm_; ++d) PutPixel(x, y + d, kCrossColour);
    drawn_ = true;
  }
  void Remove() {
    if (!drawn_) return;
    int n = 0;
    // Walks under_ in the order Draw filled it, the centre only in this first loop; a negative
    // entry is no colour and is not painted.
    for (int d = -arm_; d <= arm_; ++d, ++n)
      if (under_[n] >= 0) PutPixel(x_ + d, y_, under_[n]);
    for (int d = -arm_; d <= arm_; ++d)
      if (d != 0) {
        if (under_[n] >= 0) PutPixel(x_, y_ + d, under_[n]);
        ++n;
      }
    drawn_ = false;
  }

 private:
  int arm_;
  int x_ = 0, y_ = 0;
  bool drawn_ = false;
  // Holds 4 * arm + 1 colours: 33 for an arm of 8, 37 for 9. An arm of 10 would need 41 and
  // overrun it.
  int under_[40] = {};
};

void AppendToNotebook(const std::string& line) {
  std::FILE* file = Pc().dos.Open(kCursorNotebook, OpenMode::kAppend);
  bool ok = file != nullptr;
  if (ok) {
    const std::string bytes = line + "\r\n";
    ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; buffered bytes may
    // also fail only here.
    ok = std::fclose(file) == 0 && ok;
  }
  if (!ok) ShowMessageLine(std::string(kCursorNotebook) + " cannot be written; the cursor goes on");
}

void ShowHelp() {
  TextScreen& text = Pc().text;
  text.ClearRow(29);
  text.PrintAt(29, 1, kHelpRow29, 11);
  text.ClearRow(30);
  text.PrintAt(30, 1, kHelpRow30, 11);
  text.SetColour(15);
}

std::string Field3(int value) {
  std::string digits = std::to_string(value);
  return digits.size() < 3 ? std::string(3 - digits.size(), ' ') + digits : digits;
}

// The key and layout rules the two variants share.
class CursorSession {
 public:
  CursorSession(const CursorArea& area, bool strip)
      : area_(area), strip_(strip), cross_(strip || Settings.YSIZE > 225 ? 8 : 9) {}

  void Run() {
    Start();
    while (!quit_) {
      // The colour is read before the cross covers the pixel.
      cross_.Remove();
      colour_ = ReadPixel(x_, y_);
      cross_.Draw(x_, y_);
      if (!strip_) remembered_row = y_;
      ShowReading(Read());
      const int key = WaitForKey();
      if (key == kNoKey) break;
      Act(key);
      ApplyEdges();
    }
    End();
  }

 private:
  void Start() {
    const SettingsBlock& s = Settings;
    TextScreen& text = Pc().text;
    if (strip_) {
      x_ = area_.left + s.XSIZE / 2;
      y_ = 49;
      readout_row_ = 28;
      text.ClearRow(28);
    } else {
      x_ = s.XORG + s.XSIZE / 2;
      const int top = area_.base - s.YSIZE + 1;
      y_ = remembered_row != 0 && remembered_row >= top && remembered_row <= area_.base ? remembered_row
                                                                                       : area_.base - 99;
      readout_row_ = s.YSIZE > 225 ? 8 : 9;
      text.PrintAt(readout_row_, 28, std::string(kTextColumns - 27, static_cast<char>(kFullBlock)), 0);
    }
    ShowHelp();
    const float zoom = s.ZoomFactor > 0 ? s.ZoomFactor : 1;
    // With a rate of 25600 and zoom 1 a row is 50 Hz, in a strip 100 Hz; zoom 2 halves both.
    hz_per_row_ = s.EffectiveRate / (zoom * (strip_ ? 256 : 512));
    time_per_strip_ = s.XSIZE * s.ColumnTime;
  }

  // Changes no state, so the loop and P get the same values for the same position. Without a
  // reference the 1-based column counts as it is: in the normal layout the first column reads one
  // ColumnTime, not zero.
  CursorReading Read() const {
    const SettingsBlock& s = Settings;
    CursorReading r;
    r.col = x_ - area_.left + 1;
    r.row = area_.base - y_ + 1;
    const float zoom_rows = static_cast<float>((s.ZoomFactor - 1) * s.ZoomStart);
    // Seconds per row before the layout's factor: FFT 512 at SF 10000 gives 0.0001, so 0.1 ms a
    // row in the normal layout and 0.2 ms in a strip.
    const float quefrency_unit = s.SF > 0 ? static_cast<float>(s.FFT) / (s.SF * 512) : 0;
    if (strip_) {
      // Strips are 100 rows high and count from the top, the rows inside one from its bottom: y
      // 130 is strip 1, row 69.
      const int strip = y_ / 100;
      const int in_strip = 99 - y_ % 100;
      // Each strip further down adds a whole strip's time: with XSIZE 600, a reference at column
      // 500 of strip 0 and the cross at column 100 of strip 1 are -400 + 600 = 200 columns apart.
      r.time = (r.col - time_ref_) * s.ColumnTime + (strip - time_ref_strip_) * time_per_strip_;
      r.frequency = (zoom_rows + in_strip - freq_ref_) * hz_per_row_;
      if (s.CEPS != 0) r.frequency = (in_strip - freq_ref_ + s.ZoomStart) * quefrency_unit * 2000;
    } else {
      r.time = (r.col - time_ref_) * s.ColumnTime;
      r.frequency = (zoom_rows + r.row - freq_ref_) * hz_per_row_;
      if (s.CEPS != 0) r.frequency = (area_.base - freq_ref_ - y_ + 1) * quefrency_unit * 1000;
    }
    r.level = LevelDbPerColour * colour_;
    return r;
  }

  // Prints from left to right because each field's trailing blanks wipe the rest of a longer
  // number and may run into the next field, which is then printed over them.
  void ShowReading(const CursorReading& r) {
    TextScreen& text = Pc().text;
    const std::string time_mark = time_ref_ != 0 ? "R" : " ";
    const std::string freq_mark = freq_ref_ != 0 ? "R" : " ";
    const std::string unit = Settings.CEPS != 0 ? "ms " : "Hz ";
    const std::string blanks(8, ' ');
    const int row = readout_row_;
    const std::string blocks(4, static_cast<char>(kFullBlock));
    if (strip_) {
      text.PrintAt(row, 1, PrintNumber(r.time) + "ms " + time_mark + blanks, 15);
      text.PrintAt(row, 17, PrintNumber(r.frequency) + unit + freq_mark + blanks, 15);
      text.PrintAt(row, 33, PrintNumber(r.level) + "dB  ", 15);
      if (colour_ >= 0) text.PrintAt(row, text.Col(), blocks, colour_);
      text.PrintAt(row, text.Col(), blanks, 15);
    } else {
      text.PrintAt(row, 29, Field3(r.col), 12);
      text.PrintAt(row, 33, Field3(r.row), 12);
      text.PrintAt(row, 38, PrintNumber(r.time) + "ms " + time_mark + blanks, 15);
      text.PrintAt(row, 50, PrintNumber(r.frequency) + unit + freq_mark + blanks, 15);
      text.PrintAt(row, 66, PrintNumber(r.level) + "dB ", 15);
      text.PrintAt(row, text.Col(), blocks + "  ", colour_ < 0 ? 0 : colour_);
    }
    text.SetColour(15);
  }

  // Moves are not checked here and may leave the area; Run calls ApplyEdges right after, before
  // any pixel is read at the new place.
  void Act(int key) {
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    switch (key) {
      case key::kRight: x_ += kSmallStep; break;
      case key::kLeft: x_ -= kSmallStep; break;
      case key::kUp: y_ -= kSmallStep; break;
      case key::kDown: y_ += kSmallStep; break;
      case key::kHome: Move(-kSmallStep, -kSmallStep); break;
      case key::kPgUp: Move(kSmallStep, -kSmallStep); break;
      case key::kEnd: Move(-kSmallStep, kSmallStep); break;
      case key::kPgDn: Move(kSmallStep, kSmallStep); break;
      case key::kCtrlRight: x_ += kBigStep; break;
      case key::kCtrlLeft: x_ -= kBigStep; break;
      case key::kCtrlUp: y_ -= kBigStep; break;
      case key::kCtrlDown: y_ += kBigStep; break;
      case key::kCtrlHome: Move(-kBigStep, -kBigStep); break;
      case key::kCtrlPgUp: Move(kBigStep, -kBigStep); break;
      case key::kCtrlEnd: Move(-kBigStep, kBigStep); break;
      case key::kCtrlPgDn: Move(kBigStep, kBigStep); break;
      case key::F(3): TimeReference(); break;
      case key::F(4): freq_ref_ = freq_ref_ == 0 ? area_.base - y_ + 1 : 0; break;
      case key::F(5): Swap(); break;
      case key::F(7): SavePicture(); break;
      case key::F(8): LoadPicture(); break;
      case key::F(9):
        PrintHardcopy(Settings.PRINTER);
        ShowHelp();
        break;
      case key::F(10):
      case 'Q': quit_ = true; break;
      case 'P':
        if (Pc().speaker != nullptr) Pc().speaker->Tone(4000, 1 / 18.2);
        {
          const CursorReading r = Read();
          AppendToNotebook(CursorPointLine(r.time, r.frequency, r.level));
        }
        break;
      case 'T': AskText(); break;
      case 'L': {
        const int next = Settings.LutNumber + 1 > kBuiltInColourMaps - 1 ? 0 : Settings.LutNumber + 1;
        Settings.LutNumber = static_cast<int16_t>(next);
        ApplyColourMap(next);
        break;
      }
      default: break;
    }
  }

  void Move(int dx, int dy) {
    x_ += dx;
    y_ += dy;
  }

  void TimeReference() {
    if (time_ref_ == 0) {
      time_ref_ = x_ - area_.left + 1;
      if (strip_) time_ref_strip_ = y_ / 100;
    } else {
      time_ref_ = 0;
      time_ref_strip_ = 0;
    }
  }

  // Cross and reference trade places on each axis that has a reference: with left 10, the cross at
  // x 59 (column 50) and a reference at column 20, x becomes 29 and the reference 50.
  void Swap() {
    if (time_ref_ != 0) {
      const int old_col = x_ - area_.left + 1;
      x_ = area_.left + time_ref_ - 1;
      time_ref_ = old_col;
    }
    if (freq_ref_ != 0) {
      const int old_y = y_;
      y_ = area_.base - freq_ref_ + 1;
      freq_ref_ = area_.base - old_y + 1;
    }
  }

  // Blanking the help rows first keeps them off the screen during the save and leaves row 30
  // empty, so that text found there after an empty name is a message, not the help.
  void SavePicture() {
    TextScreen& text = Pc().text;
    text.ClearRow(30);
    text.ClearRow(29);
    const std::string name = SaveScreenBmp();
    if (!name.empty()) AppendToNotebook("Saved " + name);
    if (name.empty() && text.CharAt(30, 2) != ' ') {
      // A failed save keeps its message in view until the next key.
      ShowHelpKeepingMessage();
      return;
    }
    text.ClearRow(30);
    text.ClearRow(29);
    ShowHelp();
  }

  void LoadPicture() {
    TextScreen& text = Pc().text;
    text.ClearRow(30);
    text.ClearRow(29);
    // The cross must go before the picture is replaced: its saved pixels belong to the old one,
    // and the next Remove would paint them into the new.
    cross_.Remove();
    const std::string name = ViewBmp();
    if (!name.empty()) AppendToNotebook("Loaded " + name);
    if (name.empty() && text.CharAt(30, 2) != ' ') {
      ShowHelpKeepingMessage();
      return;
    }
    ShowHelp();
  }

  // The help row 29 again, row 30 keeping the message just shown.
  static void ShowHelpKeepingMessage() {
    TextScreen& text = Pc().text;
    text.ClearRow(29);
    text.PrintAt(29, 1, kHelpRow29, 11);
    text.SetColour(15);
  }

  // The reply is typed over help row 29, which is put back before the notebook is written. An
  // empty reply still adds an empty line.
  void AskText() {
    SavedTextRow saved;
    saved.Save(29);
    TextScreen& text = Pc().text;
    text.ClearRow(29);
    text.Locate(29, 1);
    text.Print(" Text ");
    const std::string line = ReadReply();
    saved.Restore();
    AppendToNotebook(line);
  }

  // An x past one side lands on the opposite edge whatever the overshoot, while the normal
  // layout's y is shifted by YSIZE and keeps it: with base 400 and YSIZE 256 the top is 145, and y
  // 140 becomes 396.
  void ApplyEdges() {
    const SettingsBlock& s = Settings;
    if (strip_) {
      if (x_ >= area_.right) x_ = area_.left;
      if (x_ < area_.left) x_ = area_.right - 1;
      if (y_ < 0) y_ = area_.base - 1;
      if (y_ >= area_.base) y_ = 0;
    } else {
      if (x_ > area_.right) x_ = area_.left;
      if (x_ < area_.left) x_ = area_.right;
      if (y_ < area_.base - s.YSIZE + 1) y_ += s.YSIZE;
      if (y_ > area_.base) y_ -= s.YSIZE;
    }
  }

  // Every way out of the loop ends here. The normal layout's readout bar, which Start painted in
  // colour 0, is painted over in BACKC.
  void End() {
    cross_.Remove();
    TextScreen& text = Pc().text;
    if (strip_) {
      text.ClearRow(28);
      text.ClearRow(29);
      text.ClearRow(30);
    } else {
      text.PrintAt(readout_row_, 28, std::string(kTextColumns - 27, static_cast<char>(kFullBlock)),
                   Settings.BACKC);
      text.ClearRow(29);
      text.ClearRow(30);
    }
    text.SetColour(15);
    DrawSettingsLogo();
  }

  CursorArea area_;
  bool strip_;
  Cross cross_;
  int x_ = 0, y_ = 0;
  int readout_row_ = 8;
  // The references count from 1, so 0 is free to mean none and then subtracts nothing in Read.
  int time_ref_ = 0, time_ref_strip_ = 0, freq_ref_ = 0;
  int colour_ = 0;
  float hz_per_row_ = 0, time_per_strip_ = 0;
  bool quit_ = false;
};

}  // namespace

void CursorModeNormal(const CursorArea& area) { CursorSession(area, false).Run(); }
void CursorModeStrip(const CursorArea& area) { CursorSession(area, true).Run(); }

int RememberedCursorRow() { return remembered_row; }
void ForgetCursorRow() { remembered_row = 0; }

std::string CursorPointLine(float time, float frequency, float level) {
  return PrintNumber(time) + "," + PrintNumber(frequency) + "," + PrintNumber(level);
}

}  // namespace velka
