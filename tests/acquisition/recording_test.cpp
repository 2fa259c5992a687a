/*
 * Feeds numbered blocks to the recorder and compares the bytes of the finished file with what the
 * settings should give. The fixture maps drive C to a temporary folder and sets small, known
 * sizes. A case then opens the recording, hands blocks over through the Record helper, has
 * FinishRecording add the end marker and header, and reads the file back. The settings and the Run
 * and Recording globals are shared with the recorder, so a case changes its settings before
 * opening.
 */
#include "acquisition/recording.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/capture_ring.h"
#include "output/save_recording.h"
#include "platform/dos_file.h"
#include "platform/temp_folder.h"
#include "settings/settings.h"
#include "support/fake_pc.h"

namespace velka {
namespace {

// Joins two bytes, low byte first. The unsigned casts matter: a plain char of 0x80 or above could
// be sign-extended and spoil the high byte. For example 0x00, 0x83 gives 131 * 256 = 33536, which
// as 16 bits is -32000. The offset must leave two bytes in the string.
int16_t SampleAt(const std::string& file, size_t byte_offset) {
  return static_cast<int16_t>(static_cast<unsigned char>(file[byte_offset]) |
                              (static_cast<unsigned char>(file[byte_offset + 1]) << 8));
}

class RecordingTest : public testing::FakePcTest {
 protected:
  void SetUp() override {
    FakePcTest::SetUp();
    ClearSettings();
    ClearRecordingState();
    velka::Run = RunState{};
    Pc().dos.MapDrive('C', folder.path());
    Settings.SF = 32000;
    Settings.BLOCK = 1024;
    Settings.DECIMATE = 1;
    // Counted in units of 1,024 bytes of sample data, without the header. The mode set next, 0, is
    // circular; 1 is one-shot.
    Settings.RECSIZE = 1000;
    Settings.RECMODE = 0;
    Settings.RecActive = 1;
    Settings.BUFFERPATH = "C:\\";
    Settings.BufferFile = "BUFFER.DAP";
    Settings.RecFile = "C:\\BUFFER.DAP";
  }
  void TearDown() override {
    ClearRecordingState();
    DosCloseAll();
    FakePcTest::TearDown();
  }
  // Records `blocks` blocks whose samples are all the block's number (from
  // 1), as the run loop would hand them over; stops with the stop flag.
  int Record(int blocks) {
    const int n = Settings.BLOCK / Settings.DECIMATE;
    std::vector<int16_t> block(n);
    int handed = 0;
    // The flag is looked at before a block is handed over, so the block during which the recorder
    // raised it is still counted in the result.
    for (int b = 1; b <= blocks && velka::Run.stop_flag != 1; ++b, ++handed) {
      std::fill(block.begin(), block.end(), static_cast<int16_t>(b));
      RecordBlock(block.data(), n);
    }
    return handed;
  }
  std::string Recorded() { return folder.Read("BUFFER.DAP"); }
  test::TempFolder folder;
};

TEST_F(RecordingTest, BlockSizesLimitsAndWraps) {
  struct Case {
    const char* what;
    int16_t block, decimate, recmode;
    int32_t recsize;
    int blocks;                    // handed to the recorder
    size_t file_bytes;             // header, data, end marker
    // A closing 0 in a list is the first sample of the end marker, which directly follows the
    // newest block.
    std::vector<int16_t> first;    // the sample at byte 256, 256 + block bytes, ...
    bool full;
  };
  const Case cases[] = {
      {"one-shot RECSIZE 1: one block, then full", 1024, 1, 1, 1, 2, 256 + 2048 + 2048, {1, 0}, true},
      {"circular RECSIZE 1: the second block at 257", 1024, 1, 0, 1, 2, 256 + 2048 + 2048, {2, 0}, false},
      {"circular RECSIZE 3: the third block wraps, the end marker follows it", 1024, 1, 0, 3, 3, 256 + 2048 + 2048,
       {3, 0}, false},
      {"DECIMATE 2: 1,024 bytes a block", 1024, 2, 0, 1000, 3, 256 + 3 * 1024 + 2048, {1, 2, 3, 0}, false},
      {"RECSIZE 1000: 501 blocks, 1,002 kB", 1024, 1, 1, 1000, 600, 256 + 501 * 2048 + 2048, {1, 2}, true},
  };
  for (const Case& c : cases) {
    // The cases share one test body, so the fixture is reset by hand around each. The folder is a
    // member and is not emptied: the file of the case before is still there when the recording
    // opens.
    SetUp();
    Settings.BLOCK = c.block;
    Settings.DECIMATE = c.decimate;
    Settings.RECMODE = c.recmode;
    Settings.RECSIZE = c.recsize;
    ASSERT_TRUE(OpenRecording()) << c.what;
    // The limit is passed, not just reached, before the recorder stops or wraps. With RECSIZE
    // 1000, 500 blocks of 2,048 bytes are exactly 1,000 kB and one more is still written. With
    // RECSIZE 3 the second block makes 4 kB, so the third goes back to the start.
    Record(c.blocks);
    EXPECT_EQ(velka::Run.stop_flag == 1, c.full) << c.what;
    EXPECT_EQ(RowText(30).find(" BUFFER FULL C:\\BUFFER.DAP") == 0, c.full) << c.what << ": " << RowText(30);
    FinishRecording("");
    const std::string file = Recorded();
    EXPECT_EQ(file.size(), c.file_bytes) << c.what;
    // The size of a block in the file, after decimation. Recording.bytes_per_block, checked below,
    // stays at the undecimated 2 * BLOCK.
    const size_t block_bytes = 2 * c.block / c.decimate;
    for (size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(SampleAt(file, 256 + i * block_bytes), c.first[i]) << c.what << " block " << i;
    EXPECT_EQ(Recording.bytes_per_block, 2 * c.block) << c.what;
    // The position counts from 1, so after a marker that ends the file it is the size plus one.
    EXPECT_EQ(Recording.last_write_position, static_cast<int32_t>(file.size()) + 1) << c.what;
    TearDown();
  }
}

TEST_F(RecordingTest, TheEndMarkerAndTheHeader) {
  Settings.DECIMATE = 2;
  Settings.SF = 22050.4f;
  ASSERT_TRUE(OpenRecording());
  Record(2);
  FinishRecording("GO");
  const std::string file = Recorded();
  ASSERT_EQ(file.size(), 256u + 2 * 1024 + 2048);
  const size_t marker = 256 + 2 * 1024;
  for (int i = 0; i < 1024; ++i) {
    // The marker is silence with one pair of opposite peaks at half a decimated block: sample 256
    // here, where a block has 512 samples, and 512 in the disk-full test, where it has 1,024. Its
    // length is 2 * BLOCK bytes whatever DECIMATE is.
    const int16_t expected = i == 256 ? -32000 : i == 257 ? 32000 : 0;
    ASSERT_EQ(SampleAt(file, marker + 2 * i), expected) << "sample " << i;
  }
  // Rate 22050 / 2, the count from the length, gain text, command line.
  EXPECT_EQ(file.substr(18, 14), "11025 162048  ");
  EXPECT_EQ(file.substr(32, 16), " 0 dB           ");
  EXPECT_EQ(file.substr(48, 12), "DSPW GainGO ");
  // The separators of the date, which starts at byte 0, and of the time, which starts at byte 10.
  EXPECT_EQ(file.substr(2, 1), "-");
  EXPECT_EQ(file.substr(12, 1), ":");
  EXPECT_EQ(Recording.last_write_position, static_cast<int32_t>(file.size()) + 1);
}

// With DECIMATE 2 a block is half the chunk the copy reads. A circular
// recording of seven blocks in a circle of six: the end marker (two blocks
// long) went over blocks 2 and 3; blocks 4, 5, 6 and 7 are what is left, and
// the saved copy holds exactly them in time order, with no part of the end
// marker. So does an unwrapped recording of an odd number of blocks.
TEST_F(RecordingTest, ADecimatedRecordingSavesItsBlocksInTimeOrderWithoutTheEndMarker) {
  struct Case {
    const char* what;
    int32_t recsize;
    int blocks;
    std::vector<int16_t> saved;  // block numbers
  };
  const Case cases[] = {
      {"wrapped", 5, 7, {4, 5, 6, 7}},
      {"never wrapped, three blocks", 1000, 3, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SetUp();
    Settings.DECIMATE = 2;
    // RECSIZE 5 makes a circle of six because five blocks of 1,024 bytes only reach the limit and
    // the sixth passes it. Block 7 then replaces block 1.
    Settings.RECSIZE = c.recsize;
    ASSERT_TRUE(OpenRecording()) << c.what;
    Record(c.blocks);
    FinishRecording("");
    std::string message;
    ASSERT_EQ(SaveRecording(Settings.RecFile, Settings.SF, Recording.last_write_position, Recording.bytes_per_block,
                            "C:\\COPY.DAP", &message),
              0)
        << c.what << ": " << message;
    const std::string copy = folder.Read("COPY.DAP");
    // The first case leaves a copy of 4,352 bytes in the folder, so the 3,328 expected in the
    // second also show that the old copy was replaced, not overwritten in part.
    ASSERT_EQ(copy.size(), 256 + c.saved.size() * 1024) << c.what;
    for (size_t b = 0; b < c.saved.size(); ++b)
      for (int i = 0; i < 512; ++i)
        ASSERT_EQ(SampleAt(copy, 256 + b * 1024 + 2 * i), c.saved[b]) << c.what << ": block " << b << " sample " << i;
    TearDown();
  }
}

TEST_F(RecordingTest, PauseWritesNothingAndTheCounterCountsWholeKilobytes) {
  Settings.BLOCK = 256;
  ASSERT_TRUE(OpenRecording());
  // Each block adds 512 bytes and the display rounds down: 512, 1,024, 1,536 and 2,048 bytes show
  // as 0, 1, 1 and 2.
  const std::string counts[] = {"0", "1", "1", "2"};
  const int16_t block[256] = {};
  for (const std::string& expected : counts) {
    RecordBlock(block, 256);
    EXPECT_EQ(RowText(29).substr(69), std::string(9 - expected.size(), ' ') + expected);
  }
  Settings.RecActive = 0;
  RecordBlock(block, 256);
  EXPECT_EQ(RowText(29).substr(69), "REC Pause");
  EXPECT_EQ(Recording.written_bytes, 4 * 512);
  velka::Run.lost_count = 3;
  Settings.RecActive = 1;
  RecordBlock(block, 256);
  EXPECT_EQ(RowText(30).substr(0, 7), " LOST 3");
  FinishRecording("");
  // Four blocks before the pause and one after it, then a marker of 2 * 256 bytes; the paused
  // block left no gap.
  EXPECT_EQ(Recorded().size(), 256u + 5 * 512 + 512);
}

TEST_F(RecordingTest, ADiskThatFillsKeepsWhatWasWrittenWithMarkerAndHeader) {
  const std::string mount_point = folder / "small";
  std::filesystem::create_directory(mount_point);
  // The mount is tried only as root, and a refused mount skips the test as well.
  if (geteuid() != 0 || mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "a 64 kB tmpfs could not be mounted (needs root): the disk-full case is not run";
  }
  Pc().dos.MapDrive('F', mount_point);
  Settings.BUFFERPATH = "F:\\";
  Settings.RecFile = "F:\\BUFFER.DAP";
  Settings.RECSIZE = 100000;
  ASSERT_TRUE(OpenRecording());
  const int handed = Record(100);  // 200 kB would not fit
  // Behind the header, 64 kB has room for 31 whole units of 2,048 bytes, so a recorder that
  // notices the full disk stops well before 40.
  EXPECT_LT(handed, 40);
  EXPECT_EQ(velka::Run.stop_flag, 1);
  EXPECT_NE(RowText(30).find("disk full: F:\\BUFFER.DAP"), std::string::npos) << RowText(30);
  FinishRecording("GO");
  const std::string file = folder.Read("small/BUFFER.DAP");
  // A tmpfs loses its contents when unmounted, so the file is read first.
  umount(mount_point.c_str());
  ASSERT_GE(file.size(), 256u + 2048u);
  // A block that fitted only in part must not remain, or the marker would not start on a block
  // boundary. The last whole unit is the marker, hence the 1 taken off below.
  EXPECT_EQ((file.size() - 256) % 2048, 0u) << file.size();
  const size_t blocks = (file.size() - 256) / 2048 - 1;
  EXPECT_GE(blocks, 20u);
  for (size_t b = 0; b < blocks; ++b) ASSERT_EQ(SampleAt(file, 256 + b * 2048), static_cast<int16_t>(b + 1)) << b;
  const size_t marker = 256 + blocks * 2048;
  EXPECT_EQ(SampleAt(file, marker + 2 * 512), -32000);
  EXPECT_EQ(SampleAt(file, marker + 2 * 513), 32000);
  EXPECT_EQ(file.substr(18, 6), "32000 ");
  std::string count = std::to_string((file.size() - 256) / 2);
  count.resize(6, ' ');
  EXPECT_EQ(file.substr(26, 6), count);
  EXPECT_EQ(Recording.last_write_position, static_cast<int32_t>(file.size()) + 1);
}

}  // namespace
}  // namespace velka
