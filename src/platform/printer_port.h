// "LPT1:" as a raw byte sink: a host file opened for each hardcopy.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

namespace velka {

class PrinterPort {
 public:
  void SetTarget(std::string host_path) { target_ = std::move(host_path); }
  const std::string& Target() const { return target_; }
  bool Open();
  bool Write(const void* bytes, size_t count);
  void Close();

 private:
  std::string target_ = "LPT1.PRN";
  std::FILE* file_ = nullptr;
};

}  // namespace velka
