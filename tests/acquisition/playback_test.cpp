#include "acquisition/playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "acquisition/capture_ring.h"
#include "acquisition/sound_card_driver.h"
#include "platform/emulated/sound_card.h"
#include "output/sample_header.h"
#include "output/wav_file.h"
#include "platform/dos_file.h"
#include "platform/temp_folder.h"
#include "settings/settings.h"
#include "support/fake_pc.h"
#include "support/wav_bytes.h"

namespace velka {
namespace {

using test::SampleBytes;

// Samples 1, 2, 3, ... (wrapping at 16 bits).
std::vector<int16_t> Ramp(int count, int first = 1) {
  std::vector<int16_t> v(count);
  for (int i = 0; i < count; ++i) v[i] = static_cast<int16_t>(first + i);
  return v;
}

std::vector<std::vector<int16_t>> handed;  // the blocks a player handed on
int stop_after = 0;                          // a key Q after this many blocks

void Collect(const int16_t* block, int count) {
  handed.emplace_back(block, block + count);
  if (stop_after > 0 && static_cast<int>(handed.size()) == stop_after) velka::Run.stop_flag = 1;
}

// What the card played.
class PlayedSamples : public SampleSink {
 public:
  void Play(const int16_t* samples, int count, int rate) override {
    played.insert(played.end(), samples, samples + count);
    last_rate = rate;
  }
  std::vector<int16_t> played;
  int last_rate = 0;
};

class PlaybackTest : public testing::FakePcTest {
 protected:
  void SetUp() override {
    FakePcTest::SetUp();
    card = InstallSoundCard(Pc(), kDefaultBlaster, nullptr);
    ParseBlasterText(kDefaultBlaster);
    card->Dsp().SetSink(&sink);
    ClearSettings();
    Pc().dos.MapDrive('C', folder.path());
    ASSERT_NE(LocateRing(), kNoRingSpace);
    Settings.SF = 32000;
    Settings.DECIMATE = 1;
    Settings.BLOCK = kPlayBlock;
    velka::Run = RunState{};
    handed.clear();
    stop_after = 0;
    // A key script that is used up asks the program to quit; a long wait
    // keeps it open while the players run.
    ScriptStep wait;
    wait.kind = ScriptStep::Kind::kWait;
    wait.seconds = 1e6;
    pc_->keyboard().Append({wait});
  }
  void TearDown() override {
    ForgetPlayFile();
    DosCloseAll();
    card.reset();
    FakePcTest::TearDown();
  }
  void WriteSampleFile(const std::string& name, int rate, const std::vector<int16_t>& samples) {
    folder.Write(name, SampleHeaderBytes("01-02-2027", "03:04:05", static_cast<float>(rate), 0, "", "") + SampleBytes(samples));
  }
  test::TempFolder folder;
  PlayedSamples sink;
  std::unique_ptr<EmulatedSoundCard> card;
};

TEST_F(PlaybackTest, RatesAndDataFromTheHeaderOrTheExtension) {
  struct Case {
    const char* name;
    int header_rate;
    float sf;
    int32_t default_rate;
  };
  const Case cases[] = {
      {"A.DAP", 22050, 22050, 22050}, {"B.DAP", 4000, 4000, 32000},  {"C.M22", 8000, 22050, 22050},
      {"D.M08", 44100, 8000, 8000},   {"E.XYZ", 11025, 11025, 11025}, {"F.DAP", 46000, 46000, 32000},
  };
  for (const Case& c : cases) {
    WriteSampleFile(c.name, c.header_rate, Ramp(10));
    Settings.SF = 32000;
    ASSERT_TRUE(ReadPlayHeader(c.name)) << c.name;
    EXPECT_EQ(Settings.SF, c.sf) << c.name;
    EXPECT_EQ(Playback.default_play_rate, c.default_rate) << c.name;
    EXPECT_EQ(Playback.data_start, 257) << c.name;
    EXPECT_EQ(Playback.data_bytes, 20) << c.name;
    EXPECT_EQ(Playback.saved_rate, 32000) << c.name;
    EXPECT_EQ(Playback.header_text.substr(0, 18), "01-02-202703:04:05") << c.name;
  }
}

// A rate no sound file has would make every time of the analysis infinite:
// a WAV file with one is refused on a line, a sample-file header with one
// keeps the rate in force.
TEST_F(PlaybackTest, RatesNoSoundFileHasAreNotTaken) {
  for (int32_t rate : {0, -5, 999, 768001}) {
    folder.Write("R.WAV", test::MonoWav(rate, {7, 8, 9, 10}));
    Settings.SF = 32000;
    EXPECT_FALSE(ReadPlayHeader("R.WAV")) << rate;
    EXPECT_EQ(Settings.SF, 32000) << rate;
    EXPECT_NE(ScreenText().find(" R.WAV has a sampling rate of " + std::to_string(rate) +
                                " Hz; rates from 1 kHz to 768 kHz are read"),
              std::string::npos)
        << rate << "\n" << ScreenText();
  }
  for (const char* rate : {"1E-30 ", "999999", "-22050"}) {
    std::string header = SampleHeaderBytes("01-02-2027", "03:04:05", 22050, 0, "", "");
    header.replace(kHeaderRateAt, kHeaderRateWidth, rate);
    folder.Write("S.DAP", header + SampleBytes(Ramp(10)));
    Settings.SF = 16000;
    ASSERT_TRUE(ReadPlayHeader("S.DAP")) << rate;
    EXPECT_EQ(Settings.SF, 16000) << rate;
  }
}

// A file whose first bytes show another kind of sound file that cannot be
// read is refused in one line naming the kind; a file of any name that
// starts otherwise is read as a sample file, as a saved copy named REC.SND
// must be.
TEST_F(PlaybackTest, ABrokenSoundFileIsCalledThatAndASampleFileOfAnyNamePlays) {
  const std::string garbage(700, 'g');
  folder.Write("B.OGG", "OggS" + garbage);
  EXPECT_FALSE(ReadPlayHeader("B.OGG"));
  EXPECT_NE(ScreenText().find(" B.OGG is not a sound file this program reads (Ogg, "), std::string::npos)
      << ScreenText();
  folder.Write("C.DAT", "ID3\x03" + garbage);
  EXPECT_FALSE(ReadPlayHeader("C.DAT"));
  EXPECT_NE(ScreenText().find(" C.DAT is not a sound file this program reads (MP3, "), std::string::npos)
      << ScreenText();
  for (const char* name : {"REC.SND", "REC.MP3", "REC.OGG"}) {
    WriteSampleFile(name, 22050, Ramp(10));
    Settings.SF = 32000;
    ASSERT_TRUE(ReadPlayHeader(name)) << name;
    EXPECT_EQ(Settings.SF, 22050) << name;
    EXPECT_EQ(Playback.data_start, 257) << name;
    EXPECT_EQ(Playback.data_bytes, 20) << name;
  }
}

TEST_F(PlaybackTest, AWavFilesFirstSampleIsAtOffset44AndAStartTimeSkipsWholeSamples) {
  folder.Write("T.WAV", test::MonoWav(22050, {7, 8, 9, 10}));
  ASSERT_TRUE(ReadPlayHeader("t.wav"));
  EXPECT_EQ(Playback.file_name, "T.WAV");
  EXPECT_EQ(Playback.data_start, 45);
  EXPECT_EQ(Playback.data_bytes, 8);
  EXPECT_EQ(Settings.SF, 22050);
  EXPECT_EQ(Playback.default_play_rate, 22050);
  EXPECT_NE(ScreenText().find("Sample rate     22050"), std::string::npos);
  struct Offset {
    double seconds;
    float rate;
    int32_t bytes;
  };
  const Offset offsets[] = {{1.5, 22050, 66150}, {0.5, 11025, 11024}, {1.0 / 32000 * 1.5, 32000, 4},
                            {-3, 22050, 0},       {0, 8000, 0}};
  for (const Offset& o : offsets) EXPECT_EQ(StartOffsetBytes(o.seconds, o.rate), o.bytes) << o.seconds;
}

TEST_F(PlaybackTest, TheMutePlayerHandsOnTheFileInBlocksAndStopsAtItsEnd) {
  // 10,000 samples after a start offset of 100: 9,900 played, in blocks of
  // 4,096, the last padded with zeros.
  WriteSampleFile("R.DAP", 32000, Ramp(10000));
  ASSERT_TRUE(ReadPlayHeader("R.DAP"));
  Playback.start_offset = 200;
  PlayMute(Collect);
  ASSERT_EQ(handed.size(), 4u);  // two chunks of two blocks
  for (const auto& block : handed) ASSERT_EQ(block.size(), 4096u);
  EXPECT_EQ(handed[0][0], 101);
  EXPECT_EQ(handed[1][0], 101 + 4096);
  EXPECT_EQ(handed[2][9900 - 8192 - 1], 10000);
  EXPECT_EQ(handed[2][9900 - 8192], 0);
  EXPECT_EQ(handed[3][0], 0);
  EXPECT_EQ(Playback.samples_read, 9900);
  EXPECT_EQ(RowText(30), " R.DAP");
}

TEST_F(PlaybackTest, BlocksAreConditionedAsARunConditionsThem) {
  WriteSampleFile("G.DAP", 32000, std::vector<int16_t>(8192, 100));
  ASSERT_TRUE(ReadPlayHeader("G.DAP"));
  Settings.DECIMATE = 2;
  Settings.OffsetOn = 1;
  Settings.OFFSET = 10;
  Settings.GAINUP = 3;
  Settings.DITHER = 8;  // not applied to played samples
  PlayMute(Collect);
  ASSERT_EQ(handed.size(), 2u);
  ASSERT_EQ(handed[0].size(), 2048u);
  for (int16_t v : handed[0]) ASSERT_EQ(v, (100 - 10) * 3);
}

TEST_F(PlaybackTest, ThePacedPlayerFillsTheRingHalvesInTurnAndShowsItsRates) {
  WriteSampleFile("P.M22", 22050, Ramp(20000));
  ASSERT_TRUE(ReadPlayHeader("P.M22"));
  Playback.play_rate = 11025;
  PlayPaced(Collect);
  EXPECT_EQ(RowText(30), " P.M22 20000 s 22050 s/s >> 11025 s/s");
  ASSERT_EQ(handed.size(), 6u);  // three chunks
  EXPECT_EQ(handed[0][0], 1);
  EXPECT_EQ(handed[2][0], 8193);
  // The last chunk went into a ring half, the half after it was silenced.
  const int16_t* ring = SampleArray + Ring.RingStart;
  const bool last_in_first_half = ring[0] == static_cast<int16_t>(16385);
  const int16_t* last = last_in_first_half ? ring : ring + 8192;
  const int16_t* other = last_in_first_half ? ring + 8192 : ring;
  EXPECT_EQ(last[0], static_cast<int16_t>(16385));
  EXPECT_EQ(last[20000 - 16384 - 1], static_cast<int16_t>(20000));
  EXPECT_EQ(last[20000 - 16384], 0);
  for (int i = 0; i < 8192; ++i) ASSERT_EQ(other[i], 0) << i;
  // The card played the chunks in order at the play rate.
  EXPECT_EQ(sink.last_rate, 11025);
  for (int16_t first : {int16_t{10}, int16_t{8202}}) {
    const auto at = std::find(sink.played.begin(), sink.played.end(), first);
    ASSERT_GE(sink.played.end() - at, 8000) << first;
    for (int i = 0; i < 8000; ++i) ASSERT_EQ(at[i], static_cast<int16_t>(first + i)) << first << " + " << i;
  }

  handed.clear();
  ForgetPlayFile();
  ClearScreen();
  WriteSampleFile("Q.DAP", 22050, Ramp(20000));
  ASSERT_TRUE(ReadPlayHeader("Q.DAP"));
  Playback.play_rate = Playback.default_play_rate;
  stop_after = 3;  // Q during the second chunk
  PlayPaced(Collect);
  EXPECT_EQ(handed.size(), 3u);
  EXPECT_EQ(RowText(30), " Q.DAP 20000 s 22050 s/s");
}

TEST_F(PlaybackTest, TheCardPlaysEverySampleOfTheFileInOrderAndNothingStale) {
  // Three and a half ring halves of data; the ring starts out holding words
  // that are not part of the file.
  constexpr int kSamples = 3 * kChunkSamples + kChunkSamples / 2;
  std::fill(SampleArray + Ring.RingStart, SampleArray + Ring.RingStart + kRingWords, int16_t{-7});
  for (int rate : {32000, 11025}) {
    sink.played.clear();
    handed.clear();
    WriteSampleFile("S.DAP", 32000, Ramp(kSamples));
    ASSERT_TRUE(ReadPlayHeader("S.DAP"));
    Playback.play_rate = rate;
    PlayPaced(Collect);
    ASSERT_GE(sink.played.size(), static_cast<size_t>(kSamples)) << rate;
    for (int i = 0; i < kSamples; ++i) ASSERT_EQ(sink.played[i], static_cast<int16_t>(i + 1)) << rate << " at " << i;
    // After the data only silence, and the card stops within the silent half.
    for (size_t i = kSamples; i < sink.played.size(); ++i) ASSERT_EQ(sink.played[i], 0) << rate << " at " << i;
    EXPECT_LE(sink.played.size(), static_cast<size_t>(4 * kChunkSamples + kChunkSamples)) << rate;
    // The blocks analysed are the file's, in order; the last chunk's second
    // block is the zeros that pad it.
    ASSERT_EQ(handed.size(), 8u) << rate;
    for (size_t b = 0; b < 7; ++b) EXPECT_EQ(handed[b][0], static_cast<int16_t>(1 + 4096 * b)) << b;
    EXPECT_EQ(handed[7], std::vector<int16_t>(4096, 0)) << rate;
    ForgetPlayFile();
  }
}

// Every data length ends at the end of its data, muted and paced alike, in
// sample files and WAV files: an odd last byte is half a sample and is never
// played. The blocks handed on are the whole chunks the samples fill, the
// samples in order; a player that keeps going after the data hands on more
// blocks than that and is stopped by the key after 40.
TEST_F(PlaybackTest, EveryDataLengthEndsAtTheEndOfItsData) {
  const int32_t lengths[] = {0, 1, 2, 3, 4, 5, 2 * kChunkSamples - 1, 2 * kChunkSamples + 1, 4 * kChunkSamples + 3};
  for (const bool wav : {false, true}) {
    for (const PlayMode mode : {PlayMode::kMute, PlayMode::kPaced}) {
      for (const int32_t bytes : lengths) {
        const std::string label = std::string(wav ? "WAV " : "DAP ") +
                                  (mode == PlayMode::kMute ? "muted " : "paced ") + std::to_string(bytes);
        std::string data = SampleBytes(Ramp(bytes / 2 + 1)).substr(0, static_cast<size_t>(bytes));
        if (wav) {
          folder.Write("L.WAV", WavHeaderBytes(1, 32000, 2, 16, kWavHeaderBytes + bytes) + data);
        } else {
          WriteSampleFile("L.DAP", 32000, {});
          folder.Write("L.DAP", folder.Read("L.DAP") + data);
        }
        handed.clear();
        sink.played.clear();
        velka::Run = RunState{};
        stop_after = 40;
        ASSERT_TRUE(ReadPlayHeader(wav ? "L.WAV" : "L.DAP")) << label;
        ASSERT_EQ(Playback.data_bytes, bytes) << label;
        Playback.play_rate = 32000;
        if (mode == PlayMode::kMute) PlayMute(Collect);
        if (mode == PlayMode::kPaced) PlayPaced(Collect);
        const int samples = bytes / 2;
        const size_t chunks = static_cast<size_t>((samples + kChunkSamples - 1) / kChunkSamples);
        EXPECT_EQ(handed.size(), 2 * chunks) << label;
        EXPECT_EQ(Playback.samples_read, samples) << label;
        std::vector<int16_t> analysed;
        for (const auto& block : handed) analysed.insert(analysed.end(), block.begin(), block.end());
        for (int i = 0; i < samples && i < static_cast<int>(analysed.size()); ++i)
          ASSERT_EQ(analysed[i], static_cast<int16_t>(i + 1)) << label << " at " << i;
        for (size_t i = samples; i < analysed.size(); ++i) ASSERT_EQ(analysed[i], 0) << label << " at " << i;
        EXPECT_EQ(velka::Run.stop_flag, 0) << label << ": stopped by the key, not by the end of the data";
        ForgetPlayFile();
      }
    }
  }
}

TEST_F(PlaybackTest, TheToneIsASineOfAmplitude30000StartingEachHalfAtPhase0) {
  Settings.SF = 32000;
  Settings.SynthFreq = 1000;
  Settings.BLOCK = kPlayBlock;
  stop_after = 3;
  PlayTone(Collect);
  ASSERT_EQ(handed.size(), 3u);
  const double p = 16 / std::numbers::pi;  // 32000 / (1000 * 2) / pi
  for (const auto& block : handed) {
    ASSERT_EQ(block.size(), 4096u);
    for (int i = 0; i < 4096; ++i)
      ASSERT_NEAR(block[i], std::round(std::sin(i / p) * 30000), 1) << i;
  }
  EXPECT_EQ(handed[0][8], 30000);  // a quarter period: 8 samples of 32
  EXPECT_EQ(Playback.play_rate, 32000);
}

}  // namespace
}  // namespace velka
