// Recording, saving and playing back, end to end on the headless program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sndfile.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "platform/headless/screenshot.h"
#include "support/dos_text_lines.h"

namespace velka::test {
namespace {

class Storage : public ::testing::Test {
 protected:
  TempFolder folder;
};

const uint8_t* At(const RgbPicture& p, int x, int y) { return &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3]; }

bool Same(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// The band of the spectrogram in column x and the one tone line in it. The
// band's bottom row lies just above its base line (colour 15, black in the
// default map), the first black row met going up from row 399 (the
// envelope's own band lies lower down); its top is the next black row. The line is the one run of rows
// in the loudest colours (blue to black: red and green low) inside the band.
// Centre -1 when there is no such line or more than one.
struct ToneLine {
  int bottom = -1;
  double centre = -1;
};

ToneLine FindToneLine(const RgbPicture& p, int x) {
  const uint8_t black[3] = {0, 0, 0};
  ToneLine line;
  int y = 399;
  while (y > 0 && !Same(At(p, x, y), black)) --y;
  line.bottom = y - 1;
  int runs = 0, first = -1, last = -1;
  bool in_run = false;
  for (y = line.bottom; y > 0 && !Same(At(p, x, y), black); --y) {
    const uint8_t* c = At(p, x, y);
    const bool loud = c[0] < 100 && c[1] < 100 && c[2] > 100;
    if (loud && !in_run) {
      ++runs;
      last = y;
    }
    if (loud) first = y;
    in_run = loud;
  }
  if (runs == 1) line.centre = (first + last) / 2.0;
  return line;
}

ToneLine ToneLineOf(const std::string& png, int x) {
  RgbPicture picture;
  std::string error;
  EXPECT_TRUE(ReadPng(png, &picture, &error)) << error;
  return picture.width == 0 ? ToneLine{} : FindToneLine(picture, x);
}

// The rising zero crossings per second of one channel.
double CrossingRate(const std::vector<int16_t>& samples, int rate) {
  int crossings = 0;
  for (size_t i = 1; i < samples.size(); ++i)
    if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  return crossings * static_cast<double>(rate) / static_cast<double>(samples.size());
}

TEST_F(Storage, RecordATonesaveItAsWavAndPlayItBackMuted) {
  const ProgramRun run = RunVelka(folder,
                                  "{ENTER}REC ON{ENTER}GO{ENTER}{WAIT 3}QSAVEWAV T{ENTER}"
                                  "PLAYFILE T.WAV{ENTER}-1{ENTER}0{ENTER}{WAIT 1}{SHOT play.png}Q",
                                  "", nullptr, "--input tone:1000");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run, "Saving to C:\\T.WAV"));
  EXPECT_TRUE(HasLine(run, "Play Rate (default 32000, -1 Mute)  ? -1"));

  // An independent reader sees a plain 32000 Hz mono 16-bit file.
  SF_INFO info{};
  SNDFILE* wav = sf_open((folder / "T.WAV").c_str(), SFM_READ, &info);
  ASSERT_NE(wav, nullptr) << sf_strerror(nullptr);
  EXPECT_EQ(info.samplerate, 32000);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_GE(info.frames, 80000);
  std::vector<int16_t> samples(static_cast<size_t>(info.frames));
  EXPECT_EQ(sf_read_short(wav, samples.data(), info.frames), info.frames);
  sf_close(wav);
  EXPECT_NEAR(CrossingRate(samples, 32000), 1000.0, 10.0);
  // The confirmation gives the copy's length: its samples at its rate, about
  // the three seconds the run recorded.
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(info.frames) / 32000);
  EXPECT_TRUE(Has(run, std::string("Saved C:\\T.WAV, ") + seconds + " s")) << run.transcript;
  EXPECT_NEAR(std::atof(seconds), 3.0, 0.3);

  // The same tone seen live, for the row its line takes.
  TempFolder live_folder;
  const ProgramRun live = RunVelka(live_folder, "{ENTER}GO{ENTER}{WAIT 2}{SHOT live.png}Q", "", nullptr,
                                   "--input tone:1000");
  ASSERT_EQ(live.status, 0) << live.errors;
  const ToneLine played = ToneLineOf(folder / "play.png", 200);
  const ToneLine heard = ToneLineOf(live_folder / "live.png", 100);
  ASSERT_GT(played.centre, 0) << "no single line in the played picture";
  EXPECT_EQ(played.centre, heard.centre);
  // 62.5 Hz per pixel row at 32000 samples/s and FFT 256: 1000 Hz is 16 rows
  // up from the band's bottom row.
  EXPECT_NEAR(played.bottom - played.centre, 1000 / 62.5, 1.5);
}

// A played file is tracked as a live run is: the track key line and the
// track file, its records at the file's tone.
TEST_F(Storage, APlayedFileIsTrackedIntoTheTrackFile) {
  constexpr int kSamples = 8 * 8192;  // whole chunks: no padding to track
  std::string file = "01-02-202703:04:0532000 1665536 ";
  file.resize(256, ' ');
  for (int i = 0; i < kSamples; ++i) {
    const auto v = static_cast<int16_t>(std::lround(20000 * std::sin(2 * std::numbers::pi * 1000 * i / 32000.0)));
    file += static_cast<char>(v & 0xFF);
    file += static_cast<char>((v >> 8) & 0xFF);
  }
  folder.Write("TONE.DAP", file);
  const ProgramRun run = RunVelka(folder,
                                  "{ENTER}TRACK 1{ENTER}TRACKMODE 1,TRK.DAT{ENTER}"
                                  "PLAYFILE TONE.DAP{ENTER}-1{ENTER}0{ENTER}{WAIT 1}Q{ENTER}Q{ENTER}",
                                  "", nullptr, "--input noise");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run, "Track 8  1000 Hz"));
  // Two header lines, then records: COUNTSPECTRA, TIME, HZ, ...
  const std::vector<std::string> lines = CrLfLines(folder.Read("TRK.DAT"));
  ASSERT_GT(lines.size(), 100u);
  for (size_t k = 2; k < lines.size(); ++k) {
    const size_t first = lines[k].find(',');
    const size_t second = lines[k].find(',', first + 1);
    ASSERT_NE(second, std::string::npos) << lines[k];
    EXPECT_NEAR(std::stod(lines[k].substr(second + 1)), 1000, 125) << lines[k];
  }
}

TEST_F(Storage, AStereoFloatWavWithAListChunkBeforeItsDataPlaysItsFirstChannel) {
  constexpr int kRate = 22050;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* out = sf_open((folder / "OTHER.WAV").c_str(), SFM_WRITE, &info);
  ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
  sf_set_string(out, SF_STR_TITLE, "made by another tool");
  std::vector<float> frames(2 * kRate * 2);
  for (int i = 0; i < 2 * kRate; ++i) {
    frames[2 * i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 2000 * i / kRate));
    frames[2 * i + 1] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 500 * i / kRate));
  }
  sf_writef_float(out, frames.data(), 2 * kRate);
  sf_close(out);
  const std::string bytes = folder.Read("OTHER.WAV");
  ASSERT_NE(bytes.find("LIST"), std::string::npos);
  ASSERT_LT(bytes.find("LIST"), bytes.find("data")) << "the LIST chunk should come before the data";

  const ProgramRun run = RunVelka(folder, "{ENTER}PLAYFILE OTHER.WAV{ENTER}-1{ENTER}0{ENTER}{WAIT 1}{SHOT play.png}Q",
                                  "", nullptr, "--input noise");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(HasLine(run, "Original Sampling Rate 22050 "));
  EXPECT_TRUE(HasLine(run, "Channels        2 "));
  const ToneLine line = ToneLineOf(folder / "play.png", 100);
  ASSERT_GT(line.centre, 0) << "no single line in the played picture";
  // 22050 / 512 Hz per pixel row.
  EXPECT_NEAR(line.bottom - line.centre, 2000 / (kRate / 512.0), 2.0);
}

TEST_F(Storage, ADiskThatFillsDuringARecordingKeepsAFinishedFile) {
  const std::string small = folder / "small";
  std::filesystem::create_directory(small);
  if (geteuid() != 0 || mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "a 64 kB tmpfs could not be mounted (needs root): the disk-full run is not made";
  }
  const ProgramRun run = RunVelka(folder, "{ENTER}BUFFERPATH F{ENTER}REC ON{ENTER}GO{ENTER}{WAIT 3}Q", "", nullptr,
                                  "--input tone:1000 --drive F=small");
  const std::string file = folder.Read("small/BUFFER.DAP");
  umount(small.c_str());
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Has(run, " disk full: F:\\BUFFER.DAP - recording stopped, what was written is kept "));
  ASSERT_GT(file.size(), 256u + 2048u);
  EXPECT_EQ(file.substr(18, 6), "32000 ");
  // The end-marker block last: its pulse in the middle of its 1,024 samples.
  const size_t marker = file.size() - 2048;
  auto sample = [&](size_t at) {
    return static_cast<int16_t>(static_cast<unsigned char>(file[at]) | (static_cast<unsigned char>(file[at + 1]) << 8));
  };
  EXPECT_EQ(sample(marker + 2 * 512), -32000);
  EXPECT_EQ(sample(marker + 2 * 513), 32000);
  EXPECT_EQ((file.size() - 256) % 2048, 0u);
}

// The key script used up during the run stands for a closed window, Ctrl+C
// or SIGTERM: the recording is finished as Q finishes it.
TEST_F(Storage, ARecordingEndedByTheHostIsFinishedAsByQuit) {
  const ProgramRun run = RunVelka(folder, "{ENTER}REC ON{ENTER}GO{ENTER}{WAIT 2}", "", nullptr, "--input tone:1000");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string file = folder.Read("BUFFER.DAP");
  ASSERT_GT(file.size(), 256u + 2 * 32000u);
  EXPECT_EQ(file.substr(18, 8), "32000 16");
  const size_t marker = file.size() - 2048;
  auto sample = [&](size_t at) {
    return static_cast<int16_t>(static_cast<unsigned char>(file[at]) | (static_cast<unsigned char>(file[at + 1]) << 8));
  };
  EXPECT_EQ(sample(marker + 2 * 512), -32000);
  EXPECT_EQ(sample(marker + 2 * 513), 32000);
}

}  // namespace
}  // namespace velka::test
