// The readers of a file to play: the sample-file header (a .DAP header's
// rate, or the rate code of .M22), the WAV header and the chunk walk that
// finds its samples, the conversion of any other sound file, and the refusal
// of a file whose first bytes show another kind of sound file that cannot
// be read. The first
// byte picks the kind; the rest is the file. Whatever the bytes, a file taken
// for playing has a rate a sound file can have and samples inside it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "acquisition/play_header.h"
#include "fuzz_pc.h"
#include "platform/dos_file.h"
#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velka;
  if (size < 1) return 0;
  static const char* const kNames[] = {"F.WAV", "F.DAP", "F.M22", "F.SND", "F.OGG", "F.MP3"};
  const std::string name = kNames[data[0] % 6];
  fuzz::WriteInput(name, data + 1, size - 1);
  const int64_t length = static_cast<int64_t>(size - 1);
  Settings.SF = 32000;
  if (ReadPlayHeader(name)) {
    if (!std::isfinite(Settings.SF) || Settings.SF < 1 || Settings.SF > 768000) std::abort();
    if (Playback.default_play_rate <= 0 || Playback.data_bytes < 0 || Playback.data_start < 1) std::abort();
    if (Playback.converted_handle == kNoHandle) {
      // The samples of the file itself lie inside it.
      if (Playback.data_bytes > 0 && Playback.data_start - 1 + static_cast<int64_t>(Playback.data_bytes) > length)
        std::abort();
    } else if (Playback.data_bytes % 2 != 0 || DosLength(Playback.converted_handle) != Playback.data_bytes) {
      std::abort();  // a converted file: two bytes a sample, all of them there
    }
  }
  ForgetPlayFile();
  DosCloseAll();
  Pc().text.Clear();
  return 0;
}
