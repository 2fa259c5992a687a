// A sound stream read live from a pipe: its samples in order, converted to
// the card's rate when it has another, its end said on row 30 and followed
// by silence, and a pipe that never sends holding up nothing.
#include "platform/emulated/stream_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "output/wav_file.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "support/tone_level.h"
#include "support/wav_bytes.h"

namespace velka {
namespace {

using test::MonoWav;

class StreamSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    platform_ = InstallHeadlessPlatform(HeadlessOptions{}, &error);
    ASSERT_NE(platform_, nullptr) << error;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    read_end_ = ends[0];
    write_end_ = ends[1];
  }
  void TearDown() override {
    if (writer_.joinable()) writer_.join();
    if (write_end_ >= 0) close(write_end_);
    platform_.reset();
  }

  // The bytes into the pipe on a thread of their own, then the pipe closed.
  void Send(std::string bytes) {
    const int fd = write_end_;
    write_end_ = -1;
    writer_ = std::thread([fd, bytes] {
      for (size_t at = 0; at < bytes.size();) {
        const ssize_t put = write(fd, bytes.data() + at, bytes.size() - at);
        if (put <= 0) break;
        at += static_cast<size_t>(put);
      }
      close(fd);
    });
  }

  std::unique_ptr<StreamSource> OpenStream() {
    std::string message;
    std::unique_ptr<StreamSource> source = StreamSource::Open(read_end_, "standard input", 1, &message);
    EXPECT_NE(source, nullptr) << message;
    return source;
  }

  // Waits (up to a minute; a failure, not a measure) for the decoder to reach
  // the stream's end.
  static bool WaitForEnd(const StreamSource& source) {
    for (int i = 0; i < 60000 && !source.Ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return source.Ended();
  }

  std::string Row30() {
    std::string text;
    for (int col = 1; col <= 80; ++col) text += static_cast<char>(Pc().text.CharAt(30, col));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  std::unique_ptr<HeadlessPlatform> platform_;
  int read_end_ = -1, write_end_ = -1;
  std::thread writer_;
};

TEST_F(StreamSourceTest, TheStreamsSamplesComeInOrderThenItsEndIsSaidAndSilenceFollows) {
  std::vector<int16_t> ramp;
  for (int i = 0; i < 20000; ++i) ramp.push_back(static_cast<int16_t>(i * 3 - 30000));
  Send(MonoWav(32000, ramp));
  std::unique_ptr<StreamSource> source = OpenStream();
  ASSERT_NE(source, nullptr);
  std::string message;
  ASSERT_TRUE(source->Start(32000, &message));
  ASSERT_TRUE(WaitForEnd(*source));
  EXPECT_EQ(source->StreamRate(), 32000);
  std::vector<int16_t> out(30000, 1);
  ASSERT_EQ(source->Read(out.data(), 30000), 30000);
  EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 20000), ramp);
  EXPECT_EQ(std::vector<int16_t>(out.begin() + 20000, out.end()), std::vector<int16_t>(10000, 0));
  EXPECT_TRUE(source->Finished());
  EXPECT_EQ(Row30(), "standard input has ended; silence from here on");
}

TEST_F(StreamSourceTest, AStreamAtAnotherRateIsConvertedToTheCards) {
  std::vector<int16_t> tone;
  for (int i = 0; i < 48000; ++i) tone.push_back(static_cast<int16_t>(std::lround(12000 * std::sin(2 * M_PI * 5000.0 * i / 48000))));
  Send(MonoWav(48000, tone));
  std::unique_ptr<StreamSource> source = OpenStream();
  ASSERT_NE(source, nullptr);
  std::string message;
  ASSERT_TRUE(source->Start(32000, &message));
  ASSERT_TRUE(WaitForEnd(*source));
  std::vector<int16_t> out(40000);
  source->Read(out.data(), 40000);
  EXPECT_TRUE(source->Finished());
  // One second at 32000 s/s: the 5000 Hz tone at its level over the middle
  // half second, silence after the second.
  EXPECT_NEAR(32768 * test::ToneAmplitude(out, 8000, 16000, 5000.0, 32000), 12000, 60);
  for (int i = 32100; i < 40000; ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST_F(StreamSourceTest, StreamsThatEndBadlySayWhatHappened) {
  const std::string whole = MonoWav(32000, std::vector<int16_t>(3000, 100));
  struct Case {
    std::string bytes;
    std::string row;
  } cases[] = {
      {whole.substr(0, whole.size() - 1001), "standard input ended in the middle of a sample; silence from here on"},
      {"this is not a sound stream at all, only some text to read", "standard input is not a sound stream; silence from here on"},
      {WavHeaderBytes(1, 0, 2, 16, 44 + 400) + std::string(400, '\1'), "standard input has a rate of 0 Hz; 1 kHz to 768 kHz are read"},
      {WavHeaderBytes(1, 999, 2, 16, 44 + 400) + std::string(400, '\1'),
       "standard input has a rate of 999 Hz; 1 kHz to 768 kHz are read"},
      {WavHeaderBytes(1, 2000000, 2, 16, 44 + 400) + std::string(400, '\1'),
       "standard input has a rate of 2000000 Hz; 1 kHz to 768 kHz are read"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Send(c.bytes);
    std::unique_ptr<StreamSource> source = OpenStream();
    ASSERT_NE(source, nullptr);
    std::string message;
    ASSERT_TRUE(source->Start(32000, &message));
    ASSERT_TRUE(WaitForEnd(*source)) << c.row;
    std::vector<int16_t> out(8000);
    source->Read(out.data(), 8000);
    EXPECT_TRUE(source->Finished()) << c.row;
    EXPECT_EQ(Row30(), c.row) << "the whole line on the row";
  }
}

// Nothing ever comes: every read gives silence at once, and the source goes
// away without waiting for the writer.
TEST_F(StreamSourceTest, APipeThatNeverSendsGivesSilenceAndHoldsNothingUp) {
  std::unique_ptr<StreamSource> source = OpenStream();
  ASSERT_NE(source, nullptr);
  std::string message;
  ASSERT_TRUE(source->Start(32000, &message));
  std::vector<int16_t> out(4096, 7);
  for (int pass = 0; pass < 100; ++pass) {
    ASSERT_EQ(source->Read(out.data(), 4096), 4096);
    ASSERT_EQ(out, std::vector<int16_t>(4096, 0)) << pass;
  }
  EXPECT_FALSE(source->Ended());
  EXPECT_FALSE(source->Finished());
  EXPECT_EQ(Row30(), "");
  source.reset();  // joins its threads with the pipe still open
}

}  // namespace
}  // namespace velka
