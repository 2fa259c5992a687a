// "LPT1:" as a raw byte sink: a host file opened for each hardcopy.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace velka {

inline constexpr const char* kDefaultPrinterFile = "LPT1.PRN";

class PrinterPort {
 public:
  void SetTarget(std::string host_path) { target_ = std::move(host_path); }
  const std::string& Target() const { return target_; }
  // No --lpt: the stream lands in LPT1.PRN in the folder the program runs in.
  bool TargetIsDefault() const { return target_ == kDefaultPrinterFile; }
  // Creates or truncates the target; false with Error() set on failure.
  bool Open();
  // false (and Error() set) when the port is not open or the bytes did not
  // all go out (disk full).
  bool Write(const void* bytes, size_t count);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // One line saying what failed last.
  const std::string& Error() const { return error_; }

 private:
  std::string target_ = kDefaultPrinterFile;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace velka
