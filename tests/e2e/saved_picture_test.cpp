// A picture saved with the image key from a paused headless run, read back
// by an independent decoder (SDL's BMP loader): 640 x 480, every pixel the
// colour index the screen had, the palette the screen showed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/live_run.h"
#include "acquisition/run_entries.h"
#include "platform/keyboard.h"
#include "platform/temp_folder.h"
#include "settings/settings.h"

namespace velka {
namespace {

using test::LivePc;

// Hands on the keys of the script and keeps the screen as it was when the
// image key came (the pause draws nothing, so that is the picture saved,
// but for the name the saver shows on row 30 while it writes) and when the
// key after the save came.
class ScreenAtImageKey : public Keyboard {
 public:
  ScreenAtImageKey(Keyboard* keys, LivePc& pc) : keys_(keys), pc_(pc) {}
  Keyboard* Script() const { return keys_; }
  int Poll() override {
    const int key = keys_->Poll();
    if (key == 'V' && pixels.empty()) {
      pixels = pc_.Pixels();
      text_colour = Pc().text.Colour();
    }
    if (key == 'Q' && !pixels.empty() && after.empty()) after = pc_.Pixels();
    return key;
  }
  std::vector<int> pixels;
  std::vector<int> after;  // when the key after the save came
  int text_colour = -1;

 private:
  Keyboard* keys_;
  LivePc& pc_;
};

TEST(SavedPicture, TheImageKeySavesThePausedScreenAsABmpThatSdlReadsPixelForPixel) {
  LivePc pc("{WAIT 1.5}{SPACE}Vpic.xyz{ENTER}Q");
  test::TempFolder folder;
  Pc().dos.MapDrive('C', folder.path());
  ScreenAtImageKey keys(Pc().keyboard, pc);
  Pc().keyboard = &keys;
  StartRun();
  Pc().keyboard = keys.Script();
  ASSERT_FALSE(keys.pixels.empty()) << "the image key was read";

  // The screen when the file was written: the paused picture with the base
  // name at row 30 from column 2, in the text colour of the moment.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) pc.screen.Vga().Memory().SetPixelAt(x, y, keys.pixels[y * 640 + x]);
  Pc().text.PrintAt(30, 2, "PIC", keys.text_colour);
  const std::vector<int> expected = pc.Pixels();
  int name_pixels = 0;
  for (int y = 464; y < 480; ++y)
    for (int x = 8; x < 32; ++x) name_pixels += expected[y * 640 + x] == keys.text_colour;
  ASSERT_GT(name_pixels, 0) << "the name's glyphs are in the picture";
  int colours[16] = {};
  for (int p : expected) ++colours[p & 15];
  int used = 0;
  for (int n : colours) used += n > 0;
  ASSERT_GT(used, 4) << "a picture with a spectrogram, text and axes";

  ASSERT_TRUE(folder.Has("PIC.BMP"));
  SDL_Surface* surface = SDL_LoadBMP((folder / "PIC.BMP").c_str());
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  EXPECT_EQ(surface->w, 640);
  EXPECT_EQ(surface->h, 480);
  ASSERT_EQ(surface->format->BitsPerPixel, 8) << "SDL widens 4-bit pictures to one index per byte";
  ASSERT_NE(surface->format->palette, nullptr);
  ASSERT_EQ(SDL_LockSurface(surface), 0);
  const uint8_t* bytes = static_cast<const uint8_t*>(surface->pixels);
  int wrong = 0;
  std::string first;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (bytes[y * surface->pitch + x] != expected[y * 640 + x]) {
        if (wrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
      }
  SDL_UnlockSurface(surface);
  EXPECT_EQ(wrong, 0) << "first at " << first;
  // The colour of every index as the screen's palette gives it.
  for (int i = 0; i < 16; ++i) {
    const SDL_Color c = surface->format->palette->colors[i];
    const int32_t p = Settings.Palette[i];
    const bool white = p == 63 + 256 * 63 + 65536 * 63;
    EXPECT_EQ(c.r, white ? 255 : (p & 0xFF) * 4) << i;
    EXPECT_EQ(c.g, white ? 255 : ((p >> 8) & 0xFF) * 4) << i;
    EXPECT_EQ(c.b, white ? 255 : ((p >> 16) & 0xFF) * 4) << i;
  }
  SDL_FreeSurface(surface);
  // After the save the prompt row is put back: above row 30 the screen is
  // as it was before the image key.
  ASSERT_FALSE(keys.after.empty());
  int changed = 0;
  for (int i = 0; i < 464 * 640; ++i) changed += keys.after[i] != keys.pixels[i];
  EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace velka
