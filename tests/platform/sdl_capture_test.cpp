// The capture device path for real, without a microphone: SDL's disk audio
// driver reads "captured" samples from a raw file, and they must come out of
// the source, and through the card and DMA into memory, unchanged and in order.
#include "platform/sdl/sdl_capture_source.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/emulated/sound_card.h"

namespace velka {
namespace {

namespace fs = std::filesystem;
constexpr int kSamples = 6000;
constexpr int kRate = 16000;

class SdlCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    raw = fs::temp_directory_path() / ("velka-capture-" + std::to_string(::getpid()) + ".raw");
    for (int k = 0; k < kSamples; ++k) samples.push_back(static_cast<int16_t>((k * 37) % 30000 - 15000));
    std::FILE* f = std::fopen(raw.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The driver hands the file's bytes over as they are: little-endian S16.
    for (int16_t s : samples) {
      const uint8_t bytes[2] = {static_cast<uint8_t>(s & 0xFF), static_cast<uint8_t>((s >> 8) & 0xFF)};
      std::fwrite(bytes, 1, 2, f);
    }
    std::fclose(f);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", raw.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);
  }
  void TearDown() override { fs::remove(raw); }

  // Calls `step` until it reports `wanted` or a generous guard runs out (so
  // a broken driver fails the test instead of hanging it).
  template <typename Step>
  static int Collect(int wanted, Step step) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int have = 0;
    while (have < wanted && std::chrono::steady_clock::now() < give_up) {
      have = step();
      if (have < wanted) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return have;
  }

  fs::path raw;
  std::vector<int16_t> samples;
};

TEST_F(SdlCaptureTest, SamplesFromTheDeviceArriveInOrder) {
  std::string message;
  auto source = SdlCaptureSource::Open(&message);
  ASSERT_NE(source, nullptr) << message;
  ASSERT_TRUE(source->Start(kRate, &message)) << message;
  EXPECT_TRUE(source->Live());
  EXPECT_EQ(source->Rate(), kRate);
  std::vector<int16_t> got;
  const int have = Collect(kSamples, [&] {
    int16_t chunk[1024];
    const int n = source->Read(chunk, 1024);
    got.insert(got.end(), chunk, chunk + n);
    return static_cast<int>(got.size());
  });
  source->Stop();
  ASSERT_GE(have, kSamples);
  EXPECT_EQ(std::vector<int16_t>(got.begin(), got.begin() + kSamples), samples);
  EXPECT_EQ(source->Dropped(), 0u);
}

TEST_F(SdlCaptureTest, CardMovesCapturedSamplesIntoTheRingByDma) {
  std::string message;
  auto capture = SdlCaptureSource::Open(&message);
  ASSERT_NE(capture, nullptr) << message;
  auto pc = std::make_unique<Platform>();
  auto card = InstallSoundCard(*pc, "A220 I5 D1 H5", std::move(capture));
  std::vector<int16_t> ring(16384, 0);
  MemoryHandle mapping = pc->memory.MapHost(0x20000, ring.data(), 16384 * 2);
  // Channel 5: capture, auto-init, page 2, word address 0, 16384 words.
  for (auto [port, value] : std::vector<std::pair<IoPort, uint8_t>>{
           {0xD4, 5}, {0xD8, 0}, {0xD6, 0x55}, {0xC4, 0}, {0xC4, 0}, {0xC6, 0xFF}, {0xC6, 0x3F}, {0x8B, 2}, {0xD4, 1}})
    pc->ports.Out(port, value);
  for (uint8_t b : {0x42, 0x3E, 0x80, 0xBE, 0x10, 0x00, 0x40}) pc->ports.Out(0x22C, b);
  const int moved = Collect(kSamples, [&] {
    const uint8_t low = pc->ports.In(0xC6);
    const uint8_t high = pc->ports.In(0xC6);
    return 16383 - (high * 256 + low);
  });
  pc->ports.Out(0x22C, 0xD5);
  ASSERT_GE(moved, kSamples);
  EXPECT_EQ(std::vector<int16_t>(ring.begin(), ring.begin() + kSamples), samples);
}

TEST(OpenSampleSource, MicWithoutADeviceFailsAndAutoFallsBackToTheTone) {
  // An audio driver that does not exist: no capture device at all.
  setenv("SDL_AUDIODRIVER", "velka-no-such-driver", 1);
  InputSpec mic;
  mic.kind = InputKind::kMic;
  std::string message;
  EXPECT_EQ(OpenSampleSource(mic, &message), nullptr);
  EXPECT_NE(message.find("no sound capture device"), std::string::npos) << message;
  InputSpec automatic;
  message.clear();
  auto source = OpenSampleSource(automatic, &message);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Describe(), "tone 1000 Hz");
  EXPECT_NE(message.find("using a 1000 Hz test tone"), std::string::npos) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace velka
