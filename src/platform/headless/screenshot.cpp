#include "platform/headless/screenshot.h"

#include <png.h>

#include <cstring>

#include "platform/emulated/vga_graphics.h"
#include "platform/platform.h"
#include "platform/whole_file.h"

namespace velka {

bool SaveScreenshot(const EmulatedVga& vga, const std::string& path, std::string* error) {
  std::vector<uint8_t> rgb(size_t{640} * 480 * 3);
  RenderRgb(vga, rgb.data());
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 640;
  image.height = 480;
  image.format = PNG_FORMAT_RGB;
  // Into a temporary file beside the target, renamed over it only when the
  // whole picture is on disk: a full disk leaves the earlier picture as it
  // was.
  WholeFileWriter writer;
  if (!writer.Open(path)) {
    if (error != nullptr) *error = "screenshot not saved: " + writer.Error();
    return false;
  }
  if (!png_image_write_to_stdio(&image, writer.Stream(), 0, rgb.data(), 640 * 3, nullptr)) {
    if (error != nullptr) *error = "screenshot not saved: cannot write " + path + " (" + image.message + ")";
    png_image_free(&image);
    return false;  // the writer drops the temporary file
  }
  if (!writer.Commit()) {
    if (error != nullptr) *error = "screenshot not saved: " + writer.Error();
    return false;
  }
  return true;
}

bool SaveScreenshot(const std::string& path, std::string* error) {
  const auto* screen = dynamic_cast<const VgaGraphics*>(Pc().graphics);
  if (screen == nullptr) {
    if (error != nullptr) *error = "no emulated screen to take a screenshot of";
    return false;
  }
  return SaveScreenshot(screen->Vga(), path, error);
}

bool ReadPng(const std::string& path, RgbPicture* picture, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    if (error != nullptr) *error = "cannot read the picture " + path + " (" + image.message + ")";
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  picture->width = static_cast<int>(image.width);
  picture->height = static_cast<int>(image.height);
  picture->rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr)) {
    if (error != nullptr) *error = "cannot read the picture " + path + " (" + image.message + ")";
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace velka
