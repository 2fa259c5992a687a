/*
 * Lays a sample file's fields over a blank header and stamps the result on the front of a file.
 * WriteSampleHeader measures the file first, because the sample count is worked out from its
 * length; the data after the header stays as it is.
 */
#include "output/sample_header.h"

#include <cstdio>

#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {

namespace {

void Place(std::string& header, int at, int width, const std::string& text) {
  // Replaces as many characters as it inserts, so the header keeps its length and a short text
  // leaves blanks behind it.
  header.replace(at, std::min<size_t>(text.size(), width), text, 0, width);
}

// A number's text form without the blank that stands for a plus sign.
std::string Digits(const std::string& text) {
  // With the blank, a count of 123456 would take seven characters and lose its last digit in the
  // six-wide field.
  return !text.empty() && text[0] == ' ' ? text.substr(1) : text;
}

}  // namespace

std::string SampleHeaderBytes(const std::string& date_text, const std::string& time_text, float rate,
                              long sample_count, const std::string& text_a, const std::string& text_b) {
  std::string header(kSampleHeaderBytes, ' ');
  Place(header, kHeaderDateAt, kHeaderDateWidth, date_text);
  Place(header, kHeaderTimeAt, kHeaderTimeWidth, time_text);
  Place(header, kHeaderRateAt, kHeaderRateWidth, Digits(NumberText(rate)));
  Place(header, kHeaderBitsAt, kHeaderBitsWidth, "16");
  Place(header, kHeaderCountAt, kHeaderCountWidth, Digits(IntText(sample_count)));
  Place(header, kHeaderTextAAt, kHeaderTextAWidth, text_a);
  Place(header, kHeaderTextBAt, kHeaderTextBWidth, text_b);
  return header;
}

int WriteSampleHeader(const std::string& directory, const std::string& name, const std::string& date_text,
                      const std::string& time_text, float rate, const std::string& text_a,
                      const std::string& text_b) {
  const std::string path = directory + name;
  std::FILE* file = Pc().dos.Open(path, OpenMode::kReadWrite);
  if (file == nullptr) return -1;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  long length = ok ? std::ftell(file) : -1;
  // A new or shorter file counts as a bare header with 0 samples; 1257 bytes give (1257 - 256) / 2
  // = 500, the odd byte left out.
  if (length < kSampleHeaderBytes) length = kSampleHeaderBytes;
  const long count = (length - kSampleHeaderBytes) / 2;
  const std::string header = SampleHeaderBytes(date_text, time_text, rate, count, text_a, text_b);
  ok = ok && std::fseek(file, 0, SEEK_SET) == 0 &&
       std::fwrite(header.data(), 1, header.size(), file) == header.size();
  if (std::fclose(file) != 0) ok = false;
  return ok ? 0 : -1;
}

}  // namespace velka
