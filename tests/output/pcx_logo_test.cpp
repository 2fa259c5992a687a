#include "output/pcx_logo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/output_fixture.h"
#include "platform/platform.h"

namespace velka {
namespace {

// A PCX file: the 128-byte header with the fields the logo reads, then the
// run-length data as given.
std::string Pcx(int planes, int line_bytes, const std::vector<int>& data, int magic = 10) {
  std::string file(128, '\0');
  file[0] = static_cast<char>(magic);
  file[1] = 5;
  file[65] = static_cast<char>(planes);
  file[66] = static_cast<char>(line_bytes & 0xFF);
  file[67] = static_cast<char>(line_bytes >> 8);
  for (int b : data) file += static_cast<char>(b);
  return file;
}

class PcxLogo : public testing::OutputTest {
 protected:
  // Colour of each of the `count` pixels from (x, y) rightward.
  std::string Row(int x, int y, int count) const {
    std::string colours;
    for (int i = 0; i < count; ++i) colours += static_cast<char>("0123456789ABCDEF"[Pixel(x + i, y)]);
    return colours;
  }
};

TEST_F(PcxLogo, DataBytesShiftIntoTwoScreenBytesOrStartAtTheirByte) {
  // One plane, 2 bytes per line, two rows: 0xB1 0x0F, then 0xFF 0x80.
  folder_.Write("LOGO.PCX", Pcx(1, 2, {0xB1, 0x0F, 0xC1, 0xFF, 0x80}));
  for (int x : {3, 8, 0, 5}) {
    Pc().graphics->Clear(0);
    for (int i = 0; i < 40; ++i) Paint(i, 10, 6);  // under and around the logo
    ASSERT_EQ(DrawPcxLogo("LOGO.PCX", x, 10), kPcxDrawn) << x;
    const std::string left(x, '6');
    EXPECT_EQ(Row(0, 10, x + 16 + 4), left + "F0FF000F" + "0000FFFF" + "6666") << "x = " << x;
    EXPECT_EQ(Row(x, 11, 16 + 2), "FFFFFFFF" "F0000000" "00") << "x = " << x;
  }
}

TEST_F(PcxLogo, FourPlanesGoToTheirPlanesAndOnePlaneIsBlackAndWhite) {
  // Four planes of one byte per line (bytes from 0xC0 up come as runs of
  // one): plane 0 0xF0, plane 1 0xCC, plane 2
  // 0xAA, plane 3 0x01 -> pixel colours 1+2+4=7, 1+2=3, 1+4=5, 1, 2+4=6, 2, 4, 8.
  folder_.Write("FOUR.PCX", Pcx(4, 1, {0xC1, 0xF0, 0xC1, 0xCC, 0xAA, 0x01}));
  ASSERT_EQ(DrawPcxLogo("FOUR.PCX", 16, 20), kPcxDrawn);
  EXPECT_EQ(Row(16, 20, 8), "73516248");
  EXPECT_EQ(Row(16, 21, 8), "00000000");
  // Two planes count as "not four": each scanline is a black-and-white row.
  folder_.Write("TWO.PCX", Pcx(2, 1, {0xC1, 0xF0, 0x0F}));
  for (int i = 0; i < 8; ++i) Paint(32 + i, 40, 9), Paint(32 + i, 41, 9);
  ASSERT_EQ(DrawPcxLogo("TWO.PCX", 32, 40), kPcxDrawn);
  EXPECT_EQ(Row(32, 40, 8), "FFFF0000");
  EXPECT_EQ(Row(32, 41, 8), "0000FFFF");
}

TEST_F(PcxLogo, ARunCarriesOnAcrossScanlinesAndNothingIsDrawnOffTheScreen) {
  // A run of five 0xFF over scanlines of two bytes, then 0x00.
  folder_.Write("RUN.PCX", Pcx(1, 2, {0xC5, 0xFF, 0x00}));
  ASSERT_EQ(DrawPcxLogo("RUN.PCX", 0, 100), kPcxDrawn);
  EXPECT_EQ(Row(0, 100, 16), std::string(16, 'F'));
  EXPECT_EQ(Row(0, 101, 16), std::string(16, 'F'));
  EXPECT_EQ(Row(0, 102, 16), std::string(8, 'F') + std::string(8, '0'));
  // Right edge: the second byte of each line would fall beyond column 639;
  // bottom edge: rows below 479 are not drawn.
  Pc().graphics->Clear(0);
  folder_.Write("EDGE.PCX", Pcx(1, 2, {0xC8, 0xFF}));
  ASSERT_EQ(DrawPcxLogo("EDGE.PCX", 636, 478), kPcxDrawn);
  EXPECT_EQ(Row(632, 478, 8), "0000FFFF");
  EXPECT_EQ(Row(632, 479, 8), "0000FFFF");
  EXPECT_EQ(Row(0, 479, 8), "00000000") << "nothing wraps to the next row";
  EXPECT_EQ(Row(0, 0, 8), "00000000") << "nothing wraps to the top";
}

TEST_F(PcxLogo, FilesThatAreNotLogosDrawNothing) {
  folder_.Write("BAD.PCX", Pcx(1, 2, {0xFF, 0xFF}, 11));
  folder_.Write("SHORT.PCX", std::string(40, '\x0A'));
  folder_.Write("ZERO.PCX", Pcx(1, 0, {0xFF}));
  std::filesystem::create_directory(folder_ / "DIR.PCX");
  // A FIFO would block the read, /dev/zero would be a logo without end.
  ASSERT_EQ(mkfifo((folder_ / "PIPE.PCX").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", folder_ / "ZEROS.PCX");
  const std::string before = Picture();
  EXPECT_EQ(DrawPcxLogo("BAD.PCX", 0, 0), kPcxNotPcx);
  EXPECT_EQ(DrawPcxLogo("SHORT.PCX", 0, 0), kPcxNotPcx);
  EXPECT_EQ(DrawPcxLogo("ZERO.PCX", 0, 0), kPcxNotPcx);
  EXPECT_EQ(DrawPcxLogo("NONE.PCX", 0, 0), kPcxCannotOpen);
  EXPECT_EQ(DrawPcxLogo("DIR.PCX", 0, 0), kPcxCannotOpen);
  EXPECT_EQ(DrawPcxLogo("PIPE.PCX", 0, 0), kPcxCannotOpen);
  EXPECT_EQ(DrawPcxLogo("ZEROS.PCX", 0, 0), kPcxCannotOpen);
  EXPECT_EQ(Difference(Picture(), before), "");
  DrawLogoOrSay("BAD.PCX", 0, 0);
  EXPECT_EQ(RowText(30), " Logo BAD.PCX is not a PCX picture");
  DrawLogoOrSay("NONE.PCX", 0, 0);
  EXPECT_EQ(RowText(30), " Logo NONE.PCX cannot be opened");
}

TEST_F(PcxLogo, ATruncatedRunEndsTheLogoQuietly) {
  folder_.Write("CUT.PCX", Pcx(1, 1, {0x81, 0xC3}));  // a count with no data byte
  EXPECT_EQ(DrawPcxLogo("CUT.PCX", 0, 0), kPcxDrawn);
  EXPECT_EQ(Row(0, 0, 8), "F000000F");
  EXPECT_EQ(Row(0, 1, 8), "00000000");
}

}  // namespace
}  // namespace velka

#include "control/defaults.h"
#include "control/refresh.h"
#include "display/layout.h"

namespace velka {
namespace {

TEST_F(PcxLogo, EveryLayoutSetUpDrawsTheLogoOfTheSettings) {
  folder_.Write("MARK.PCX", Pcx(1, 1, {0xC2, 0xFF}));  // two rows of eight set pixels
  SetDefaults();
  RefreshDerived();
  SetLayoutLogoPainter(DrawSettingsLogo);
  for (int mode : {0, 1, 2}) {
    Settings.DisplayMode = static_cast<int16_t>(mode);
    Settings.LogoFile = "MARK.PCX";
    Settings.LogoX = 200;
    Settings.LogoY = 300;
    SetUpLayout();
    EXPECT_EQ(Row(200, 300, 8), "FFFFFFFF") << "mode " << mode;
    EXPECT_EQ(Row(200, 301, 8), "FFFFFFFF") << "mode " << mode;
    EXPECT_NE(Row(200, 302, 8), "FFFFFFFF") << "mode " << mode;
  }
  Settings.DisplayMode = 0;
  Settings.LogoFile = "";
  Pc().graphics->Clear(0);
  SetUpLayout();
  EXPECT_NE(Row(200, 300, 8), "FFFFFFFF") << "no logo file, no logo";
  SetLayoutLogoPainter(nullptr);
}

}  // namespace
}  // namespace velka
