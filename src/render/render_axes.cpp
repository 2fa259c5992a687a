/*
 * Frames a finished spectrogram with a title, a frequency axis, time ticks and a colour bar, all
 * drawn into one indexed picture held in memory. The level colours come first in the palette and
 * the frame's own colours after them, so band pixels are copied as plain level numbers. The scales
 * are worked out from the global Settings and LevelTable, which must therefore still be those the
 * columns were made with. The sixteen-colour form of the palette also serves the picture without
 * axes.
 */
#include "render/render_axes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/levels.h"
#include "platform/emulated/cp437_font.h"
#include "platform/emulated/vga_dac.h"
#include "render/render.h"
#include "settings/settings.h"

namespace velka {

namespace {

// The margins bound what is drawn in them: a frequency label ends 8 pixels left of the band, so 64
// pixels hold seven glyphs, and the colour bar's labels reach 60 rows below the band's last row,
// within the 72.
constexpr int kLeftMargin = 64;
constexpr int kTopMargin = 24;
constexpr int kRightMargin = 16;
constexpr int kBottomMargin = 72;
constexpr int kGlyphWidth = 8, kGlyphHeight = 16;
constexpr int kBarCell = 24;  // colour bar: pixels per level
constexpr int kBarHeight = 12;

}  // namespace

// Each setting packs 6-bit red, green and blue into its three low bytes, red lowest. Without the
// frame there are sixteen entries, which CutPngBands stores at 4 bits a pixel; the two frame
// colours make it eighteen.
std::vector<std::array<uint8_t, 3>> LevelPalette(bool with_frame) {
  std::vector<std::array<uint8_t, 3>> palette;
  for (int i = 0; i < 16; ++i) {
    const int32_t packed = Settings.Palette[i];
    palette.push_back({Dac6To8(packed & 0x3F), Dac6To8((packed >> 8) & 0x3F), Dac6To8((packed >> 16) & 0x3F)});
  }
  if (with_frame) {
    palette.push_back({0, 0, 0});
    palette.push_back({255, 255, 255});
  }
  return palette;
}

namespace {

// Bin 0 of a column lands on the band's bottom row, so frequency rises upwards.
void PaintBand(const ColumnStore& columns, IndexedPicture* picture, int left, int top) {
  const int height = columns.Height();
  for (int x = 0; x < columns.Columns(); ++x)
    for (int y = 0; y < height; ++y) picture->Set(left + x, top + height - 1 - y, columns.At(x, y));
}

void Text(IndexedPicture* picture, int x, int y, const std::string& text) {
  for (size_t k = 0; k < text.size(); ++k) {
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    const uint8_t* glyph = kCp437Font[static_cast<uint8_t>(text[k])];
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int bit = 0; bit < kGlyphWidth; ++bit)
        if (glyph[row] & (0x80 >> bit)) picture->Set(x + static_cast<int>(k) * kGlyphWidth + bit, y + row, kFrameInk);
  }
}

void HLine(IndexedPicture* picture, int x0, int x1, int y) {
  for (int x = x0; x <= x1; ++x) picture->Set(x, y, kFrameInk);
}
void VLine(IndexedPicture* picture, int x, int y0, int y1) {
  for (int y = y0; y <= y1; ++y) picture->Set(x, y, kFrameInk);
}

// A step of 1, 2 or 5 times a power of ten, at least `minimum`.
double NiceStep(double minimum) {
  // Written as a negation so that NaN also takes this way out, before the logarithm.
  if (!(minimum > 0)) return 1;
  // For a minimum of 30 the power is 10; 10 and 20 are too small, so 50 is returned.
  const double power = std::pow(10.0, std::floor(std::log10(minimum)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= minimum) return m * power;
  return 10 * power;
}

std::string Number(double value, double step) {
  char text[32];
  // Just enough decimals for the step: 0.5 gives 1, 0.05 gives 2. The 1e-9 stops a rounding error
  // in the logarithm from adding a digit at exact powers of ten.
  const int decimals = step >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

IndexedPicture PictureWithAxes(const ColumnStore& columns, const RenderRequest& request, int analysed_columns,
                               int file_rate) {
  const SettingsBlock& st = Settings;
  const int band_width = columns.Columns(), height = columns.Height();
  // At least 448 pixels, so that the colour bar and its "dB" fit under a narrow band.
  const int inner = std::max(band_width, 16 * kBarCell + 8 * kGlyphWidth);
  IndexedPicture picture;
  picture.palette = LevelPalette(true);
  picture.Resize(kLeftMargin + inner + kRightMargin, kTopMargin + height + kBottomMargin, kFrameBackground);
  const int left = kLeftMargin, top = kTopMargin, base = top + height - 1;
  PaintBand(columns, &picture, left, top);

  // Title: file, rate (and the file's own when it was converted), FFT,
  // window.
  char converted[64] = "";
  if (static_cast<float>(file_rate) != st.SF) std::snprintf(converted, sizeof converted, " converted from %d s/s", file_rate);
  char title[320];
  std::snprintf(title, sizeof title, "%s  %g s/s%s  FFT %d  %s %d", FileName(request.input_path).c_str(),
                static_cast<double>(st.EffectiveRate), converted, st.FFT, st.WindowName.c_str(), st.WSIZE);
  Text(&picture, left, 2, title);

  // Frequency axis: the band's range as the display gives it.
  const double zoom = std::max<int>(st.ZoomFactor, 1) * 512.0;
  const double bottom_hz = st.ZoomStart / zoom * st.EffectiveRate;
  const double top_hz = (height + st.ZoomStart) / zoom * st.EffectiveRate;
  const bool khz = top_hz >= 10000;
  const double unit = khz ? 1000 : 1;
  // Labels stand at least 32 rows apart, and the step is round in the unit shown: 0 to 12000 Hz
  // over 256 rows asks for 1.5 kHz and gets 2 kHz.
  const double hz_step = NiceStep((top_hz - bottom_hz) / height * 32 / unit) * unit;
  VLine(&picture, left - 1, top, base + 1);
  // Starts at the first multiple of the step inside the band; the small tolerance keeps a tick at
  // the very top despite accumulated rounding.
  for (double f = std::ceil(bottom_hz / hz_step) * hz_step; f <= top_hz + 1e-6; f += hz_step) {
    const int y = base - static_cast<int>(std::lround((f - bottom_hz) / (top_hz - bottom_hz) * (height - 1)));
    HLine(&picture, left - 6, left - 2, y);
    const std::string label = Number(f / unit, hz_step / unit);
    Text(&picture, left - 8 - kGlyphWidth * static_cast<int>(label.size()), y - kGlyphHeight / 2, label);
  }
  Text(&picture, 2, top - kGlyphHeight - 4 < 18 ? 2 + kGlyphHeight : top - kGlyphHeight, khz ? "kHz" : "Hz");

  // Time ticks in seconds under the band.
  const double column_s = st.EffectiveRate > 0 ? static_cast<double>(st.Xstep) * std::max<int>(st.PACK, 1) / st.EffectiveRate : 0;
  const double seconds = column_s * analysed_columns;
  // The duration comes from the columns before packing to a width: 1000 columns of 0.01 s shown in
  // 500 pixels give 0.02 s a pixel, hence a tick every 2 s, 100 pixels apart.
  const double per_pixel = band_width > 0 ? seconds / band_width : 0;
  HLine(&picture, left - 1, left + band_width, base + 1);
  if (per_pixel > 0) {
    const double step = NiceStep(per_pixel * 80);
    for (double t = 0; t <= seconds + 1e-9; t += step) {
      const int x = left + static_cast<int>(std::lround(t / per_pixel));
      if (x > left + band_width) break;
      VLine(&picture, x, base + 2, base + 7);
      const std::string label = Number(t, step);
      Text(&picture, x - kGlyphWidth * static_cast<int>(label.size()) / 2, base + 9, label);
    }
    Text(&picture, left + inner - 2 * kGlyphWidth, base + 9, " s");
  }

  // Colour bar: each level with the lowest amplitude that reaches it, in dB.
  const int bar_top = base + 9 + kGlyphHeight + 6;
  for (int level = 0; level < 16; ++level) {
    const int x0 = left + level * kBarCell;
    for (int y = bar_top; y < bar_top + kBarHeight; ++y)
      for (int x = x0; x < x0 + kBarCell - 1; ++x) picture.Set(x, y, static_cast<uint8_t>(level));
    int amplitude = 0;
    while (amplitude < kLevelTableSize && LevelTable[amplitude] < level) ++amplitude;
    // Every other level is labelled, giving each label two cells of room; amplitude 0 has no
    // logarithm.
    if (level % 2 == 1 || amplitude == 0) continue;
    const std::string label = std::to_string(static_cast<int>(std::lround(20 * std::log10(static_cast<double>(amplitude)))));
    Text(&picture, x0, bar_top + kBarHeight + 2, label);
  }
  Text(&picture, left + 16 * kBarCell + 4, bar_top - 2, "dB");
  return picture;
}

}  // namespace velka
