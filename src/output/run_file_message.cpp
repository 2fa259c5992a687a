#include "output/run_file_message.h"

#include "output/run_files.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr int kMessageRow = 30;
constexpr int kMessageColour = 15;
// The tracking status starts at column 36 of the same row.
constexpr int kMessageWidth = 33;
std::string Pending;

}  // namespace

void ReportRunFile(const std::string& message) {
  if (Pending.empty()) Pending = message;
}

void ShowRunFileMessage() {
  if (Pending.empty()) return;
  Pc().text.PrintAt(kMessageRow, 2, Pending.substr(0, kMessageWidth), kMessageColour);
  Pending.clear();
}

void ClearRunFileMessage() { Pending.clear(); }

const std::string& RunFileMessage() { return Pending; }

}  // namespace velka
