#include "platform/emulated/sound_file_source.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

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

TEST_F(SoundFileSourceTest, ResampledLinearlyToTheCardsRate) {
  std::vector<double> ramp;
  for (int k = 0; k < 100; ++k) ramp.push_back(k * 100 / 32768.0);
  const std::string path = Write("ramp.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, ramp);
  // Twice the file's rate: every second sample lies half-way between two.
  const std::vector<int16_t> up = ReadAll(path, 1, 16000, 8);
  EXPECT_EQ(up, (std::vector<int16_t>{0, 50, 100, 150, 200, 250, 300, 350}));
  // Half the rate: every second file sample.
  const std::vector<int16_t> down = ReadAll(path, 1, 4000, 4);
  EXPECT_EQ(down, (std::vector<int16_t>{0, 200, 400, 600}));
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
