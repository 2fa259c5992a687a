/*
 * Copies an existing transcript into a WholeFileWriter, lets new text follow through its stream,
 * and commits the whole at the end. Open must succeed before Stream gives anything, and open_
 * makes Finish act once.
 */
#include "platform/transcript_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace velka {

// Covers a program end without a Finish call; after one, open_ is false and nothing is reported
// twice.
TranscriptFile::~TranscriptFile() {
  std::string error;
  if (!Finish(&error)) std::fprintf(stderr, "velka: %s\n", error.c_str());
}

bool TranscriptFile::Open(const std::string& path, std::string* error) {
  if (!writer_.Open(path)) {
    *error = "cannot open transcript " + path + ": " + writer_.Error();
    return false;
  }
  // What the file held before comes first: the transcript is appended to.
  struct stat info;
  // A missing name or a device has no earlier text to copy.
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    std::FILE* old = std::fopen(path.c_str(), "rb");
    if (old == nullptr) {
      *error = "cannot open transcript " + path + ": " + std::strerror(errno);
      writer_.Abandon();
      return false;
    }
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, old)) > 0) writer_.Write(buffer, got);
    const bool failed = std::ferror(old) != 0;
    std::fclose(old);
    if (failed) {
      *error = "cannot open transcript " + path + ": its earlier text cannot be read";
      writer_.Abandon();
      return false;
    }
  }
  open_ = true;
  return true;
}

bool TranscriptFile::Finish(std::string* error) {
  if (!open_) return true;
  // Cleared before the commit, so a failed one is not tried again by the destructor.
  open_ = false;
  if (writer_.Commit()) return true;
  *error = "transcript not saved: " + writer_.Error();
  return false;
}

}  // namespace velka
