// A render's picture may be far wider than the PNG library's default limit
// of 1,000,000 pixels (a few hours of sound); the writer takes any width the
// format allows. Read back here with the library's limits raised as well.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/temp_folder.h"
#include "render/indexed_picture.h"

namespace velka {
namespace {

struct ReadBack {
  png_uint_32 width = 0, height = 0;
  std::vector<std::vector<uint8_t>> rows;  // one palette index a byte
};

bool ReadIndexedPng(const std::string& path, ReadBack* out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_init_io(png, file);
  png_read_info(png, info);
  out->width = png_get_image_width(png, info);
  out->height = png_get_image_height(png, info);
  png_set_packing(png);  // 4-bit indexes to one a byte
  png_read_update_info(png, info);
  out->rows.assign(out->height, std::vector<uint8_t>(png_get_rowbytes(png, info)));
  for (auto& row : out->rows) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

TEST(WidePicture, APictureWiderThanTheLibrarysDefaultLimitIsWrittenWhole) {
  test::TempFolder folder;
  constexpr int kWidth = 1'000'001;
  IndexedPicture picture;
  picture.Resize(kWidth, 2, 0);
  for (int i = 0; i < 16; ++i) picture.palette.push_back({static_cast<uint8_t>(i * 16), 0, 0});
  for (int x = 0; x < kWidth; ++x) {
    picture.Set(x, 0, static_cast<uint8_t>(x % 16));
    picture.Set(x, 1, static_cast<uint8_t>((x / 1000) % 16));
  }
  const std::string path = folder / "wide.png";
  std::string error;
  ASSERT_TRUE(WriteIndexedPng(picture, path, 4, &error)) << error;
  ReadBack back;
  ASSERT_TRUE(ReadIndexedPng(path, &back));
  ASSERT_EQ(back.width, static_cast<png_uint_32>(kWidth));
  ASSERT_EQ(back.height, 2u);
  for (int x = 0; x < kWidth; ++x) {
    ASSERT_EQ(back.rows[0][x], x % 16) << x;
    ASSERT_EQ(back.rows[1][x], (x / 1000) % 16) << x;
  }
}

}  // namespace
}  // namespace velka
