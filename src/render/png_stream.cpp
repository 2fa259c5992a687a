#include "render/png_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "platform/whole_file.h"
#include "render/side_by_side.h"

namespace velka {

namespace {

// Uncompressed bytes a band aims at (at least one row): large enough that
// the end of a band costs little in size (the file grows by a few per cent
// against one stream), small enough that each thread's buffers stay small
// and a picture of a minute already has bands for several threads.
constexpr size_t kBandBytes = 64 * 1024;

// The file's buffer: a picture of a minute goes out in one write.
constexpr size_t kWriteBufferBytes = 256 * 1024;

struct Band {
  int first = 0;
  int count = 0;
  std::vector<uint8_t> deflated;
  uLong adler = 1;
  size_t raw_bytes = 0;
  bool failed = false;
};

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

// One chunk: length, type, data, CRC of type and data.
bool WriteChunk(WholeFileWriter& file, const char* type, const uint8_t* data, size_t size) {
  std::vector<uint8_t> head;
  Put32(&head, static_cast<uint32_t>(size));
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  if (size > 0) crc = crc32_z(crc, data, size);
  std::vector<uint8_t> tail;
  Put32(&tail, static_cast<uint32_t>(crc));
  return file.Write(head.data(), head.size()) && (size == 0 || file.Write(data, size)) &&
         file.Write(tail.data(), tail.size());
}

// The band's rows, each behind its filter byte (0: none), packed to the
// depth, compressed as raw deflate that ends on a byte boundary (the last
// band ends the stream).
void DeflateBand(const PngRows& picture, size_t row_bytes, bool last, Band* band) {
  // Each row straight behind its filter byte, as the stream holds it.
  std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[row_bytes * band->count]);
  if (raw == nullptr) {
    band->failed = true;
    return;
  }
  for (int r = 0; r < band->count; ++r) {
    uint8_t* row = &raw[r * row_bytes];
    row[0] = 0;
    picture.rows(band->first + r, 1, row + 1);
  }
  const size_t raw_bytes = row_bytes * band->count;
  band->raw_bytes = raw_bytes;
  band->adler = adler32_z(1, raw.get(), raw_bytes);
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) {
    band->failed = true;
    return;
  }
  z.next_in = raw.get();
  z.avail_in = static_cast<uInt>(raw_bytes);
  // Out in pieces, so that the band keeps only what it makes.
  uint8_t piece[1 << 15];
  int result = Z_OK;
  do {
    z.next_out = piece;
    z.avail_out = sizeof piece;
    result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    band->deflated.insert(band->deflated.end(), piece, piece + (sizeof piece - z.avail_out));
  } while (result == Z_OK && (z.avail_out == 0 || z.avail_in != 0));
  band->failed = last ? result != Z_STREAM_END : (result != Z_OK && result != Z_BUF_ERROR) || z.avail_in != 0;
  deflateEnd(&z);
}

}  // namespace

bool WritePngRows(const PngRows& picture, const std::string& path, int threads, std::string* error) {
  if (picture.width <= 0 || picture.height <= 0 || picture.palette.empty() || picture.palette.size() > 256) {
    *error = "nothing to write to " + path;
    return false;
  }
  const int depth = picture.palette.size() <= 16 ? 4 : 8;
  const size_t row_bytes = 1 + (depth == 4 ? (static_cast<size_t>(picture.width) + 1) / 2 : picture.width);
  const int band_rows = static_cast<int>(std::clamp<size_t>(kBandBytes / row_bytes, 1, picture.height));
  std::vector<Band> bands((picture.height + band_rows - 1) / band_rows);
  for (size_t b = 0; b < bands.size(); ++b) {
    bands[b].first = static_cast<int>(b) * band_rows;
    bands[b].count = std::min(band_rows, picture.height - bands[b].first);
  }
  SideBySide(static_cast<int>(bands.size()), threads, [&](int b) {
    DeflateBand(picture, row_bytes, b + 1 == static_cast<int>(bands.size()), &bands[b]);
  });
  uLong adler = 1;
  for (const Band& band : bands) {
    if (band.failed) {
      *error = "cannot write " + path + " (out of memory)";
      return false;
    }
    adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.raw_bytes));
  }

  WholeFileWriter file;
  if (!file.Open(path)) {
    *error = file.Error();
    return false;
  }
  // The chunks go out in few large writes rather than two for each band.
  if (file.Stream() != nullptr) setvbuf(file.Stream(), nullptr, _IOFBF, kWriteBufferBytes);
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(&header, static_cast<uint32_t>(picture.width));
  Put32(&header, static_cast<uint32_t>(picture.height));
  header.insert(header.end(), {static_cast<uint8_t>(depth), 3, 0, 0, 0});  // palette, deflate, no filters, no interlace
  std::vector<uint8_t> palette;
  for (const auto& colour : picture.palette) palette.insert(palette.end(), colour.begin(), colour.end());
  // The stream's header (deflate, 32 KB window, fastest) and, after the
  // last band, the Adler-32 of all rows.
  const uint8_t kStreamHeader[2] = {0x78, 0x01};
  std::vector<uint8_t> trailer;
  Put32(&trailer, static_cast<uint32_t>(adler));
  bool written = file.Write(kSignature, sizeof kSignature) && WriteChunk(file, "IHDR", header.data(), header.size()) &&
                 WriteChunk(file, "PLTE", palette.data(), palette.size()) &&
                 WriteChunk(file, "IDAT", kStreamHeader, sizeof kStreamHeader);
  for (const Band& band : bands)
    if (written && !band.deflated.empty()) written = WriteChunk(file, "IDAT", band.deflated.data(), band.deflated.size());
  written = written && WriteChunk(file, "IDAT", trailer.data(), trailer.size()) && WriteChunk(file, "IEND", nullptr, 0);
  // A failed write leaves its message; the temporary file goes with `file`.
  if (!written || !file.Commit()) {
    *error = file.Error().empty() ? "cannot write " + path : file.Error();
    return false;
  }
  return true;
}

}  // namespace velka
