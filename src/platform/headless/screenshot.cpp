/*
 * Saves the emulated screen or another RGB picture as a PNG file, and reads PNG files back into
 * the same form. SaveScreenshot with only a path finds the screen in Pc(); the other overload
 * renders it and hands the picture to WritePng. Pixels are three bytes each, row after row without
 * padding. Failures return false, with a message if the caller gave a place for one.
 */
#include "platform/headless/screenshot.h"

#include <png.h>

#include <cstring>

#include "platform/emulated/vga_graphics.h"
#include "platform/platform.h"
#include "platform/whole_file.h"

namespace velka {

bool SaveScreenshot(const EmulatedVga& vga, const std::string& path, std::string* error) {
  RgbPicture picture;
  picture.width = 640;
  picture.height = 480;
  picture.rgb.resize(size_t{640} * 480 * 3);
  // RenderRgb gets a bare pointer, so the buffer must already have its full 640 * 480 * 3 =
  // 921,600 bytes.
  RenderRgb(vga, picture.rgb.data());
  return WritePng(picture, path, error);
}

bool WritePng(const RgbPicture& picture, const std::string& path, std::string* error) {
  // libpng would read past the end of a short buffer. The sign tests come first because a negative
  // size would turn into a huge one when cast to size_t.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3) {
    if (error != nullptr) *error = "screenshot not saved: the picture for " + path + " holds fewer pixels than its size";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // Into a temporary file beside the target, renamed over it only when the
  // whole picture is on disk: a full disk leaves the earlier picture as it
  // was.
  WholeFileWriter writer;
  if (!writer.Open(path)) {
    if (error != nullptr) *error = "screenshot not saved: " + writer.Error();
    return false;
  }
  // The row stride is width * 3, which is 1,920 for a row of 640 pixels.
  if (!png_image_write_to_stdio(&image, writer.Stream(), 0, picture.rgb.data(), picture.width * 3, nullptr)) {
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
  // The cast gives null both when no graphics is installed and when it is another kind of
  // Graphics.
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
  // Must stand between the two read calls: the first fills in the file's own format, and this
  // change makes the second convert to RGB and PNG_IMAGE_SIZE count three bytes a pixel.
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
