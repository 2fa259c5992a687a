// A saved picture read back by an independent decoder, SDL's BMP loader:
// the size, and every pixel's colour index and palette colour.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "display/colour_map.h"
#include "output/image_files.h"
#include "output/output_fixture.h"

namespace velka {
namespace {

class BmpDecoder : public testing::OutputTest {};

TEST_F(BmpDecoder, SdlReadsTheSavedScreenPixelForPixel) {
  PaintPattern();
  ApplyColourMap(7);
  std::string error;
  ASSERT_EQ(WriteScreenBmp("DECODE.BMP", &error), 0) << error;
  SDL_Surface* surface = SDL_LoadBMP((folder_ / "DECODE.BMP").c_str());
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  EXPECT_EQ(surface->w, 640);
  EXPECT_EQ(surface->h, 480);
  ASSERT_EQ(surface->format->BitsPerPixel, 8) << "SDL widens 4-bit pictures to one index per byte";
  ASSERT_NE(surface->format->palette, nullptr);
  ASSERT_EQ(SDL_LockSurface(surface), 0);
  // Mismatches are counted and checked once, so a badly decoded picture gives one failure instead
  // of up to 307,200.
  int wrong = 0;
  const uint8_t* pixels = static_cast<const uint8_t*>(surface->pixels);
  // Rows are stepped by the surface's pitch, not by 640, because SDL may pad a row.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) wrong += pixels[y * surface->pitch + x] != Pixel(x, y);
  SDL_UnlockSurface(surface);
  EXPECT_EQ(wrong, 0);
  for (int i = 0; i < 16; ++i) {
    const SDL_Color c = surface->format->palette->colors[i];
    const int32_t p = Settings.Palette[i];
    // A palette entry holds red in its low byte, then green, then blue, with 63 as full strength.
    // Times four, 63 gives 252, so a red-only entry of 63 reads back as 252, but an entry with all
    // three at 63 must come back as 255, 255, 255.
    const bool white = p == 63 + 256 * 63 + 65536 * 63;
    EXPECT_EQ(c.r, white ? 255 : (p & 0xFF) * 4) << i;
    EXPECT_EQ(c.g, white ? 255 : ((p >> 8) & 0xFF) * 4) << i;
    EXPECT_EQ(c.b, white ? 255 : ((p >> 16) & 0xFF) * 4) << i;
  }
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace velka
