/*
 * Carries one stream at a time to the file writer: Open starts it, Write feeds it, and Close
 * commits it or, once a write has failed, abandons it.
 */
#include "platform/printer_port.h"

namespace velka {

namespace {

// The writer's reason, after the path it names.
std::string Reason(const std::string& error) {
  // The last separator counts, so "a: b: disk full" gives "disk full".
  const size_t colon = error.rfind(": ");
  return colon == std::string::npos ? error : error.substr(colon + 2);
}

}  // namespace

bool PrinterPort::Open() {
  Close();
  error_.clear();
  failed_ = false;
  if (!file_.Open(target_)) {
    error_ = "velka: cannot open printer file " + target_ + ": " + Reason(file_.Error());
    return false;
  }
  open_ = true;
  return true;
}

bool PrinterPort::Write(const void* bytes, size_t count) {
  if (!open_) {
    error_ = "velka: printer port is not open";
    return false;
  }
  // After one failure nothing more of the stream is written, and error_ keeps the first reason.
  if (failed_) return false;
  if (count == 0 || file_.Write(bytes, count)) return true;
  failed_ = true;
  error_ = "velka: cannot write printer file " + target_ + ": " + Reason(file_.Error());
  return false;
}

void PrinterPort::Close() {
  if (!open_) return;
  open_ = false;
  if (failed_) {
    file_.Abandon();
    return;
  }
  if (!file_.Commit()) error_ = "velka: cannot write printer file " + target_ + ": " + Reason(file_.Error());
}

}  // namespace velka
