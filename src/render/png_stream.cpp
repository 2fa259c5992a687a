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
  std::vector<uint8_t> deflated;
  uLong adler = 1;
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
// depth; null when there is no memory.
std::unique_ptr<uint8_t[]> RawRows(const PngRows& picture, const PngBands& bands, int b) {
  const int first = b * bands.band_rows;
  const int count = std::min(bands.band_rows, picture.height - first);
  std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[bands.row_bytes * count]);
  if (raw == nullptr) return raw;
  for (int r = 0; r < count; ++r) {
    uint8_t* row = &raw[r * bands.row_bytes];
    row[0] = 0;
    picture.rows(first + r, 1, row + 1);
  }
  return raw;
}

size_t RawBytes(const PngRows& picture, const PngBands& bands, int b) {
  return bands.row_bytes * std::min(bands.band_rows, picture.height - b * bands.band_rows);
}

// The compressor of every band: raw deflate (the stream's header is the
// file's own), fastest, run-length only.
bool StartDeflate(z_stream* z) { return deflateInit2(z, 1, Z_DEFLATED, -15, 8, Z_RLE) == Z_OK; }

// The band compressed as raw deflate that ends on a byte boundary (the last
// band ends the stream).
void DeflateBand(const PngRows& picture, const PngBands& bands, int b, Band* band) {
  const bool last = b + 1 == bands.count;
  std::unique_ptr<uint8_t[]> raw = RawRows(picture, bands, b);
  if (raw == nullptr) {
    band->failed = true;
    return;
  }
  const size_t raw_bytes = RawBytes(picture, bands, b);
  band->adler = adler32_z(1, raw.get(), raw_bytes);
  z_stream z{};
  if (!StartDeflate(&z)) {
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

PngBands CutPngBands(const PngRows& picture) {
  PngBands bands;
  if (picture.width <= 0 || picture.height <= 0) return bands;
  bands.depth = picture.palette.size() <= 16 ? 4 : 8;
  bands.row_bytes = 1 + (bands.depth == 4 ? (static_cast<size_t>(picture.width) + 1) / 2 : picture.width);
  bands.band_rows = static_cast<int>(std::clamp<size_t>(kBandBytes / bands.row_bytes, 1, picture.height));
  bands.count = (picture.height + bands.band_rows - 1) / bands.band_rows;
  return bands;
}

size_t PngBandBound(const PngBands& bands) {
  // zlib's bound for any settings, and the few bytes a flush adds to it.
  return deflateBound(nullptr, static_cast<uLong>(bands.row_bytes * bands.band_rows)) + 16;
}

PngBandDeflater::~PngBandDeflater() {
  if (z_ != nullptr) deflateEnd(z_);
  delete z_;
}

bool PngBandDeflater::Start(const PngBands& bands) {
  if (z_ != nullptr) return true;
  // Any band of a picture no wider than `bands`' fits.
  raw_bytes_ = std::max(bands.row_bytes * bands.band_rows, kBandBytes);
  raw_.reset(new (std::nothrow) uint8_t[raw_bytes_]);
  z_ = new (std::nothrow) z_stream{};
  if (raw_ == nullptr || z_ == nullptr || !StartDeflate(z_)) {
    delete z_;
    z_ = nullptr;
    return false;
  }
  // A band of nothing, thrown away: the compressor's memory is in place
  // before the first band (a reset compressor is a fresh one).
  std::fill(raw_.get(), raw_.get() + raw_bytes_, uint8_t{0});
  uint8_t piece[1 << 12];
  z_->next_in = raw_.get();
  z_->avail_in = static_cast<uInt>(raw_bytes_);
  do {
    z_->next_out = piece;
    z_->avail_out = sizeof piece;
  } while (deflate(z_, Z_FINISH) == Z_OK);
  return deflateReset(z_) == Z_OK;
}

bool PngBandDeflater::Deflate(const PngRows& picture, const PngBands& bands, int b, uint8_t* out, size_t capacity,
                              ReadyBand* ready) {
  if (!Start(bands) || bands.row_bytes * bands.band_rows > raw_bytes_) return false;
  const int first = b * bands.band_rows;
  const int count = std::min(bands.band_rows, picture.height - first);
  for (int r = 0; r < count; ++r) {
    uint8_t* row = &raw_[r * bands.row_bytes];
    row[0] = 0;
    picture.rows(first + r, 1, row + 1);
  }
  const size_t raw_bytes = RawBytes(picture, bands, b);
  z_->next_in = raw_.get();
  z_->avail_in = static_cast<uInt>(raw_bytes);
  z_->next_out = out;
  z_->avail_out = static_cast<uInt>(capacity);
  const bool last = b + 1 == bands.count;
  const int result = deflate(z_, last ? Z_FINISH : Z_SYNC_FLUSH);
  // A band that does not fit is left to the writer (no room left may mean
  // output still waiting).
  const bool whole = z_->avail_out > 0 && z_->avail_in == 0 && (last ? result == Z_STREAM_END : result == Z_OK);
  ready->size = capacity - z_->avail_out;
  ready->adler = static_cast<uint32_t>(adler32_z(1, raw_.get(), raw_bytes));
  return deflateReset(z_) == Z_OK && whole;
}

bool WritePngRows(const PngRows& picture, const std::string& path, int threads, std::string* error,
                  const std::vector<ReadyBand>* ready) {
  if (picture.width <= 0 || picture.height <= 0 || picture.palette.empty() || picture.palette.size() > 256) {
    *error = "nothing to write to " + path;
    return false;
  }
  const PngBands cut = CutPngBands(picture);
  const int depth = cut.depth;
  std::vector<Band> bands(cut.count);
  // Bands compressed ahead are used as they are; the rest are compressed here.
  std::vector<int> missing;
  std::vector<char> ahead(cut.count, 0);
  for (int b = 0; b < cut.count; ++b) {
    ahead[b] = ready != nullptr && static_cast<size_t>(b) < ready->size() && (*ready)[b].done;
    if (!ahead[b]) missing.push_back(b);
  }
  SideBySide(static_cast<int>(missing.size()), threads,
             [&](int m) { DeflateBand(picture, cut, missing[m], &bands[missing[m]]); });
  uLong adler = 1;
  for (int b = 0; b < cut.count; ++b) {
    const bool done = ahead[b] != 0;
    if (bands[b].failed) {
      *error = "cannot write " + path + " (out of memory)";
      return false;
    }
    const uLong band_adler = done ? (*ready)[b].adler : bands[b].adler;
    adler = adler32_combine(adler, band_adler, static_cast<z_off_t>(RawBytes(picture, cut, b)));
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
  for (int b = 0; b < cut.count && written; ++b) {
    const bool done = ahead[b] != 0;
    const uint8_t* data = done ? (*ready)[b].data : bands[b].deflated.data();
    const size_t size = done ? (*ready)[b].size : bands[b].deflated.size();
    if (size > 0) written = WriteChunk(file, "IDAT", data, size);
  }
  written = written && WriteChunk(file, "IDAT", trailer.data(), trailer.size()) && WriteChunk(file, "IEND", nullptr, 0);
  // A failed write leaves its message; the temporary file goes with `file`.
  if (!written || !file.Commit()) {
    *error = file.Error().empty() ? "cannot write " + path : file.Error();
    return false;
  }
  return true;
}

}  // namespace velka
