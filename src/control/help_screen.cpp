/*
 * Turns a text file into screen-wide rows in memory, then pages through them by key. ShowHelpPages
 * has ReadRows load the whole file before anything is drawn, so a failed read returns with no page
 * shown; after that it draws with ShowPage and waits for keys until the user leaves, then clears
 * the screen.
 */
#include "control/help_screen.h"

#include <cstdio>
#include <string>
#include <vector>

#include "control/wait_key.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr int kPageRows = kTextRows - 2;  // the last row holds the keys
constexpr int kTabWidth = 8;
constexpr int kKeyColour = 11;
constexpr int kTextColour = 15;

// The file's lines as screen rows: CR dropped, tabs to the next multiple of
// eight columns, bytes outside printable ASCII as "?", lines longer than a
// row carried on to the next.
bool ReadRows(const std::string& dos_file, std::vector<std::string>* rows) {
  std::FILE* file = Pc().dos.Open(dos_file, OpenMode::kRead);
  if (file == nullptr) return false;
  std::string row;
  auto end_row = [&] {
    rows->push_back(row);
    row.clear();
  };
  // Lets a last line without a line end still become a row, while a file that ends in a line end
  // gets no extra blank one.
  bool pending = false;  // something since the last line end
  for (int ch = std::fgetc(file); ch != EOF; ch = std::fgetc(file)) {
    if (ch == '\r') continue;
    if (ch == '\n') {
      end_row();
      pending = false;
      continue;
    }
    pending = true;
    if (ch == '\t') {
      do row += ' ';
      while (row.size() % kTabWidth != 0);
    } else {
      row += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?';
    }
    // Strictly greater: a line that exactly fills the width stays one row and is split only when
    // more characters arrive.
    while (row.size() > static_cast<size_t>(kTextColumns)) {
      rows->push_back(row.substr(0, kTextColumns));
      row.erase(0, kTextColumns);
    }
  }
  if (pending) end_row();
  // fgetc returns EOF for an error as well as for the end of the file; ferror tells them apart and
  // must be asked before fclose.
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

void ShowPage(const std::vector<std::string>& rows, int page, int pages) {
  TextScreen& screen = Pc().text;
  screen.Clear();
  screen.SetColour(kTextColour);
  const size_t first = static_cast<size_t>(page) * kPageRows;
  for (size_t i = first; i < rows.size() && i < first + kPageRows; ++i) {
    screen.Print(rows[i]);
    // A full-width row gets no NewLine; the code counts on Print having moved to the next row by
    // itself.
    if (rows[i].size() < static_cast<size_t>(kTextColumns)) screen.NewLine();
  }
  const std::string keys = " Help page " + std::to_string(page + 1) + " of " + std::to_string(pages) +
                           "   Space or Enter: next page   PgUp: page before   Esc: back ";
  screen.Locate(kTextRows, 1);
  screen.SetColour(kKeyColour);
  screen.Print(keys);
  screen.SetColour(kTextColour);
}

}  // namespace

bool ShowHelpPages(const std::string& dos_file) {
  std::vector<std::string> rows;
  if (!ReadRows(dos_file, &rows)) return false;
  // Rounds up: kPageRows + 1 rows make 2 pages. An empty file still counts as one page, so the key
  // line is shown and waits.
  const int pages = rows.empty() ? 1 : static_cast<int>((rows.size() + kPageRows - 1) / kPageRows);
  int page = 0;
  bool shown = false;
  while (page < pages) {
    if (!shown) ShowPage(rows, page, pages);
    shown = true;
    const int key = WaitKey();
    if (key == kNoKey || key == key::kEsc || key == 'Q') break;
    if (key == key::kSpace || key == key::kEnter || key == key::kPgDn) {
      ++page;
      shown = false;
    } else if ((key == key::kPgUp || key == key::kBackspace) && page > 0) {
      --page;
      shown = false;
    }
  }
  Pc().text.Clear();
  return true;
}

}  // namespace velka
