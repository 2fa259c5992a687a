/*
 * Keeps the character grid, the drawn glyphs and the transcript in step. Text from Print and
 * PrintAt goes byte by byte through PutChar, which writes all three and then advances; NewLine and
 * MoveDown change rows, and ScrollUp makes room at the bottom. PrintAt first asks
 * TranscribeRewrite whether the transcript should get the write, and mutes it if not. Public
 * methods that write to the screen hide the cursor or drop cursor_shown_ before drawing, since
 * restoring its saved pixels later would spoil the new picture.
 */
#include "platform/text_screen.h"

#include <algorithm>
#include <cstring>

#include "platform/code_page_437.h"
#include "platform/platform.h"

namespace velka {

namespace {
constexpr uint8_t kBlank = ' ';
constexpr double kRewriteSeconds = 1.0;
// A message written a few times at one place is not yet a status row.
constexpr int kRewritesBeforeFilter = 3;
}

// Only the characters need filling here; the other members that are read have initialisers in the
// class.
TextScreen::TextScreen() { std::memset(chars_, kBlank, sizeof chars_); }

void TextScreen::Locate(int row, int col) {
  HideCursor();
  row = std::clamp(row, 1, kTextRows);
  col = std::clamp(col, 1, kTextColumns);
  // Must run before row_ changes, as it compares the old row with the new one. A move within the
  // row adds no line end.
  if (row != row_ && transcript_line_open_) TranscriptLineEnd();
  row_ = row;
  col_ = col;
  wrap_pending_ = false;
}

void TextScreen::Print(std::string_view bytes) {
  HideCursor();
  for (char ch : bytes) PutChar(static_cast<uint8_t>(ch));
}

void TextScreen::NewLine() {
  HideCursor();
  TranscriptLineEnd();
  MoveDown();
}

void TextScreen::NextZone() {
  HideCursor();
  if (wrap_pending_) {  // the row is full: the next zone is the next row's first
    NewLine();
    return;
  }
  // Column 15 gives (14 / 14 + 1) * 14 + 1 = 29; column 57 gives 71; column 71 gives 85, past the
  // row, so a new line is taken.
  const int next = ((col_ - 1) / kPrintZoneWidth + 1) * kPrintZoneWidth + 1;
  if (next > kTextColumns) {  // the last zone (71..80) is short but is a zone
    NewLine();
    return;
  }
  while (col_ < next) PutChar(kBlank);
}

bool TextScreen::TranscribeRewrite(int row, int col, std::string_view bytes) {
  if (row < 1 || row > kTextRows) return true;
  RowWrite& last = rewrites_[row - 1];
  Clock* clock = Pc().clock;
  const bool timed = clock != nullptr;
  const double now = timed ? clock->Seconds() : 0;
  // Without a clock now stays 0, so a write at the same column extends the streak however long ago
  // the last one was.
  const bool again = last.valid && last.col == col && now - last.drawn_at < kRewriteSeconds;
  last.streak = again ? last.streak + 1 : 0;
  // The first write has streak 0, so the fourth in a row reaches 3 and is the first to be
  // filtered.
  const bool rewrite = last.streak >= kRewritesBeforeFilter;
  const bool same = std::string_view(last.text, static_cast<size_t>(last.length)) == bytes;
  const bool transcribe = !rewrite || (!same && (!timed || now - last.transcribed_at >= kRewriteSeconds));
  last.valid = true;
  last.col = col;
  last.drawn_at = now;
  // Text and time are stored only when the transcript gets the write, so later writes are compared
  // with what it holds. drawn_at moves at every call, which keeps the streak alive through muted
  // writes.
  if (transcribe) {
    last.transcribed_at = now;
    last.length = static_cast<int>(std::min(bytes.size(), sizeof last.text));
    std::memcpy(last.text, bytes.data(), static_cast<size_t>(last.length));
  }
  return transcribe;
}

void TextScreen::PrintAt(int row, int col, std::string_view bytes, int colour) {
  const int kept = colour_;
  // Clamped as Locate does it: a write to row 40 lands on row 30 and is tracked there.
  const bool transcribe = TranscribeRewrite(std::clamp(row, 1, kTextRows), std::clamp(col, 1, kTextColumns), bytes);
  Locate(row, col);
  colour_ = colour;
  transcript_muted_ = !transcribe;
  Print(bytes);
  transcript_muted_ = false;
  colour_ = kept;
}

void TextScreen::ClearRow(int row) {
  HideCursor();
  if (row < 1 || row > kTextRows) return;
  // The next PrintAt on this row starts a new streak and so is transcribed even if its text is
  // unchanged.
  rewrites_[row - 1].valid = false;
  BlankRow(row);
  if (graphics_ != nullptr) {
    graphics_->FillBox(0, (row - 1) * kCellHeight, kScreenWidth - 1, row * kCellHeight - 1, 0);
  }
}

void TextScreen::Clear() {
  cursor_shown_ = false;  // the picture goes with it
  for (RowWrite& row : rewrites_) row.valid = false;
  for (int row = 1; row <= kTextRows; ++row) BlankRow(row);
  if (graphics_ != nullptr) graphics_->Clear(0);
  Locate(1, 1);
}

void TextScreen::SwitchMode(bool graphics) {
  // Dropped rather than hidden: Locate below calls HideCursor, which would draw the old pixels
  // into the new mode's picture.
  cursor_shown_ = false;
  for (RowWrite& row : rewrites_) row.valid = false;
  for (int row = 1; row <= kTextRows; ++row) BlankRow(row);
  if (graphics_ != nullptr) graphics_->SetGraphicsMode(graphics);
  Locate(1, 1);
}

uint8_t TextScreen::CharAt(int row, int col) const {
  if (row < 1 || row > kTextRows || col < 1 || col > kTextColumns) return kBlank;
  return chars_[row - 1][col - 1];
}

int TextScreen::LastCharacterColumn(int row) const {
  if (row < 1 || row > kTextRows) return 0;
  const uint8_t* cells = chars_[row - 1];
  int col = kTextColumns;
  while (col >= 1 && cells[col - 1] == kBlank) --col;
  return col;
}

int TextScreen::ColourAt(int row, int col) const {
  if (row < 1 || row > kTextRows || col < 1 || col > kTextColumns) return 0;
  return colours_[row - 1][col - 1];
}

void TextScreen::PutChar(uint8_t ch) {
  // The wrap is carried out only now, when another character needs the next row.
  if (wrap_pending_) NewLine();
  chars_[row_ - 1][col_ - 1] = ch;
  // The grid keeps the low four bits, so colour 31 reads back as 15.
  colours_[row_ - 1][col_ - 1] = static_cast<uint8_t>(colour_ & 0x0F);
  if (graphics_ != nullptr) graphics_->DrawCell(row_, col_, ch, colour_, 0);
  TranscriptByte(ch);
  if (col_ < kTextColumns) {
    ++col_;
  } else {
    wrap_pending_ = true;
  }
}

void TextScreen::EraseBack(int row, int col) {
  HideCursor();
  row = std::clamp(row, 1, kTextRows);
  col = std::clamp(col, 1, kTextColumns);
  chars_[row - 1][col - 1] = kBlank;
  colours_[row - 1][col - 1] = static_cast<uint8_t>(colour_ & 0x0F);
  if (graphics_ != nullptr) graphics_->DrawCell(row, col, kBlank, colour_, 0);
  // The last character of the open line, with its UTF-8 continuation bytes.
  while (!transcript_line_.empty() && (static_cast<uint8_t>(transcript_line_.back()) & 0xC0) == 0x80)
    transcript_line_.pop_back();
  // The loop above removed the continuation bytes (10xxxxxx); this removes the lead byte. For E2
  // 94 80 it drops 80 and 94, then E2. Bytes already written to the stream are out of reach.
  if (!transcript_line_.empty()) transcript_line_.pop_back();
  row_ = row;
  col_ = col;
  wrap_pending_ = false;
}

void TextScreen::ShowCursor() {
  if (cursor_shown_ || graphics_ == nullptr) return;
  // The place is remembered because row_ and col_ may have moved on when HideCursor restores the
  // pixels.
  cursor_row_ = row_;
  cursor_col_ = col_;
  const int x = (col_ - 1) * kCellWidth;
  const int y = (row_ - 1) * kCellHeight + kCursorFirstLine;
  for (int line = 0; line < kCursorLines; ++line)
    for (int dx = 0; dx < kCellWidth; ++dx)
      under_cursor_[line][dx] = static_cast<int8_t>(graphics_->GetPixel(x + dx, y + line));
  graphics_->FillBox(x, y, x + kCellWidth - 1, y + kCursorLines - 1, colour_);
  cursor_shown_ = true;
}

void TextScreen::HideCursor() {
  if (!cursor_shown_) return;
  cursor_shown_ = false;
  if (graphics_ == nullptr) return;
  const int x = (cursor_col_ - 1) * kCellWidth;
  const int y = (cursor_row_ - 1) * kCellHeight + kCursorFirstLine;
  for (int line = 0; line < kCursorLines; ++line)
    for (int dx = 0; dx < kCellWidth; ++dx) graphics_->SetPixel(x + dx, y + line, under_cursor_[line][dx]);
}

void TextScreen::SetTranscript(std::FILE* transcript) {
  if (transcript == transcript_) return;
  // Comes before the change of stream, so held text goes to the transcript it was typed for.
  TranscriptFlushOpenLine();
  transcript_ = transcript;
}

void TextScreen::TranscriptByte(uint8_t ch) {
  // A muted write does not mark the line open, so a later Locate adds no empty line for it.
  if (transcript_ == nullptr || transcript_muted_) return;
  transcript_line_open_ = true;
  char utf8[4];
  if (hold_line_) {
    transcript_line_.append(utf8, Cp437ToUtf8(ch, utf8));
  } else {
    std::fwrite(utf8, 1, Cp437ToUtf8(ch, utf8), transcript_);
  }
}

void TextScreen::HoldTranscriptLine(bool hold) {
  if (!hold) TranscriptFlushOpenLine();
  hold_line_ = hold;
}

void TextScreen::TranscriptFlushOpenLine() {
  if (transcript_ != nullptr && !transcript_line_.empty()) {
    std::fwrite(transcript_line_.data(), 1, transcript_line_.size(), transcript_);
    std::fflush(transcript_);
  }
  transcript_line_.clear();
}

void TextScreen::TranscriptLineEnd() {
  transcript_line_open_ = false;
  if (transcript_ == nullptr) return;
  // Held text and its line end go out in one write; when nothing is held, the buffer is just the
  // line end.
  transcript_line_ += '\n';
  TranscriptFlushOpenLine();  // a reader sees whole lines even if the program dies
}

void TextScreen::MoveDown() {
  wrap_pending_ = false;
  col_ = 1;
  if (row_ < kTextRows) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void TextScreen::ScrollUp() {
  // Source and target overlap by all but one row, which memmove allows and memcpy does not.
  std::memmove(chars_[0], chars_[1], sizeof chars_[0] * (kTextRows - 1));
  std::memmove(colours_[0], colours_[1], sizeof colours_[0] * (kTextRows - 1));
  BlankRow(kTextRows);
  if (graphics_ == nullptr) return;
  graphics_->ScrollUp(kCellHeight, 0);
}

// The row is not checked here; callers pass 1 to kTextRows.
void TextScreen::BlankRow(int row) {
  std::memset(chars_[row - 1], kBlank, kTextColumns);
  std::memset(colours_[row - 1], 0, kTextColumns);
}

}  // namespace velka
