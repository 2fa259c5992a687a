#include "platform/printer_port.h"

#include <cerrno>
#include <cstring>

namespace velka {

bool PrinterPort::Open() {
  Close();
  error_.clear();
  file_ = std::fopen(target_.c_str(), "wb");
  if (file_ == nullptr) {
    error_ = "velka: cannot open printer file " + target_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool PrinterPort::Write(const void* bytes, size_t count) {
  if (file_ == nullptr) {
    error_ = "velka: printer port is not open";
    return false;
  }
  if (count == 0 || std::fwrite(bytes, 1, count, file_) == count) return true;
  error_ = "velka: cannot write printer file " + target_ + ": " + std::strerror(errno);
  return false;
}

void PrinterPort::Close() {
  if (file_ == nullptr) return;
  if (std::fclose(file_) != 0) error_ = "velka: cannot write printer file " + target_ + ": " + std::strerror(errno);
  file_ = nullptr;
}

}  // namespace velka
