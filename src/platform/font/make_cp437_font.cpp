// Build-time generator: reads a unifont .hex file ("CODEPOINT:HEX" lines,
// 32 hex digits for an 8 x 16 glyph) and writes a C++ source holding the
// 8 x 16 glyphs of the 256 code page 437 characters.
//   make_cp437_font UNIFONT.hex OUTPUT.cpp
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>

#include "platform/code_page_437.h"

namespace {

bool ParseGlyph(const std::string& hex, unsigned char rows[16]) {
  if (hex.size() != 32) return false;
  for (int r = 0; r < 16; ++r) {
    const std::string byte = hex.substr(2 * r, 2);
    char* end = nullptr;
    const long v = std::strtol(byte.c_str(), &end, 16);
    if (end != byte.c_str() + 2) return false;
    rows[r] = static_cast<unsigned char>(v);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_cp437_font UNIFONT.hex OUTPUT.cpp\n");
    return 2;
  }
  std::unordered_map<char32_t, bool> wanted;
  for (int ch = 0; ch < 256; ++ch) wanted[velka::Cp437ToUnicode(static_cast<uint8_t>(ch))] = true;

  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "make_cp437_font: cannot read %s (install the unifont package)\n", argv[1]);
    return 1;
  }
  std::unordered_map<char32_t, std::string> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const char32_t code = static_cast<char32_t>(std::strtoul(line.substr(0, colon).c_str(), nullptr, 16));
    if (wanted.count(code)) glyphs[code] = line.substr(colon + 1);
  }

  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::fprintf(stderr, "make_cp437_font: cannot write %s: %s\n", argv[2], std::strerror(errno));
    return 1;
  }
  std::fprintf(out, "// Generated at build time from %s; do not edit.\n", argv[1]);
  std::fprintf(out, "#include \"platform/emulated/cp437_font.h\"\n\nnamespace velka {\n\n");
  std::fprintf(out, "const uint8_t kCp437Font[256][16] = {\n");
  int failures = 0;
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t u = velka::Cp437ToUnicode(static_cast<uint8_t>(ch));
    unsigned char rows[16] = {};
    const auto found = glyphs.find(u);
    if (found == glyphs.end() || !ParseGlyph(found->second, rows)) {
      std::fprintf(stderr, "make_cp437_font: no 8x16 glyph for U+%04X (code page 437 byte 0x%02X)\n",
                   static_cast<unsigned>(u), ch);
      ++failures;
    }
    std::fprintf(out, "    {");
    for (int r = 0; r < 16; ++r) std::fprintf(out, "0x%02X%s", rows[r], r < 15 ? ", " : "");
    std::fprintf(out, "},  // 0x%02X U+%04X\n", ch, static_cast<unsigned>(u));
  }
  std::fprintf(out, "};\n\n}  // namespace velka\n");
  if (std::fclose(out) != 0 || failures != 0) {
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
