// Writing a file as a whole without ever destroying what was there: the
// bytes go to an unnamed file in the target's folder (O_TMPFILE), and only a
// complete, flushed file gets the target's name (linked, or renamed over an
// existing target from a hidden name). A kill at any moment before that
// leaves nothing, since the file has no name. Where the file system cannot
// make an unnamed file, the bytes go to a hidden name beside the target
// (".velka-PID-XXXXXX"); such names left by a killed process are removed by
// the next writer in the folder. A failure at any step removes the temporary
// file and leaves the old target exactly as it was. A target that
// is a link is followed (the file it names is replaced, the link stays); a
// target that is a device or a FIFO is written directly, and so is "-",
// standard output.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace velka {

class WholeFileWriter {
 public:
  WholeFileWriter() = default;
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;
  ~WholeFileWriter();  // abandons an uncommitted file

  // Opens the temporary file beside `host_path`. False (with Error() set)
  // when it cannot be created. Messages name the file `shown_name` (its DOS
  // name, say), or the host path when that is empty.
  bool Open(const std::string& host_path, const std::string& shown_name = {});
  // Appends bytes; a failed write is remembered and reported by Commit.
  bool Write(const void* data, std::size_t bytes);
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }
  // Flushes, closes and renames over the target; every write, the flush and
  // the close are checked, so a full disk is never taken for success. False (with Error() set) when
  // any write or the rename failed; the target is then untouched.
  bool Commit();
  // Drops the temporary file; the target is untouched.
  void Abandon();

  // The underlying stream, for writers that need one (libpng); writes
  // through it count as Write calls, and ferror is checked at Commit.
  std::FILE* Stream() { return file_; }
  // "cannot write NAME: REASON" ("disk full" when the disk is), and the
  // reason alone.
  const std::string& Error() const { return error_; }
  const std::string& Reason() const { return reason_; }

 private:
  void Fail(const char* what, int error);
  // The stream over `fd`; false, with `fd` closed and Error() set, when
  // none can be made.
  bool Adopt(int fd);
  bool LinkUnnamed();

  std::FILE* file_ = nullptr;
  std::string target_;
  std::string name_;  // as the caller gave it, for messages
  std::string temporary_;  // the hidden name, when the file has one
  std::string folder_;
  bool unnamed_ = false;     // an O_TMPFILE file, named at the commit
  std::string error_;
  std::string reason_;
  bool failed_ = false;
  bool direct_ = false;  // a device or FIFO, written in place
};

}  // namespace velka
