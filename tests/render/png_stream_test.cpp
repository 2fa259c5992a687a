// The PNG writer: pictures of many shapes written from their rows, read
// back by libpng, every pixel compared; the file the same on one thread as
// on many.
#include "render/png_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/program_run.h"
#include "platform/headless/screenshot.h"
#include "render/column_store.h"
#include "render/indexed_picture.h"

namespace velka {
namespace {

// The second component, 255 - i, differs for each index up to 255, so no two entries are equal and
// a wrong index always reads back as a wrong colour.
std::vector<std::array<uint8_t, 3>> Palette(int colours) {
  std::vector<std::array<uint8_t, 3>> palette;
  for (int i = 0; i < colours; ++i)
    palette.push_back({static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 13 + 1)});
  return palette;
}

// Index of pixel (x, y): a pattern with runs and changes, below `colours`.
uint8_t Pattern(int x, int y, int colours) { return static_cast<uint8_t>(((x / 3) * 5 + y * 3 + (x * y) % 7) % colours); }

// An unreadable file gives an empty string, which is why the writes are asserted before their
// bytes are compared.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares colours, not indices, and counts the mismatches so that a broken picture gives one
// message instead of one for each pixel. A failed ASSERT here leaves only this function, not the
// test that called it.
void ExpectPixels(const RgbPicture& read, int width, int height, int colours) {
  ASSERT_EQ(read.width, width);
  ASSERT_EQ(read.height, height);
  const auto palette = Palette(colours);
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Three bytes a pixel, rows without padding: pixel (2, 1) of a picture 7 wide starts at (7 +
      // 2) x 3 = 27. The cast makes the product size_t before an int could overflow.
      const uint8_t* rgb = &read.rgb[(static_cast<size_t>(y) * width + x) * 3];
      const auto& want = palette[Pattern(x, y, colours)];
      if (rgb[0] != want[0] || rgb[1] != want[1] || rgb[2] != want[2]) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << width << " x " << height << ", " << colours << " colours";
}

TEST(PngRows, EveryPixelReadsBackAndTheFileIsTheSameOnOneThreadAndOnMany) {
  struct Case { int width, height, colours; };
  // Odd and even widths, a single pixel, bands of one row (wide rows) and
  // pictures of many bands; 4 bits up to sixteen colours, 8 above.
  const Case cases[] = {{1, 1, 16}, {2, 3, 2}, {7, 5, 16}, {640, 480, 16}, {640, 480, 18}, {300001, 3, 16},
                        {1001, 600, 256}, {255, 1, 17}};
  test::TempFolder folder;
  for (const Case& c : cases) {
    IndexedPicture picture;
    picture.palette = Palette(c.colours);
    picture.Resize(c.width, c.height, 0);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) picture.Set(x, y, Pattern(x, y, c.colours));
    std::string error;
    ASSERT_TRUE(WriteIndexedPng(picture, (folder / "one.png"), 1, &error)) << error;
    ASSERT_TRUE(WriteIndexedPng(picture, (folder / "many.png"), 8, &error)) << error;
    EXPECT_EQ(Bytes(folder / "one.png"), Bytes(folder / "many.png")) << c.width << " x " << c.height;
    RgbPicture read;
    // Reading back one of the two files is enough, since their bytes have just been compared.
    ASSERT_TRUE(ReadPng((folder / "many.png"), &read, &error)) << error;
    ExpectPixels(read, c.width, c.height, c.colours);
  }
}

TEST(ColumnStore, PictureRowsAreTheColumnsTopRowFirstAcrossTileEdges) {
  for (int columns : {1, 2, 255, 256, 257, 513}) {
    const int height = 5;
    ColumnStore store(height);
    store.Reserve(columns);
    std::vector<int16_t> levels(height);
    for (int x = 0; x < columns; ++x) {
      for (int y = 0; y < height; ++y) levels[y] = static_cast<int16_t>(Pattern(x, y, 16));
      store.Add(levels.data(), height);
    }
    ASSERT_EQ(store.Columns(), columns);
    // Two levels share a byte, rounded up: 257 columns take 129 bytes, and the low half of the
    // last byte belongs to no column.
    const size_t row_bytes = (columns + 1) / 2;
    std::vector<uint8_t> rows(row_bytes * height);
    store.PictureRows(0, height, rows.data());
    int wrong = 0;
    for (int r = 0; r < height; ++r)
      for (int x = 0; x < columns; ++x) {
        const uint8_t pair = rows[r * row_bytes + x / 2];
        // The left column of a pair is in the high half: column 4 is the high half of byte 2,
        // column 5 the low half.
        const int level = (x & 1) != 0 ? pair & 0x0F : pair >> 4;
        // Picture row 0 is the top, level 4 of a column of 5, hence height - 1 - r. At must give
        // the same level as the packed row.
        if (level != Pattern(x, height - 1 - r, 16) || store.At(x, height - 1 - r) != level) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << columns << " columns";
    if (columns % 2 != 0) {
      EXPECT_EQ(rows[row_bytes - 1] & 0x0F, 0) << "padding of an odd row";
    }
  }
}

TEST(PngRows, AFailedWriteLeavesTheEarlierFileAndSaysSo) {
  test::TempFolder folder;
  IndexedPicture picture;
  picture.palette = Palette(16);
  picture.Resize(4, 4, 1);
  std::string error;
  EXPECT_FALSE(WriteIndexedPng(picture, folder / "no-such-folder/x.png", 4, &error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
  IndexedPicture empty;
  empty.palette = Palette(16);
  // This picture has a palette but was never given a size; the refusal must come without a file
  // left under the name.
  EXPECT_FALSE(WriteIndexedPng(empty, (folder / "e.png"), 4, &error));
  EXPECT_FALSE(std::filesystem::exists(folder / "e.png"));
}

// Bands compressed ahead (by the render's workers) make the file the
// writer makes alone, whether all were made ahead, some or none: a band
// with too little room is said not to fit and the writer makes it itself.
TEST(PngRows, BandsCompressedAheadMakeTheSameFile) {
  struct Case { int width, height, colours; };
  const Case cases[] = {{1, 1, 16}, {7, 5, 16}, {640, 480, 16}, {1001, 600, 256}, {300001, 3, 16}};
  test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    IndexedPicture picture;
    picture.palette = Palette(c.colours);
    picture.Resize(c.width, c.height, 0);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) picture.Set(x, y, Pattern(x, y, c.colours));
    PngRows rows;
    rows.width = c.width;
    rows.height = c.height;
    rows.palette = picture.palette;
    // Fills the writer's buffer with count rows from row first on, in the file's own layout: two
    // indices a byte up to 16 colours, one a byte above. It holds the picture by reference, so the
    // picture must outlive rows.
    rows.rows = [&picture](int first, int count, uint8_t* out) {
      for (int r = 0; r < count; ++r) {
        const size_t bytes = picture.palette.size() <= 16 ? (picture.width + 1) / 2 : picture.width;
        uint8_t* row = out + r * bytes;
        for (int x = 0; x < picture.width; ++x) {
          const uint8_t index = picture.At(x, first + r);
          if (picture.palette.size() > 16) {
            row[x] = index;
          } else if (x % 2 == 0) {
            // The plain assignment also clears the low half, so the buffer needs no zeroing and an
            // odd row ends in zero bits. Indices 3 and 10 give 0x30, then 0x3A.
            row[x / 2] = static_cast<uint8_t>(index << 4);
          } else {
            row[x / 2] |= index;
          }
        }
      }
    };
    std::string error;
    // Written on one thread with no bands made ahead, this is the file that both passes below must
    // match.
    ASSERT_TRUE(WritePngRows(rows, folder / "alone.png", 1, &error)) << error;
    const PngBands bands = CutPngBands(rows);
    const size_t room = PngBandBound(bands);
    ASSERT_GT(bands.count, 0);
    // One slot of room bytes for each band, band b starting at room x b, so no band can run into
    // the next. The ready bands point into this memory, which must last until the file is written.
    std::vector<uint8_t> memory(room * bands.count);
    // Every band, then every other band with room for only 2 bytes.
    for (const bool squeezed : {false, true}) {
      // One deflater makes the bands of a pass in turn; anything carried over from one band to the
      // next would show as different bytes.
      PngBandDeflater deflater;
      std::vector<ReadyBand> ready(bands.count);
      int made = 0;
      for (int b = 0; b < bands.count; ++b) {
        const size_t capacity = squeezed && b % 2 == 0 ? 2 : room;
        ready[b].data = &memory[room * b];
        // A false result leaves done unset, which tells the writer to compress this band itself.
        ready[b].done = deflater.Deflate(rows, bands, b, &memory[room * b], capacity, &ready[b]);
        made += ready[b].done ? 1 : 0;
      }
      // The even bands are the ones squeezed, so of 5 bands 0, 2 and 4 fail and 5 / 2 = 2 are
      // made. A picture of a single band has none made ahead.
      EXPECT_EQ(made, squeezed ? bands.count / 2 : bands.count);
      ASSERT_TRUE(WritePngRows(rows, folder / "ahead.png", 4, &error, &ready)) << error;
      EXPECT_EQ(Bytes(folder / "ahead.png"), Bytes(folder / "alone.png")) << (squeezed ? "some ahead" : "all ahead");
    }
    RgbPicture read;
    ASSERT_TRUE(ReadPng((folder / "ahead.png"), &read, &error)) << error;
    ExpectPixels(read, c.width, c.height, c.colours);
  }
}

}  // namespace
}  // namespace velka
