/*
 * Checks how WAV headers are built, written over the start of an existing file, printed on the
 * screen and read back. Each test puts its files into a temporary folder that serves as drive C:
 * and then names them to the WAV functions as DOS files. The chunk-walking test puts its files
 * together by hand with Le, so its expected offsets do not depend on the header writer.
 */
#include "output/wav_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos_file.h"
#include "platform/temp_folder.h"
#include "support/fake_pc.h"

namespace velka {
namespace {

// Gives the low bytes of the value, least significant first, as RIFF stores numbers: Le(20036, 4)
// is 44 4E 00 00 in hexadecimal. Higher bytes are dropped silently, and the count must not exceed
// 4, because shifting a 32-bit value by 32 is undefined.
std::string Le(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

class WavFile : public testing::FakePcTest {
 protected:
  void SetUp() override {
    FakePcTest::SetUp();
    Pc().dos.MapDrive('C', folder.path());
  }
  void TearDown() override {
    // Open DOS files are closed before the base fixture is torn down.
    DosCloseAll();
    FakePcTest::TearDown();
  }
  test::TempFolder folder;
};

TEST_F(WavFile, HeaderOfTenThousandSamples) {
  // The last argument is the length of the whole file: 20044 - 8 = 20036 follows RIFF, and 20044 -
  // 44 = 20000 follows data, ten thousand samples of two bytes.
  const std::string expected = "RIFF" + Le(20036, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) +
                               Le(32000, 4) + Le(64000, 4) + Le(2, 2) + Le(16, 2) + "data" + Le(20000, 4);
  EXPECT_EQ(WavHeaderBytes(1, 32000, 2, 16, 20044), expected);
}

TEST_F(WavFile, WriteWavHeaderOverwritesTheFirstBytesForTheCurrentLength) {
  // The filler behind the first 44 bytes must survive, so truncating the file or inserting the
  // header would both show.
  folder.Write("T.WAV", std::string(44, 'h') + std::string(100, '\x05'));
  ASSERT_EQ(WriteWavHeader("T.WAV", 1, 11025, 2, 16), 0);
  const std::string file = folder.Read("T.WAV");
  ASSERT_EQ(file.size(), 144u);
  EXPECT_EQ(file.substr(0, 44), WavHeaderBytes(1, 11025, 2, 16, 144));
  EXPECT_EQ(file.substr(4, 4), Le(136, 4));
  EXPECT_EQ(file.substr(40, 4), Le(100, 4));
  EXPECT_EQ(file.substr(44), std::string(100, '\x05'));
  EXPECT_NE(WriteWavHeader("NONE.WAV", 1, 8000, 2, 16), 0);
}

TEST_F(WavFile, ShowWavHeaderPrintsThirteenLabelledLinesAsRead) {
  folder.Write("S.WAV", WavHeaderBytes(2, 22050, 4, 16, 1044) + std::string(1000, '\0'));
  // The rows are compared from the top of the screen, so it has to be empty first.
  ClearScreen();
  WavHeaderFields f;
  ASSERT_EQ(ShowWavHeader("S.WAV", &f), 0);
  const char* rows[] = {"File           S.WAV",    "Signature      RIFF",      "Filesize        1036",
                        "Signature 2    WAVEfmt",  "                16",       "Mode            1",
                        "Channels        2",       "Sample rate     22050",    "Bytes x sec     44100",
                        "Bytes x sample  4",       "Bits x sample   16",       "Data start     data",
                        "Data size       1000"};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(RowText(i + 1), rows[i]) << "row " << i + 1;
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.sample_rate, 22050);
  EXPECT_EQ(f.data_size, 1000);
  EXPECT_EQ(f.signature, "RIFF");
}

TEST_F(WavFile, ChunksAreWalkedToFindFormatAndDataWhereverTheySit) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t data_offset;
    int32_t data_bytes;
    int16_t format, channels, bits;
    bool plain;
  };
  const std::string fmt_mono16 = "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(16000, 4) + Le(2, 2) + Le(16, 2);
  const std::string fmt_stereo24 = "fmt " + Le(16, 4) + Le(1, 2) + Le(2, 2) + Le(8000, 4) + Le(48000, 4) + Le(6, 2) + Le(24, 2);
  // Extensible: cbSize 22, valid bits, channel mask, then the sub-format
  // GUID whose first two bytes are the format code (3 = float).
  const std::string fmt_ext = "fmt " + Le(40, 4) + Le(0xFFFE, 2) + Le(1, 2) + Le(8000, 4) + Le(32000, 4) + Le(4, 2) +
                              Le(32, 2) + Le(22, 2) + Le(32, 2) + Le(4, 4) + Le(3, 2) + std::string(14, 'g');
  // The zero is appended as a char; inside the literal it would end the string and be lost.
  const std::string list = "LIST" + Le(5, 4) + "INFOx" + '\0';  // odd size, one pad byte
  // The RIFF header (12), format chunk (24) and data chunk header (8) put the samples at 44. LIST
  // adds 8 + 5 + 1 = 14, giving 58; the 40-byte format gives 12 + 48 + 8 = 68. The RIFF size is 0
  // throughout, so the walk cannot rely on it.
  const Case cases[] = {
      {"plain", "RIFF" + Le(0, 4) + "WAVE" + fmt_mono16 + "data" + Le(8, 4) + std::string(8, 's'), 44, 8, 1, 1, 16, true},
      {"LIST before data", "RIFF" + Le(0, 4) + "WAVE" + fmt_mono16 + list + "data" + Le(8, 4) + std::string(8, 's'),
       58, 8, 1, 1, 16, true},
      {"data longer than the file", "RIFF" + Le(0, 4) + "WAVE" + fmt_stereo24 + "data" + Le(9999, 4) + std::string(12, 's'),
       44, 12, 1, 2, 24, false},
      {"extensible float", "RIFF" + Le(0, 4) + "WAVE" + fmt_ext + "data" + Le(4, 4) + std::string(4, 's'), 68, 4, 3, 1, 32,
       false},
  };
  for (const Case& c : cases) {
    folder.Write("C.WAV", c.bytes);
    WavLayout layout;
    ASSERT_EQ(ReadWavLayout("C.WAV", &layout), 0) << c.what;
    EXPECT_EQ(layout.data_offset, c.data_offset) << c.what;
    EXPECT_EQ(layout.data_bytes, c.data_bytes) << c.what;
    EXPECT_EQ(layout.format, c.format) << c.what;
    EXPECT_EQ(layout.channels, c.channels) << c.what;
    EXPECT_EQ(layout.bits_per_sample, c.bits) << c.what;
    EXPECT_EQ(IsPlainWav(layout), c.plain) << c.what;
  }
  folder.Write("N.WAV", std::string(60, 'n'));
  WavLayout layout;
  EXPECT_EQ(ReadWavLayout("N.WAV", &layout), -1);
  // A valid format chunk is not enough: without a data chunk the read fails too.
  folder.Write("D.WAV", "RIFF" + Le(0, 4) + "WAVE" + fmt_mono16);
  EXPECT_EQ(ReadWavLayout("D.WAV", &layout), -1);
}

}  // namespace
}  // namespace velka
