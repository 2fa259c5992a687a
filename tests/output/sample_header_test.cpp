/*
 * Checks the 256-byte header in front of a recording's 16-bit samples. SampleHeaderBytes builds it
 * as a string from given values, the sample count among them. WriteSampleHeader puts it into a
 * file, keeping what follows it, and takes the count from the file's length; its files lie in a
 * temporary folder mapped as drive C:.
 */
#include "output/sample_header.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/platform.h"
#include "platform/temp_folder.h"

namespace velka {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SampleHeader, FieldsSitAtTheirOffsetsWithBlanksAround) {
  const std::string h = SampleHeaderBytes("12-30-2026", "07:15:02", 22050, 1000, " 0  dB", "DSPW Gain GO");
  ASSERT_EQ(h.size(), 256u);
  // Date at 0-9, time at 10-17, rate at 18-23, the bits (16) at 24-25, count at 26-31, first text
  // at 32-47, each padded with blanks.
  EXPECT_EQ(h.substr(0, 48), "12-30-202607:15:0222050 161000   0  dB          ");
  EXPECT_EQ(h.substr(48, 12), "DSPW Gain GO");
  EXPECT_EQ(h.find_first_not_of(' ', 60), std::string::npos);
}

TEST(SampleHeader, LongValuesAreCutToTheirFields) {
  const std::string h = SampleHeaderBytes("12-30-2026", "07:15:02", 8000, 1234567, std::string(20, 'A'),
                                          std::string(300, 'B'));
  EXPECT_EQ(h.substr(18, 6), "8000  ");
  // Too long a count loses its last digits instead of pushing the texts after it out of place.
  EXPECT_EQ(h.substr(26, 6), "123456");
  EXPECT_EQ(h.substr(32, 16), std::string(16, 'A'));
  EXPECT_EQ(h.substr(48), std::string(208, 'B'));
}

TEST(SampleHeader, WritingKeepsTheSamplesAndCountsThem) {
  test::TempFolder dir;
  Pc().dos.Reset();
  Pc().dos.MapDrive('C', dir.path());
  {
    std::ofstream out(dir / "REC.DAP", std::ios::binary);
    out << std::string(256, 'x') << std::string(20, '\x01') << 'z';  // 10 samples and a stray byte
  }
  ASSERT_EQ(WriteSampleHeader("C:\\", "REC.DAP", "01-02-2027", "03:04:05", 32000, "A", "B"), 0);
  const std::string file = ReadAll(dir / "REC.DAP");
  ASSERT_EQ(file.size(), 277u);
  // (277 - 256) / 2 = 10 samples: the odd last byte is not counted, but it stays in the file.
  EXPECT_EQ(file.substr(18, 14), "32000 1610    ");
  EXPECT_EQ(file.substr(256), std::string(20, '\x01') + "z");
}

TEST(SampleHeader, ANewFileGetsAHeaderWithNoSamplesAndAMissingFolderFails) {
  test::TempFolder dir;
  Pc().dos.Reset();
  Pc().dos.MapDrive('C', dir.path());
  ASSERT_EQ(WriteSampleHeader("", "ENVE.DAP", "01-02-2027", "03:04:05", 31.25f, "Envelope 32", ""), 0);
  const std::string file = ReadAll(dir / "ENVE.DAP");
  ASSERT_EQ(file.size(), 256u);
  EXPECT_EQ(file.substr(18, 14), "31.25 160     ");
  EXPECT_EQ(WriteSampleHeader("C:\\NOPE\\", "X.DAP", "", "", 1, "", ""), -1);
}

}  // namespace
}  // namespace velka
