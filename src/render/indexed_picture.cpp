#include "render/indexed_picture.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>

#include "platform/whole_file.h"

namespace velka {

namespace {

// libpng reports a failure by a jump back here; nothing with a destructor
// lives between the setjmp and the calls that may jump, and the message is
// copied into a plain buffer.
struct PngFailure {
  char message[160] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Writes the PNG stream of the picture to `file`: 4 bits a pixel for up to
// sixteen colours, 8 otherwise; no row filters and quick run-length
// compression, which suit a picture of a few flat levels. False with the
// library's message in `failure`.
bool EncodePng(const IndexedPicture& picture, std::FILE* file, PngFailure* failure) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  // The library's own default refuses pictures over 1,000,000 pixels wide,
  // which a render of a few hours makes; the format itself allows 2^31 - 1.
  png_set_user_limits(png, kPngLargestSide, kPngLargestSide);
  const int depth = picture.palette.size() <= 16 ? 4 : 8;
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), depth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (size_t i = 0; i < picture.palette.size(); ++i)
    colours[i] = png_color{picture.palette[i][0], picture.palette[i][1], picture.palette[i][2]};
  png_set_PLTE(png, info, colours, static_cast<int>(picture.palette.size()));
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  if (depth < 8) png_set_packing(png);  // one index a byte in, packed out
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, &picture.pixels[static_cast<size_t>(y) * picture.width]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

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
  PngFailure failure;
  if (!EncodePng(picture, file.Stream(), &failure)) {
    *error = "cannot write " + path + " (" + (failure.message[0] ? failure.message : "out of memory") + ")";
    return false;
  }
  if (!file.Commit()) {
    *error = file.Error();
    return false;
  }
  return true;
}

}  // namespace velka
