// The screen as a PNG picture: 640 x 480, 8-bit RGB, every pixel's colour
// index shown through the current palette.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/emulated/emulated_vga.h"

namespace velka {

// false with `error` set (one line) when the file cannot be written; an
// earlier file of that name is then left as it was.
bool SaveScreenshot(const EmulatedVga& vga, const std::string& path, std::string* error);
// The same for the emulated screen installed in Pc() (SDL or headless);
// false with `error` set when there is none.
bool SaveScreenshot(const std::string& path, std::string* error);

// An RGB picture read back from a PNG file, three bytes per pixel.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};
bool ReadPng(const std::string& path, RgbPicture* picture, std::string* error);
// Writes an RGB picture as a PNG file; false with `error` set (one line).
bool WritePng(const RgbPicture& picture, const std::string& path, std::string* error);

}  // namespace velka
