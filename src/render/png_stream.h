// An indexed (palette) PNG written from rows supplied band by band, so that
// the picture never has to exist whole in memory: 4 bits a pixel for up to
// sixteen colours, 8 otherwise, no row filters. The rows are cut into bands
// of a fixed size that depends on the picture alone; the bands are
// compressed side by side (fast run-length deflate, each band ending on a
// byte boundary) and joined into the one compressed stream in their order,
// so the file is the same for any number of threads.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct z_stream_s;

namespace velka {

struct PngRows {
  int width = 0;
  int height = 0;
  std::vector<std::array<uint8_t, 3>> palette;  // red, green, blue per index (1..256 entries)
  // Writes rows first..first+count-1 (top row 0) into out as the PNG holds
  // them: up to sixteen colours (4 bits) two indexes a byte, the left one in
  // the high four bits, (width + 1) / 2 bytes a row; else one index a byte.
  // Called from several threads at once for different rows.
  std::function<void(int first, int count, uint8_t* out)> rows;
};

// The picture's cut into bands: it depends on the size and colours alone.
struct PngBands {
  int depth = 4;         // bits a pixel
  size_t row_bytes = 0;  // a row and its filter byte
  int band_rows = 0;     // rows of each band but the last
  int count = 0;
};
PngBands CutPngBands(const PngRows& picture);
// Room enough for any band's compressed bytes.
size_t PngBandBound(const PngBands& bands);

// A band compressed ahead of the write (by another process, say), exactly
// as the writer would compress it.
struct ReadyBand {
  const uint8_t* data = nullptr;
  size_t size = 0;
  uint32_t adler = 1;  // of its rows as they go into the stream
  bool done = false;
};
// A compressor of bands ahead of the write, kept for band after band.
class PngBandDeflater {
 public:
  PngBandDeflater() = default;
  ~PngBandDeflater();
  PngBandDeflater(const PngBandDeflater&) = delete;
  PngBandDeflater& operator=(const PngBandDeflater&) = delete;
  // Its memory, made and touched now (else on the first band). False when
  // there is none.
  bool Start(const PngBands& bands);
  // Compresses band `b` into out[0..capacity-1]: its size and Adler-32
  // into `ready` (data and done are the caller's). False when it does not
  // fit or there is no memory: the writer then compresses it itself.
  bool Deflate(const PngRows& picture, const PngBands& bands, int b, uint8_t* out, size_t capacity,
               ReadyBand* ready);

 private:
  z_stream_s* z_ = nullptr;
  std::unique_ptr<uint8_t[]> raw_;
  size_t raw_bytes_ = 0;
};

// Writes the PNG to `path` through a temporary file renamed over it when
// complete. `ready` (may be null): bands compressed ahead, used where
// done. False with a one-line `error`; an existing file at `path` is then
// untouched.
bool WritePngRows(const PngRows& picture, const std::string& path, int threads, std::string* error,
                  const std::vector<ReadyBand>* ready = nullptr);

}  // namespace velka
