// A whole 16-bit PCM WAV file at its own rate is rendered from its mapped
// words, its rate and length read from its own header: the picture and the
// CSV are those the sound file library's reading of the same file gives
// (the file on standard input), byte for byte, and the render loads no
// sound file library. A file of another kind loads libsndfile when it is
// opened, a file converted to another rate libsoxr as well.
#include <gtest/gtest.h>

#include <cmath>

#include "e2e/program_run.h"
#include "support/sound_files.h"

namespace velka::test {
namespace {

TEST(WholeWav, RendersAsTheLibraryReadsItAndLoadsTheLibraryOnlyWhenItIsNeeded) {
  struct Case {
    const char* name;
    int rate;
    int channels;
    int format;
    const char* input;  // after file:
    const char* commands;
    bool sndfile;  // libsndfile loaded
    bool soxr;     // libsoxr loaded
  };
  const Case cases[] = {
      {"mono", 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "in.snd", "FFT 1024,OVL 0", false, false},
      {"second channel", 22050, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "in.snd#2", "FFT 512,OVL 50", false, false},
      {"extensible header", 48000, 1, SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, "in.snd", "FFT 256", false, false},
      {"converted", 44100, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "in.snd", "FFT 512,SF 22050", true, true},
      {"24 bits", 32000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_24, "in.snd", "FFT 512", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // Each channel its own glide, so that the channel read shows.
    ASSERT_TRUE(WriteSoundFile(folder / "in.snd", c.rate, c.channels, c.rate * 2 + 77, [&](int channel, long i) {
      const double t = static_cast<double>(i) / c.rate;
      return 0.4 * std::sin(2 * M_PI * (channel == 0 ? 400 + 2000 * t : 3000 - 1000 * t) * t);
    }, c.format));
    const std::string options = std::string(" --commands '") + c.commands + "'";
    const ProgramRun file = RunInFolder(folder, "env LD_DEBUG=files " + ShellQuoted(VELKA_PROGRAM) +
                                                    " --render f.png --csv f.csv" + options + " --input file:" +
                                                    c.input + " >/dev/null 2>errors.txt");
    ASSERT_EQ(file.status, 0) << file.errors.substr(0, 2000);
    EXPECT_NE(file.errors.find("file=libpng16"), std::string::npos) << "no loader report";
    EXPECT_EQ(file.errors.find("libsndfile.so") != std::string::npos, c.sndfile);
    EXPECT_EQ(file.errors.find("libsoxr.so") != std::string::npos, c.soxr);
    const std::string channel = c.channels > 1 ? "#2" : "";
    const ProgramRun pipe = RunInFolder(folder, "cat in.snd | " + ShellQuoted(VELKA_PROGRAM) +
                                                    " --render p.png --csv p.csv" + options + " --input file:-" +
                                                    channel + " 2>errors.txt >/dev/null");
    ASSERT_EQ(pipe.status, 0) << pipe.errors;
    const std::string csv = ReadAll(folder / "f.csv");
    EXPECT_GT(std::count(csv.begin(), csv.end(), '\n'), 50);
    EXPECT_TRUE(ReadAll(folder / "f.png") == ReadAll(folder / "p.png"));
    EXPECT_TRUE(csv == ReadAll(folder / "p.csv"));
  }
}

}  // namespace
}  // namespace velka::test
