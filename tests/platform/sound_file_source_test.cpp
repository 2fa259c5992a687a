#include "platform/emulated/sound_file_source.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "support/tone_level.h"

namespace velka {
namespace {

namespace fs = std::filesystem;

class SoundFileSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velka-sndfile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes interleaved frames as doubles (full scale 1.0) in `format`.
  std::string Write(const char* name, int format, int channels, int rate, const std::vector<double>& interleaved) {
    const std::string path = (dir / name).string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (f == nullptr) return path;
    sf_command(f, SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    sf_writef_double(f, interleaved.data(), static_cast<sf_count_t>(interleaved.size() / channels));
    sf_close(f);
    return path;
  }

  std::string WriteInts(const char* name, int format, int rate, const std::vector<int>& mono) {
    const std::string path = (dir / name).string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (f == nullptr) return path;
    sf_writef_int(f, mono.data(), static_cast<sf_count_t>(mono.size()));
    sf_close(f);
    return path;
  }

  std::vector<int16_t> ReadAll(const std::string& path, int channel, int rate, int count) {
    std::string message;
    auto source = SoundFileSource::Open(path, channel, &message);
    EXPECT_NE(source, nullptr) << message;
    std::vector<int16_t> out(static_cast<size_t>(count));
    if (source == nullptr) return out;
    EXPECT_TRUE(source->Start(rate, &message));
    EXPECT_EQ(source->Read(out.data(), count), count);
    return out;
  }

  fs::path dir;
};

TEST_F(SoundFileSourceTest, EveryWidthAndContainerComesOutAsSixteenBits) {
  // Samples that are exact in every width: multiples of 1/128, written to
  // integer formats as 32-bit integers so that no writer scaling blurs them.
  const std::vector<double> values = {0.0, 0.5, -0.5, 0.25, -1.0, 0.75};
  std::vector<int> ints;
  for (double v : values) ints.push_back(static_cast<int>(v * 2147483648.0));
  struct Case {
    const char* name;
    int format;
  } cases[] = {
      {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8},
      {"s16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"s24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
      {"s32.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_32},
      {"f32.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
      {"s16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
  };
  for (const Case& c : cases) {
    // Float data is written as the values themselves.
    const bool is_float = (c.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT;
    const std::string path = is_float ? Write(c.name, c.format, 1, 8000, values) : WriteInts(c.name, c.format, 8000, ints);
    const std::vector<int16_t> out = ReadAll(path, 1, 8000, 6);
    for (size_t i = 0; i < values.size(); ++i)
      EXPECT_EQ(out[i], values[i] * 32768.0) << c.name << " sample " << i;
  }
}

TEST_F(SoundFileSourceTest, OggVorbisIsReadToo) {
  std::vector<double> tone(8000);
  for (size_t k = 0; k < tone.size(); ++k) tone[k] = 0.5 * std::sin(2 * M_PI * 440.0 * k / 8000.0);
  const std::string path = Write("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, tone);
  const std::vector<int16_t> out = ReadAll(path, 1, 8000, 8000);
  // Lossy, so compare the level: RMS of a 0.5 sine is 0.354 of full scale.
  double power = 0;
  for (int16_t s : out) power += static_cast<double>(s) * s;
  EXPECT_NEAR(std::sqrt(power / out.size()) / 32768.0, 0.354, 0.03);
}

TEST_F(SoundFileSourceTest, TheNamedChannelIsTaken) {
  const std::vector<double> stereo = {0.25, -0.5, 0.25, -0.5, 0.25, -0.5};
  const std::string path = Write("stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 8000, stereo);
  EXPECT_EQ(ReadAll(path, 1, 8000, 3), (std::vector<int16_t>{8192, 8192, 8192}));
  EXPECT_EQ(ReadAll(path, 2, 8000, 3), (std::vector<int16_t>{-16384, -16384, -16384}));
  std::string message;
  EXPECT_EQ(SoundFileSource::Open(path, 3, &message), nullptr);
  EXPECT_NE(message.find("stereo.wav"), std::string::npos) << message;
  EXPECT_NE(message.find("2 channels"), std::string::npos) << message;
}

TEST_F(SoundFileSourceTest, LoopsAtTheEnd) {
  const std::vector<double> four = {1 / 32768.0, 2 / 32768.0, 3 / 32768.0, 4 / 32768.0};
  const std::string path = Write("four.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, four);
  EXPECT_EQ(ReadAll(path, 1, 8000, 10), (std::vector<int16_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2}));
}

using test::ToneAmplitude;

double Rms(const std::vector<int16_t>& x, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = 0; i < count; ++i) sum += static_cast<double>(x[from + i]) * x[from + i];
  return std::sqrt(sum / static_cast<double>(count)) / 32768.0;
}

struct Conversion {
  int from, to;
  double hz;  // a tone both rates carry
};

class SoundFileConversion : public SoundFileSourceTest, public ::testing::WithParamInterface<Conversion> {};

// A tone both rates carry comes out at its frequency and level, and nothing
// else comes with it: no images above the old Nyquist when going up, no
// folded lines when going down.
TEST_P(SoundFileConversion, AToneKeepsItsFrequencyAndLevelAndNothingElseComes) {
  const Conversion c = GetParam();
  std::vector<double> tone;
  for (int i = 0; i < c.from; ++i) tone.push_back(0.5 * std::sin(2 * M_PI * c.hz * i / c.from));
  const std::string path = Write("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, c.from, tone);
  // Three laps of the one-second file: a whole number of periods, so the
  // loop is seamless and the middle lap is the steady tone.
  const std::vector<int16_t> out = ReadAll(path, 1, c.to, 3 * c.to);
  const size_t from = static_cast<size_t>(c.to), count = static_cast<size_t>(c.to);
  const double level = ToneAmplitude(out, from, count, c.hz, c.to);
  EXPECT_NEAR(20 * std::log10(level / 0.5), 0, 0.1) << c.from << " -> " << c.to;
  // What is left after taking the tone away is at the level of 16-bit
  // rounding (about -101 dB of full scale as RMS), far below any line.
  std::vector<int16_t> rest(count);
  double re = 0, im = 0;
  for (size_t i = 0; i < count; ++i) {
    const double phase = 2 * M_PI * c.hz * static_cast<double>(i) / c.to;
    re += out[from + i] * std::cos(phase);
    im += out[from + i] * std::sin(phase);
  }
  re *= 2.0 / static_cast<double>(count);
  im *= 2.0 / static_cast<double>(count);
  for (size_t i = 0; i < count; ++i) {
    const double phase = 2 * M_PI * c.hz * static_cast<double>(i) / c.to;
    rest[i] = static_cast<int16_t>(std::lround(out[from + i] - re * std::cos(phase) - im * std::sin(phase)));
  }
  EXPECT_LT(20 * std::log10(Rms(rest, 0, count) + 1e-12), -90) << c.from << " -> " << c.to;
}

INSTANTIATE_TEST_SUITE_P(Rates, SoundFileConversion,
                         ::testing::Values(Conversion{8000, 32000, 1000}, Conversion{11025, 32000, 3000},
                                           Conversion{22050, 32000, 3000}, Conversion{44100, 32000, 10000},
                                           Conversion{48000, 32000, 5000}, Conversion{96000, 44100, 15000},
                                           Conversion{192000, 4600, 1000}, Conversion{768000, 44100, 12000},
                                           Conversion{1000, 44100, 200}, Conversion{32000, 4600, 2000},
                                           Conversion{768000, 4600, 1000}, Conversion{1000, 4600, 300}),
                         [](const auto& info) {
                           return std::to_string(info.param.from) + "to" + std::to_string(info.param.to);
                         });

// Going down, a tone above the new Nyquist is taken away before the samples
// are dropped: nothing of it folds back.
TEST_F(SoundFileSourceTest, AToneAboveTheNewNyquistLeavesSilence) {
  struct Case {
    int from, to;
    double hz;
  } cases[] = {{48000, 32000, 20000}, {44100, 32000, 17000}, {96000, 32000, 45000}, {384000, 44100, 45000}};
  for (const Case& c : cases) {
    std::vector<double> tone;
    for (int i = 0; i < c.from; ++i) tone.push_back(0.5 * std::sin(2 * M_PI * c.hz * i / c.from));
    const std::string path = Write("high.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, c.from, tone);
    const std::vector<int16_t> out = ReadAll(path, 1, c.to, 3 * c.to);
    int largest = 0;
    for (size_t i = static_cast<size_t>(c.to); i < out.size(); ++i) largest = std::max(largest, std::abs(int{out[i]}));
    EXPECT_LE(largest, 1) << c.from << " -> " << c.to << " with " << c.hz << " Hz";
  }
}

// The conversion starts with the file: its first samples are the file's
// first instants, not a delay of silence.
TEST_F(SoundFileSourceTest, TheConvertedSoundStartsWithTheFile) {
  std::vector<double> ramp;
  for (int i = 0; i < 8000; ++i) ramp.push_back(0.5 * std::sin(2 * M_PI * 100 * i / 8000.0 + M_PI / 2));
  const std::string path = Write("cos.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, ramp);
  const std::vector<int16_t> out = ReadAll(path, 1, 32000, 1000);
  // A 100 Hz cosine: at 32000 s/s sample 880 is 2.75 periods from the start
  // (a zero crossing, where one sample of delay moves the value by 322),
  // 800 and 960 are its troughs and crests.
  EXPECT_NEAR(out[880], 0, 60);
  EXPECT_NEAR(out[800], -16384, 60);
  EXPECT_NEAR(out[960], 16384, 60);
}

TEST_F(SoundFileSourceTest, UnreadableOrEmptyFilesGiveAOneLineMessageNamingThem) {
  const std::string text = (dir / "notes.txt").string();
  std::FILE* f = std::fopen(text.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("not a sound\n", f);
  std::fclose(f);
  const std::string empty = Write("empty.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, {});
  for (const std::string& path : {text, empty, (dir / "missing.wav").string()}) {
    std::string message;
    EXPECT_EQ(SoundFileSource::Open(path, 1, &message), nullptr) << path;
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace velka
