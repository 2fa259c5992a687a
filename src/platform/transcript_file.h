// The transcript file of --transcript: every character the program writes
// to the text screen. It is appended to, yet written as a whole: the earlier
// contents and the new text go to a temporary file beside it, which replaces
// it when the program ends. A transcript that cannot be written leaves the
// earlier file as it was and is reported on one line.
#pragma once
#include <cstdio>
#include <string>

#include "platform/whole_file.h"

namespace velka {

class TranscriptFile {
 public:
  TranscriptFile() = default;
  TranscriptFile(const TranscriptFile&) = delete;
  TranscriptFile& operator=(const TranscriptFile&) = delete;
  // Reports a transcript not finished before (on stderr) and finishes it.
  ~TranscriptFile();

  // false with `error` set (one line) when it cannot be started.
  bool Open(const std::string& path, std::string* error);
  // Where the text screen writes; nullptr when not open.
  std::FILE* Stream() { return open_ ? writer_.Stream() : nullptr; }
  // Puts the file in place. false with `error` set (one line) when it could
  // not be written; the earlier file is then unchanged. Once only; true
  // when nothing is open.
  bool Finish(std::string* error);

 private:
  WholeFileWriter writer_;
  bool open_ = false;
};

}  // namespace velka
