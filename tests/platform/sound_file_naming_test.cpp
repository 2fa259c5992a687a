// A file the library will not read is called what it is, with its kind when
// the name or the first bytes tell it, and what the decoding libraries print
// on their own never reaches the terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/dos_file.h"
#include "platform/platform.h"
#include "platform/quiet_stderr.h"
#include "platform/sound_file_decode.h"
#include "platform/temp_folder.h"
#include "support/stderr_capture.h"

namespace velka {
namespace {

// Maps drive C to a temporary folder, so DOS names in the tests resolve to files written there.
class SoundFileNaming : public ::testing::Test {
 protected:
  void SetUp() override {
    Pc().dos.Reset();
    Pc().dos.MapDrive('C', folder.path());
  }
  void TearDown() override {
    // Open files are closed before the drive table is reset, and the folder member is destroyed
    // only after TearDown.
    DosCloseAll();
    Pc().dos.Reset();
  }
  test::TempFolder folder;
};

TEST_F(SoundFileNaming, AFileTheLibraryRefusesIsCalledWhatItIs) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const std::string garbage(600, 'g');
  const Case cases[] = {
      {"X.MP3", "ID3\x03" + garbage, "X.MP3 is not a sound file this program reads (MP3, not recognised)"},
      {"Y.DAT", "OggS" + garbage, "Y.DAT is not a sound file this program reads (Ogg, damaged or of a variant it does not read)"},
      {"Z.FLAC", garbage, "Z.FLAC is not a sound file this program reads (FLAC, not recognised)"},
      {"W.XYZ", garbage, "W.XYZ is not a sound file this program reads"},
  };
  // Y.DAT gets its kind from its first bytes and Z.FLAC from its name alone; W.XYZ offers neither,
  // so its message has no bracketed part.
  for (const Case& c : cases) {
    folder.Write(c.name, c.bytes);
    DecodedSound sound;
    std::string message;
    EXPECT_EQ(DecodeSoundFile(c.name, 1, 0, &sound, &message), -1) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

TEST(SoundFormat, TheExtensionNamesTheKind) {
  // The kind comes from the last extension in either case: the dot in DIR.X does not count, and
  // WAVX must not pass for WAV.
  const std::pair<const char*, const char*> cases[] = {
      {"A.MP3", "MP3"}, {"b.ogg", "Ogg"}, {"C:\\DIR.X\\D.FLAC", "FLAC"}, {"E.AIF", "AIFF"},
      {"F.DAP", ""},    {"G.WAVX", ""},   {"NODOT", ""},                  {"H.", ""},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(SoundFormatOfExtension(name), kind) << name;
}

TEST(SoundFormat, LibraryChatterDoesNotReachStandardError) {
  const std::string written = test::StderrOf([] {
    {
      // The chatter takes two routes, stdio and a direct write, so silencing stdio alone would let
      // the second through. The inner scope ends the silence before the program's own line is
      // printed.
      QuietStderr quiet;
      std::fputs("[libmpg123] error: chatter through stdio\n", stderr);
      const char raw[] = "ALSA lib chatter written straight to the descriptor\n";
      if (write(STDERR_FILENO, raw, sizeof raw - 1) < 0) std::abort();
    }
    std::fputs("the program's own line\n", stderr);
  });
  EXPECT_EQ(written, "the program's own line\n");
}

}  // namespace
}  // namespace velka
