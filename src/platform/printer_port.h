// "LPT1:" as a raw byte sink: a host file written for each hardcopy. A file
// target is written whole: the stream goes to a temporary file beside it and
// replaces the earlier hardcopy only when every byte went out, so a full disk
// never leaves a cut or empty LPT1.PRN. A printer device is written directly.
#pragma once
#include <cstddef>
#include <string>

#include "platform/whole_file.h"

namespace velka {

inline constexpr const char* kDefaultPrinterFile = "LPT1.PRN";

class PrinterPort {
 public:
  void SetTarget(std::string host_path) { target_ = std::move(host_path); }
  const std::string& Target() const { return target_; }
  // No --lpt: the stream lands in LPT1.PRN in the folder the program runs in.
  bool TargetIsDefault() const { return target_ == kDefaultPrinterFile; }
  // Starts a stream; false with Error() set when it cannot be written.
  bool Open();
  // false (and Error() set) when the port is not open or the bytes did not
  // all go out (disk full).
  bool Write(const void* bytes, size_t count);
  // Ends the stream: a complete one replaces the target, a failed one is
  // dropped and the target stays as it was (Error() says why).
  void Close();
  bool IsOpen() const { return open_; }
  // One line saying what failed last.
  const std::string& Error() const { return error_; }

 private:
  std::string target_ = kDefaultPrinterFile;
  WholeFileWriter file_;
  bool open_ = false;
  bool failed_ = false;
  std::string error_;
};

}  // namespace velka
