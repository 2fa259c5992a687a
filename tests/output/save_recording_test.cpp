/*
 * Checks how a recording, kept as a 256-byte header and a ring of sample blocks, is saved under
 * another name, and how that name is made from what was typed. The saving tests write a small
 * buffer file with letters for samples, then give SaveRecording the position where the next write
 * would have gone. Sample copies keep the recording's header, WAV copies get a new one. The name
 * test writes no files and sets RateCode and RECPATH for each case.
 */
#include "output/save_recording.h"

#include <gtest/gtest.h>

#include <string>

#include "output/wav_file.h"
#include "platform/dos_file.h"
#include "platform/temp_folder.h"
#include "settings/settings.h"
#include "support/fake_pc.h"

namespace velka {
namespace {

constexpr int32_t kBlock = 8;  // bytes per block in these recordings

// A block of eight bytes, all `label`.
std::string B(char label) { return std::string(kBlock, label); }

// The three drives lie inside one temporary folder; Q: stays unmapped. Files are closed in
// TearDown, before the folder member is destroyed.
class SaveRecordingTest : public testing::FakePcTest {
 protected:
  void SetUp() override {
    FakePcTest::SetUp();
    ClearSettings();
    Settings.DECIMATE = 1;
    Pc().dos.MapDrive('C', folder.path());
    Pc().dos.MapDrive('D', folder.path() + "/d");
    Pc().dos.MapDrive('A', folder.path() + "/a");
    folder.Write("d/SND/keep", "");
    folder.Write("a/keep", "");
  }
  void TearDown() override {
    DosCloseAll();
    FakePcTest::TearDown();
  }
  test::TempFolder folder;
  // No rate can be read from 256 letters H, so a WAV copy of such a recording falls back on the
  // rate argument over DECIMATE.
  const std::string header = std::string(256, 'H');
};

// Positions count from 1, so 257 is the first byte after the header. The end marker is the block
// just before the write position; once the ring has wrapped, the oldest samples start at that
// position. For F E C D with position 257 + 16, the bytes from 273 on give C D, then the start of
// the data gives F and stops before E.
TEST_F(SaveRecordingTest, SampleCopiesComeOutInTimeOrder) {
  struct Case {
    const char* what;
    std::string data;      // after the header; E is the end-marker block
    int32_t write_position;
    std::string expected;  // after the header
  };
  // Two cases keep the marker: with nothing before the position, or with the marker alone there,
  // it is copied like samples. The last case has 12 bytes of samples before an 8-byte marker, so
  // the second 8-byte chunk is cut to 4.
  const Case cases[] = {
      {"never wrapped: every block but the end marker", B('A') + B('B') + B('C') + B('E'), 257 + 4 * kBlock,
       B('A') + B('B') + B('C')},
      {"wrapped: from the write position on, ending before the end marker", B('F') + B('E') + B('C') + B('D'),
       257 + 2 * kBlock, B('C') + B('D') + B('F')},
      {"wrapped with a longer newest part", B('F') + B('G') + B('E') + B('D'), 257 + 3 * kBlock,
       B('D') + B('F') + B('G')},
      {"write position at the first data byte: the end marker at the end is copied", B('A') + B('B') + B('E'), 257,
       B('A') + B('B') + B('E')},
      {"the end marker the only chunk before the write position", B('E') + B('C') + B('D'), 257 + kBlock,
       B('C') + B('D') + B('E')},
      {"a piece shorter than a chunk at the end of the file is kept, in whole samples", B('F') + B('E') + B('C') + "xyz",
       257 + 2 * kBlock, B('C') + "xy" + B('F')},
      {"blocks of half a chunk: the chunk that would run into the end marker is cut there",
       std::string(kBlock / 2, 'A') + std::string(kBlock / 2, 'B') + std::string(kBlock / 2, 'C') + B('E'),
       257 + kBlock / 2 * 3 + kBlock, std::string(kBlock / 2, 'A') + std::string(kBlock / 2, 'B') + std::string(kBlock / 2, 'C')},
  };
  for (const Case& c : cases) {
    folder.Write("BUFFER.DAP", header + c.data);
    std::string message;
    ASSERT_EQ(SaveRecording("C:\\BUFFER.DAP", 32000, c.write_position, kBlock, "C:\\COPY.DAP", &message), 0)
        << c.what << ": " << message;
    EXPECT_EQ(folder.Read("COPY.DAP"), header + c.expected) << c.what;
  }
}

TEST_F(SaveRecordingTest, AWavCopyGetsItsOwnHeaderAtTheRateOverDecimate) {
  // 10,000 samples in ten blocks of 1,000, then the end-marker block.
  constexpr int32_t block = 2000;
  std::string data;
  for (int b = 0; b < 10; ++b) data += std::string(block, static_cast<char>('a' + b));
  folder.Write("BUFFER.DAP", header + data + std::string(block, 'E'));
  Settings.DECIMATE = 2;
  std::string message;
  ASSERT_EQ(SaveRecording("BUFFER.DAP", 32000, 257 + 11 * block, block, "X.WAV", &message), 0) << message;
  const std::string file = folder.Read("X.WAV");
  ASSERT_EQ(file.size(), 20044u);
  // 32000 / 2 = 16000 Hz; the last argument is the whole file's size, 44 + 10 x 2000 = 20044.
  EXPECT_EQ(file.substr(0, 44), WavHeaderBytes(1, 16000, 2, 16, 20044));
  EXPECT_EQ(file.substr(44), data);
}

// SF and DECIMATE changed after the run: the WAV copy keeps the rate the
// recording was made at, which its header holds.
TEST_F(SaveRecordingTest, AWavCopyTakesTheRateOfTheRecordingFromItsHeader) {
  std::string recorded = "01-02-202703:04:0511025 1616    ";
  recorded.resize(256, ' ');
  folder.Write("BUFFER.DAP", recorded + B('A') + B('B') + B('E'));
  Settings.DECIMATE = 2;  // now: 44100 / 2 would be 22050
  std::string message;
  ASSERT_EQ(SaveRecording("BUFFER.DAP", 44100, 257 + 3 * kBlock, kBlock, "Y.WAV", &message), 0) << message;
  const std::string file = folder.Read("Y.WAV");
  // The header's 11025 is used as it stands: it is not divided by DECIMATE again.
  EXPECT_EQ(file, WavHeaderBytes(1, 11025, 2, 16, 44 + 2 * kBlock) + B('A') + B('B'));
}

TEST_F(SaveRecordingTest, AFailedSaveLeavesAnExistingFileAsItWas) {
  folder.Write("OLD.DAP", "precious");
  std::string message;
  EXPECT_EQ(SaveRecording("C:\\MISSING.DAP", 32000, 265, kBlock, "C:\\OLD.DAP", &message), -1);
  EXPECT_NE(message.find("MISSING.DAP"), std::string::npos) << message;
  EXPECT_EQ(folder.Read("OLD.DAP"), "precious");
  folder.Write("BUFFER.DAP", header + B('A') + B('E'));
  EXPECT_EQ(SaveRecording("C:\\BUFFER.DAP", 32000, 273, kBlock, "Q:\\X.DAP", &message), -1);
  EXPECT_NE(message.find("Q:\\X.DAP"), std::string::npos) << message;
  // Saving over the recording itself copies before it replaces.
  ASSERT_EQ(SaveRecording("C:\\BUFFER.DAP", 32000, 273, kBlock, "C:\\BUFFER.DAP", &message), 0) << message;
  EXPECT_EQ(folder.Read("BUFFER.DAP"), header + B('A'));
}

TEST_F(SaveRecordingTest, NamesOfTheSaveCommands) {
  struct Case {
    const char* typed;
    SaveKind kind;
    const char* rate_code;
    const char* rec_path;
    const char* expected;
  };
  // A typed name is put in capitals, cut to eight characters before its extension, and given the
  // RECPATH folder unless it names a drive or folder itself. kWav adds WAV, the other kinds
  // RateCode, but an extension already typed stays, even DAP for kWav. kRename adds no folder, and
  // an empty name stays empty.
  const Case cases[] = {
      {"REC1", SaveKind::kSample, "M22", "D:\\SND\\", "D:\\SND\\REC1.M22"},
      {"rec1", SaveKind::kSample, "M22", "D:\\SND\\", "D:\\SND\\REC1.M22"},
      {"TEST", SaveKind::kSample, "M32", "C:\\REC\\", "C:\\REC\\TEST.M32"},
      {"A:X.WAV", SaveKind::kSample, "M22", "D:\\SND\\", "A:X.WAV"},
      {"X.DAP", SaveKind::kWav, "M22", "D:\\SND\\", "D:\\SND\\X.DAP"},
      {"X", SaveKind::kWav, "M22", "D:\\SND\\", "D:\\SND\\X.WAV"},
      {"A:X", SaveKind::kWav, "M22", "D:\\SND\\", "A:X.WAV"},
      {"LONGNAME12", SaveKind::kSample, "DAP", "C:\\", "C:\\LONGNAME.DAP"},
      {"LONGNAME12", SaveKind::kRename, "M44", "D:\\SND\\", "LONGNAME.M44"},
      {"", SaveKind::kSample, "M22", "D:\\SND\\", ""},
      // Host paths keep their own folder; the extension is looked for in
      // the file's name only.
      {"/home/me/rec", SaveKind::kWav, "M22", "D:\\SND\\", "/HOME/ME/REC.WAV"},
      {"/data/v1.2/rec", SaveKind::kSample, "M32", "C:\\", "/DATA/V1.2/REC.M32"},
      {"~/takes/a.wav", SaveKind::kWav, "M32", "C:\\", "~/TAKES/A.WAV"},
  };
  for (const Case& c : cases) {
    Settings.RateCode = c.rate_code;
    Settings.RECPATH = c.rec_path;
    EXPECT_EQ(SaveName(c.typed, c.kind), c.expected) << c.typed;
  }
  EXPECT_TRUE(NamesWavFile("A:X.WAV"));
  EXPECT_TRUE(NamesWavFile("x.wav"));
  EXPECT_FALSE(NamesWavFile("X.DAP"));
}

}  // namespace
}  // namespace velka
