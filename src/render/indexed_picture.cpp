#include "render/indexed_picture.h"

#include <png.h>

#include <cstring>

#include "platform/whole_file.h"

namespace velka {

bool WriteIndexedPng(const IndexedPicture& picture, const std::string& path, std::string* error) {
  if (picture.width <= 0 || picture.height <= 0 || picture.palette.empty() || picture.palette.size() > 256) {
    *error = "nothing to write to " + path;
    return false;
  }
  WholeFileWriter file;
  if (!file.Open(path)) {
    *error = file.Error();
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(picture.palette.size());
  // Quick compression: a picture of 16 levels packs well enough, and the
  // default effort would cost more than the whole analysis.
  image.flags = PNG_IMAGE_FLAG_FAST;
  if (!png_image_write_to_stdio(&image, file.Stream(), 0, picture.pixels.data(), picture.width,
                                picture.palette.data())) {
    *error = "cannot write " + path + " (" + image.message + ")";
    png_image_free(&image);
    return false;
  }
  if (!file.Commit()) {
    *error = file.Error();
    return false;
  }
  return true;
}

}  // namespace velka
