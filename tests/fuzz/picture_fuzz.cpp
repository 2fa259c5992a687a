// The readers of pictures drawn into the screen: the BMP viewer, the PCX
// logo (at any position, on or off the screen) and the plane files. The
// first byte picks the reader, the next four the logo's position; the rest is
// the file. Whatever the bytes, each answers with one of its results, a
// refused BMP or plane file leaves the screen as it was, and every message is
// one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_pc.h"
#include "output/image_files.h"
#include "output/pcx_logo.h"
#include "platform/emulated/emulated_screen.h"

namespace {

using velka::EmulatedScreen;

EmulatedScreen& Screen() {
  static EmulatedScreen* screen = [] {
    velka::fuzz::PcFolder();  // the PC first
    auto* installed = new EmulatedScreen();
    if (!installed->Install(velka::Pc())) std::abort();
    return installed;
  }();
  return *screen;
}

// A cheap fingerprint of the four planes above the message row, to see that
// nothing was drawn.
uint64_t Planes() {
  uint64_t hash = 1469598103934665603ull;
  const auto& memory = Screen().Vga().Memory();
  for (int p = 0; p < 4; ++p)
    for (int offset = 0; offset < 464 * 80; offset += 7) hash = (hash ^ memory.PlaneByte(p, offset)) * 1099511628211ull;
  return hash;
}

bool OneLine(const std::string& text) { return text.find('\n') == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velka;
  if (size < 5) return 0;
  Screen();
  const int kind = data[0] % 3;
  const int x = static_cast<int16_t>(data[1] | data[2] << 8) % 2000;
  const int y = static_cast<int16_t>(data[3] | data[4] << 8) % 2000;
  data += 5;
  size -= 5;
  if (kind == 0) {
    fuzz::WriteInput("F.BMP", data, size);
    const uint64_t before = Planes();
    std::string error;
    const int status = ShowBmpFile("F.BMP", &error);
    if (status != 0 && status != -2) std::abort();  // the file is there
    if (status == -2 && (error.empty() || !OneLine(error) || Planes() != before)) std::abort();
  } else if (kind == 1) {
    fuzz::WriteInput("F.PCX", data, size);
    const int status = DrawPcxLogo("F.PCX", x, y);
    if (status != kPcxDrawn && status != kPcxNotPcx) std::abort();
  } else {
    fuzz::WriteInput("F.vg1", data, size);
    const uint64_t before = Planes();
    const int status = LoadPlanes("F", 1);
    if (status != 0 && status != -1) std::abort();
    if (status == -1 && Planes() != before) std::abort();
  }
  return 0;
}
