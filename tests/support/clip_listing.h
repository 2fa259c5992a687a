// The lines of CLIPS.DAT read back: name, event number, event time, clip
// start and clip length, comma-separated, CR LF after each.
#pragma once
#include <string>
#include <vector>

#include "platform/number_text.h"
#include "support/dos_text_lines.h"

namespace velka::test {

struct ClipLine {
  std::string name;
  long event = 0;
  double event_s = 0, start_s = 0, length_s = 0;
};

// Empty when a line has not five fields.
inline std::vector<ClipLine> ReadClipLines(const std::string& file) {
  std::vector<ClipLine> lines;
  for (const std::string& line : CrLfLines(file)) {
    const std::vector<std::string> f = CommaFields(line);
    if (f.size() != 5) return {};
    lines.push_back({f[0], static_cast<long>(TextValue(f[1])), TextValue(f[2]), TextValue(f[3]), TextValue(f[4])});
  }
  return lines;
}

}  // namespace velka::test
