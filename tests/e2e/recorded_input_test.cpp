// The program itself records a ramp file played into the card at the card's
// own rate and saves the recording as WAV: the saved samples are the file's,
// in order from its first sample, behind the 9 words of silence a run's
// first block begins with, through several laps of the capture ring, the
// wrap of a circular recording and decimation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "output/wav_file.h"
#include "support/wav_bytes.h"

namespace velka::test {
namespace {

constexpr int kRate = 32000;       // the card's default rate: no conversion
constexpr int kBlock = 1024;
constexpr int kLead = 9;           // words a block is read early
constexpr long kFileSamples = 4L * kRate;
constexpr int kRunSeconds = 2;  // four laps of the 16,384-word ring

// Sample i of the ramp file: one step a sample, wrapping at 16 bits.
int16_t Ramp(long i) { return static_cast<int16_t>(static_cast<uint16_t>(i)); }

void WriteRamp(const TempFolder& folder) {
  std::vector<int16_t> ramp(static_cast<size_t>(kFileSamples));
  for (long i = 0; i < kFileSamples; ++i) ramp[static_cast<size_t>(i)] = Ramp(i);
  folder.Write("RAMP.WAV", MonoWav(kRate, ramp));
}

// What the recording should hold, as the conditioning defines it: the card's
// stream (9 words of silence, then the file) cut into blocks of kBlock
// words; each block's groups of `decimate` words from its start averaged
// (32-bit sum, division cut toward zero), BLOCK / DECIMATE of them.
std::vector<int16_t> ExpectedRecording(int decimate, long samples) {
  std::vector<int16_t> out;
  const int per_block = kBlock / decimate;
  for (long block = 0; static_cast<long>(out.size()) < samples; ++block) {
    for (int j = 0; j < per_block; ++j) {
      int32_t sum = 0;
      for (int k = 0; k < decimate; ++k) {
        const long at = block * kBlock + j * decimate + k - kLead;
        sum += at < 0 ? 0 : Ramp(at);
      }
      out.push_back(static_cast<int16_t>(sum / decimate));
    }
  }
  out.resize(static_cast<size_t>(samples));
  return out;
}

std::vector<int16_t> WavSamples(const std::string& wav) {
  std::vector<int16_t> samples;
  for (size_t at = kWavHeaderBytes; at + 1 < wav.size(); at += 2)
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | static_cast<uint8_t>(wav[at + 1]) << 8));
  return samples;
}

uint32_t Le32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

struct RecordCase {
  const char* what;
  int decimate;
  int recsize_kb;   // circular (RECMODE 0)
  bool wraps;       // the circle is smaller than the run
};

class RecordedRamp : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordedRamp, TheSavedRecordingIsTheFileSampleForSample) {
  const RecordCase& c = GetParam();
  TempFolder folder;
  WriteRamp(folder);
  const std::string keys = "{ENTER}BLOCK " + std::to_string(kBlock) + "{ENTER}DECIMATE " + std::to_string(c.decimate) +
                           "{ENTER}RECSIZE " + std::to_string(c.recsize_kb) + "{ENTER}RECMODE 0{ENTER}REC ON{ENTER}GO{ENTER}" +
                           "{WAIT " + std::to_string(kRunSeconds) + "}Q{ENTER}SAVEWAV R{ENTER}Q{ENTER}";
  const ProgramRun run = RunVelka(folder, keys, "", nullptr, "--input file:RAMP.WAV");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(Has(run, "LOST")) << c.what << ": every block taken in time";
  const std::string wav = folder.Read("R.WAV");
  ASSERT_GT(wav.size(), static_cast<size_t>(kWavHeaderBytes)) << c.what;
  EXPECT_EQ(Le32(wav, 24), static_cast<uint32_t>(kRate / c.decimate)) << c.what << ": the rate of the recording";
  const std::vector<int16_t> saved = WavSamples(wav);

  const long recorded_rate = kRate / c.decimate;
  const long expected_total = kRunSeconds * recorded_rate;
  const std::vector<int16_t> expected = ExpectedRecording(c.decimate, 2 * expected_total);
  // Where the saved copy begins in the stream: at its start, or, once the
  // circle has wrapped, behind the part written over.
  size_t offset = 0;
  if (c.wraps) {
    while (offset + saved.size() <= expected.size() &&
           !std::equal(saved.begin(), saved.end(), expected.begin() + static_cast<long>(offset)))
      ++offset;
    ASSERT_LT(offset + saved.size(), expected.size() + 1) << c.what << ": the saved samples are no stretch of the input";
    const long circle = (c.recsize_kb * 1024L / (2L * kBlock / c.decimate) + 1) * (kBlock / c.decimate);
    EXPECT_GE(static_cast<long>(saved.size()), circle - kBlock) << c.what << ": the whole circle less the end marker";
    EXPECT_LE(static_cast<long>(saved.size()), circle) << c.what;
    EXPECT_GT(offset, 0u) << c.what << ": the oldest samples were written over";
  } else {
    // Samples 0..8 are the silence ahead of the file, then the ramp itself.
    for (int i = 0; i < kLead / c.decimate; ++i) EXPECT_EQ(saved[static_cast<size_t>(i)], 0) << c.what << " sample " << i;
    if (c.decimate == 1) {
      for (int i = 0; i < 20; ++i) EXPECT_EQ(saved[static_cast<size_t>(kLead + i)], i) << c.what << " sample " << kLead + i;
    }
    ASSERT_LE(saved.size(), expected.size());
    for (size_t i = 0; i < saved.size(); ++i)
      ASSERT_EQ(saved[i], expected[i]) << c.what << ": sample " << i << " of " << saved.size();
  }
  // The newest samples are the run's last: the recording reaches to the Q,
  // which is read within KEYPOLL (8) frames of FFT 256 and a block.
  const long end = static_cast<long>(offset + saved.size());
  EXPECT_GE(end, expected_total - 2L * kBlock / c.decimate) << c.what;
  EXPECT_LE(end, expected_total + 9L * 256 + 2L * kBlock / c.decimate) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordedRamp,
    ::testing::Values(RecordCase{"DECIMATE 1 over four ring laps", 1, 1000, false},
                      RecordCase{"DECIMATE 1 round a circle of 17 blocks", 1, 32, true},
                      RecordCase{"DECIMATE 2", 2, 1000, false}, RecordCase{"DECIMATE 3", 3, 1000, false},
                      RecordCase{"DECIMATE 3 round a circle", 3, 16, true}),
    [](const ::testing::TestParamInfo<RecordCase>& info) {
      std::string name = info.param.what;
      std::string out;
      for (char ch : name)
        if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
      return out;
    });

}  // namespace
}  // namespace velka::test
