/*
 * Keeps one open file with its name, date and time as the state of a run: opening creates the file
 * with a first header and leaves it placed for the values, each value follows the last, and
 * closing writes the header again. The header goes out by name, not through the open handle, so
 * the file is closed before each header. A failed write clears the handle, after which further
 * values and the close do nothing.
 */
#include "output/envelope_file.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "output/run_file_message.h"
#include "output/run_files.h"
#include "output/sample_header.h"
#include "settings/settings.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr const char* kDefaultEnvelopeFile = "ENVE.DAP";

std::FILE* File = nullptr;
std::string Name;
std::string DateText, TimeText;

void Report(const char* what) { ReportRunFile(what + Name); }

int WriteHeader() {
  const SettingsBlock& s = Settings;
  // Envelope values per second: one per frame of the analysed input, whose
  // rate is the card's divided by DECIMATE.
  const float decimate = s.DECIMATE > 1 ? static_cast<float>(s.DECIMATE) : 1.0f;
  // SF 10000, Xstep 64, TAPESPEED 1 and DECIMATE 2 give 78.125, cut to 78; an Xstep of 0 gives
  // rate 0 instead of a division by zero.
  const float rate = s.Xstep != 0 ? std::trunc(s.SF / s.Xstep * s.TAPESPEED / decimate) : 0.0f;
  const std::string text_a = "Envelope" + IntText(s.Xstep);
  const std::string text_b = "SF" + NumberText(s.SF) + " x" + NumberText(s.TAPESPEED) + " FFT" + IntText(s.FFT) +
                             " WS" + IntText(s.WSIZE) + " WX" + IntText(s.Xstep);
  return WriteSampleHeader("", Name, DateText, TimeText, rate, text_a, text_b);
}

}  // namespace

std::string EnvelopeFileName(const std::string& given) {
  if (given.empty()) return kDefaultEnvelopeFile;
  const size_t part = given.find_last_of("\\/:");
  // The search starts past the last separator, so a dot in a folder name does not count:
  // C:\A.B\RUN gets .DAP, while RUN.ENV stays.
  const size_t dot = given.find('.', part == std::string::npos ? 0 : part + 1);
  return dot == std::string::npos ? given + ".DAP" : given;
}

int OpenEnvelopeFile() {
  if (File != nullptr) std::fclose(File);
  File = nullptr;
  Name = EnvelopeFileName(Settings.EnveFile);
  DateText = Pc().dos.Date();
  TimeText = Pc().dos.Time();
  // A new envelope replaces an older file of the name whole: values of a
  // longer earlier run must not stay behind the new ones.
  std::FILE* fresh = Pc().dos.Open(Name, OpenMode::kWrite);
  if (fresh == nullptr || std::fclose(fresh) != 0 || WriteHeader() != 0) {
    Report("Cannot open ");
    return -1;
  }
  // This open has to keep the header just written, so it does not use the mode that starts the
  // file afresh.
  File = Pc().dos.Open(Name, OpenMode::kReadWrite);
  if (File == nullptr || std::fseek(File, kSampleHeaderBytes, SEEK_SET) != 0) {
    if (File != nullptr) std::fclose(File);
    File = nullptr;
    Report("Cannot open ");
    return -1;
  }
  return 0;
}

void WriteEnvelopeValue(int16_t value) {
  if (File == nullptr) return;
  const uint16_t bits = static_cast<uint16_t>(value);
  const unsigned char bytes[2] = {static_cast<unsigned char>(bits & 0xFF), static_cast<unsigned char>(bits >> 8)};
  if (std::fwrite(bytes, 1, 2, File) != 2) {
    std::fclose(File);
    File = nullptr;
    Report("Cannot write ");
  }
}

void CloseEnvelopeFile() {
  if (File == nullptr) return;
  const bool closed = std::fclose(File) == 0;
  File = nullptr;
  if (!closed || WriteHeader() != 0) Report("Cannot write ");
}

bool EnvelopeFileOpen() { return File != nullptr; }

}  // namespace velka
