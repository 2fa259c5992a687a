// A run's tracking and envelope through the hook chain: the analysis of
// generated blocks, the track file's header and records, the envelope bar
// on the screen and the envelope file, and files that cannot be opened.
#include "output/run_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/envelope.h"
#include "analysis/frame_schedule.h"
#include "analysis/run_hooks.h"
#include "analysis/tracking.h"
#include "control/defaults.h"
#include "control/refresh.h"
#include "display/layout.h"
#include "display/video.h"
#include "platform/number_text.h"
#include "output/run_files_fixture.h"
#include "support/dos_text_lines.h"

namespace velka {
namespace {

struct NoSink : ColumnSink {
  void DrawColumn(int, const int16_t*, int) override {}
};

class RunFiles : public test::RunOutputsTest {
 protected:
  void SetUp() override {
    test::RunOutputsTest::SetUp();
    Settings.ProgName = "Velka Spectrograph 1.0";
    Settings.ProgAuthor = "Credit";
  }
  // The run start as the run loop does it: settings derived, the normal
  // layout's base row, the frame schedule reset, the files opened.
  int Start() {
    RefreshDerived();
    Layout = LayoutGeometry{};
    Layout.base_row = Settings.YBase;
    Layout.left_edge = 96;
    Layout.right_edge = 96 + 512 - 1;
    ResetFrameSchedule();
    SpectraCount = 0;
    ColumnX = 96;
    return OpenRunFiles();
  }
  // `blocks` blocks of BLOCK samples of `wave`(sample index).
  template <typename Wave>
  void Feed(int blocks, Wave wave) {
    std::vector<int16_t> block(Settings.BLOCK);
    const int lines = Settings.YSIZE / 2 + 2;  // FFT 256
    for (int b = 0; b < blocks; ++b) {
      for (int i = 0; i < Settings.BLOCK; ++i) block[i] = wave(b * Settings.BLOCK + i);
      ProcessBlock(block.data(), Settings.BLOCK, lines, Settings.YSIZE, sink, RunHooks());
    }
  }
  static int16_t Tone(int n) { return static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 1000 * n / 32000.0))); }
  static std::string Row(int row) {
    std::string text;
    for (int col = 1; col <= 80; ++col) text += static_cast<char>(Pc().text.CharAt(row, col));
    return text;
  }

  NoSink sink;
};

// The lines of a file that ends with its last CR LF.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::string rest;
  std::vector<std::string> lines = test::CrLfLines(text, &rest);
  EXPECT_EQ(rest, "") << "text after the last CR LF";
  return lines;
}

TEST_F(RunFiles, TrackingAThousandHertzToneWritesHeaderAndRecords) {
  Settings.TRACK = 1;
  Settings.TRACKMODE = 1;
  Settings.TrackFile = "TRACK.DAT";
  Settings.TrackFileOn = 1;
  ASSERT_EQ(Start(), 0);
  Feed(3, Tone);  // 3 blocks of 1024: 12 frames of 256
  CloseRunFiles();

  const std::vector<std::string> lines = CrLfLines(dir.Read("TRACK.DAT"));
  ASSERT_EQ(lines.size(), 2u + 12u);
  EXPECT_EQ(lines[0], "Velka Spectrograph 1.0 Credit " + Pc().dos.Time() + " " + Pc().dos.Date() + " TRACK.DAT");
  EXPECT_EQ(lines[1], " COUNTSPECTRA, TIME, HZ, LEVELpp, LEVELdBpp, EnvePP");
  for (int k = 0; k < 12; ++k) {
    const std::string& record = lines[2 + k];
    // Six numbers, each with its sign blank and trailing blank, comma separated.
    const std::vector<std::string> fields = test::CommaFields(record);
    ASSERT_EQ(fields.size(), 6u) << record;
    for (const std::string& f : fields) {
      EXPECT_TRUE(f.size() >= 3 && f.front() == ' ' && f.back() == ' ' && IsNumberText(f)) << record;
      EXPECT_EQ(f, PrintNumber(static_cast<float>(TextValue(f)))) << record;
    }
    EXPECT_EQ(TextValue(fields[0]), k);
    EXPECT_FLOAT_EQ(static_cast<float>(TextValue(fields[1])), k * 256 / 32000.0f);
    // Within one line's width (32000 / 256 = 125 Hz) of the tone.
    EXPECT_NEAR(TextValue(fields[2]), 1000, 125) << record;
    EXPECT_GT(TextValue(fields[3]), 0);
    EXPECT_NEAR(TextValue(fields[4]), 20 * std::log10(TextValue(fields[3])), 0.1);
  }
  // The status at row 30, column 36.
  EXPECT_EQ(Row(30).substr(35, 21), "Track 8  1000 Hz     ");
}

TEST_F(RunFiles, TheTrackFileIsAppendedToRunAfterRun) {
  Settings.TRACK = 1;
  Settings.TRACKMODE = 1;
  Settings.TrackFile = "T.DAT";
  Settings.TrackFileOn = 1;
  ASSERT_EQ(Start(), 0);
  Feed(1, Tone);
  CloseRunFiles();
  ASSERT_EQ(Start(), 0);
  Feed(1, Tone);
  CloseRunFiles();
  EXPECT_EQ(CrLfLines(dir.Read("T.DAT")).size(), 2u * (2 + 4));
}

TEST_F(RunFiles, WithoutAPeakTheStatusIsBlankedAndNothingIsRecorded) {
  Settings.TRACK = 1;
  Settings.TRACKMODE = 1;
  Settings.TrackFile = "TRACK.DAT";
  Settings.TrackFileOn = 1;
  ASSERT_EQ(Start(), 0);
  Pc().text.PrintAt(30, 36, std::string(24, 'x'), 15);
  Feed(2, [](int) { return int16_t{0}; });
  CloseRunFiles();
  EXPECT_EQ(Row(30).substr(35, 24), std::string(24, ' '));
  EXPECT_EQ(CrLfLines(dir.Read("TRACK.DAT")).size(), 2u);
}

TEST_F(RunFiles, ThePanelGetsAWhitePointForThePeak) {
  Settings.TRACK = 1;
  Settings.TRACKMODE = 2;
  ASSERT_EQ(Start(), 0);
  Feed(1, Tone);
  // x = 632 - 224 + 8 / 256 x 512 = 424; y = 116 - 20 log10(peak value).
  const int y = static_cast<int>(std::lround(116 - 20 * std::log10(Track.peak_value)));
  EXPECT_EQ(ReadPixel(424, y), 15);
}

TEST_F(RunFiles, APeakRightOfThePanelIsNotPlottedOutsideIt) {
  Settings.TRACK = 1;
  Settings.TRACKMODE = 2;
  ASSERT_EQ(Start(), 0);
  // The panel spans x = 632 - 224 = 408 .. 632, two pixels per line at FFT
  // 256: line 112 (14000 Hz) stands on its right edge, line 114 (14250 Hz)
  // would fall at 636, over whatever is right of the panel.
  const auto tone = [](double hz) {
    return [hz](int n) { return static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * hz * n / 32000.0))); };
  };
  Feed(1, tone(14000));
  ASSERT_EQ(Track.peak_line, 112);
  const int edge_y = static_cast<int>(std::lround(116 - 20 * std::log10(Track.peak_value)));
  EXPECT_EQ(ReadPixel(632, edge_y), 15);
  Feed(1, tone(14250));
  ASSERT_EQ(Track.peak_line, 114);
  for (int y = 16; y <= 116; ++y) EXPECT_EQ(ReadPixel(636, y), 0) << y;
}

TEST_F(RunFiles, AFullScaleSquareWaveDrawsItsEnvelopeInColourSeven) {
  ASSERT_EQ(Settings.ENVEMODE, 1);  // the defaults: normal envelope below the band
  ASSERT_EQ(Start(), 0);
  Feed(1, [](int n) { return static_cast<int16_t>((n / 16) % 2 == 0 ? 32767 : -32767); });
  // Centre row YBase - EnveBase = 388 + 37 = 425; 32768 / 20 = 1638 per row,
  // so +-32767 reaches 20 rows either side.
  const int centre = 425;
  for (int x = 96; x < 100; ++x) {
    EXPECT_EQ(ReadPixel(x, centre), 7) << x;
    EXPECT_EQ(ReadPixel(x, centre - 20), 7) << x;
    EXPECT_EQ(ReadPixel(x, centre + 20), 7) << x;
    EXPECT_EQ(ReadPixel(x, centre - 21), 0) << x;
  }
  EXPECT_EQ(ReadPixel(100, centre), 0);  // four frames, four columns
  // Below full scale the bar is in ENVEC.
  Feed(1, [](int n) { return static_cast<int16_t>((n / 16) % 2 == 0 ? 16380 : -16380); });
  EXPECT_EQ(ReadPixel(100, centre - 10), 15);
  EXPECT_EQ(ReadPixel(100, centre + 10), 15);
}

TEST_F(RunFiles, TheEnvelopeBandOverBelowOrAboveThePicture) {
  // Centre row = YBase - EnveBase, by hand from the refresh rules at YSIZE
  // 224: over (ENVES 32, EnveBase 224 - 32 - 1, YBase left at 400), below
  // (ENVES 20, EnveBase -37, YBase 388), above (ENVES 20, EnveBase
  // 20 + 224 + 16, YBase 430). A +-16380 square reaches 16380 / (32768 /
  // ENVES) rows either side: 16 over the picture, 10 in a band of its own.
  struct Case {
    int position, base, centre, half, reach;
  } cases[] = {{0, 400, 209, 32, 16}, {1, 388, 425, 20, 10}, {2, 430, 170, 20, 10}};
  for (const Case& c : cases) {
    SetDefaults();
    Settings.ENVEP = static_cast<int16_t>(c.position);
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(Settings.YBase, c.base) << c.position;
    // What the picture holds there before the frame: colour 9.
    Pc().graphics->FillBox(96, 100, 99, 470, 9);
    Feed(1, [](int n) { return static_cast<int16_t>((n / 16) % 2 == 0 ? 16380 : -16380); });
    for (int x = 96; x < 100; ++x) {
      EXPECT_EQ(ReadPixel(x, c.centre - c.reach), 15) << c.position << " x " << x;
      EXPECT_EQ(ReadPixel(x, c.centre + c.reach), 15) << c.position << " x " << x;
      // Over the picture the band's column is cleared first; a band of its
      // own is left as it was around the bar.
      const int around = c.position == 0 ? 0 : 9;
      EXPECT_EQ(ReadPixel(x, c.centre - c.reach - 1), around) << c.position << " x " << x;
      EXPECT_EQ(ReadPixel(x, c.centre + c.half), around) << c.position << " x " << x;
      EXPECT_EQ(ReadPixel(x, c.centre - c.half - 1), 9) << c.position << " x " << x;
      EXPECT_EQ(ReadPixel(x, c.centre + c.half + 1), 9) << c.position << " x " << x;
    }
  }
}

TEST_F(RunFiles, TheEnvelopeFileReadsBackWithItsHeaderAndOneValuePerFrame) {
  Settings.ENVESAVE = 1;
  Settings.EnveFile = "LEVEL";
  dir.Write("LEVEL.DAP", std::string(2000, 'z'));  // an older, longer file
  ASSERT_EQ(Start(), 0);
  Feed(3, [](int n) { return static_cast<int16_t>((n / 16) % 2 == 0 ? 20000 : -20000); });
  CloseRunFiles();
  const std::string file = dir.Read("LEVEL.DAP");
  ASSERT_EQ(file.size(), 256u + 2 * 12);
  EXPECT_EQ(file.substr(0, 10), Pc().dos.Date());
  EXPECT_EQ(file.substr(10, 8), Pc().dos.Time());
  // 32000 / 256 = 125 values per second, 16 bits, 12 values.
  EXPECT_EQ(file.substr(18, 30), "125   1612    Envelope 256    ");
  EXPECT_EQ(file.substr(48, 34), "SF 32000 x 1 FFT 256 WS 256 WX 256");
  EXPECT_EQ(file.substr(82, 256 - 82), std::string(256 - 82, ' '));
  for (int k = 0; k < 12; ++k) {
    const int value = static_cast<int16_t>(static_cast<uint8_t>(file[256 + 2 * k]) | static_cast<uint8_t>(file[257 + 2 * k]) << 8);
    EXPECT_EQ(value, 20000) << k;
  }
}

// The values of an envelope file, read back after its header.
std::vector<int> EnvelopeValues(const std::string& file) {
  std::vector<int> values;
  for (size_t at = 256; at + 1 < file.size(); at += 2)
    values.push_back(static_cast<int16_t>(static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1]) << 8));
  return values;
}

TEST_F(RunFiles, APackedColumnDrawsTheExtremesOfItsOwnFrames) {
  Settings.PACK = 2;
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Settings.PACK, 2);
  // Four frames of 256 samples: the second is loud (+-16380, ten rows of
  // 1638), the others quiet (+-1000, under one row). Frames 1 and 2 make
  // column 96, frames 3 and 4 column 97.
  Feed(1, [](int n) {
    const int16_t height = n / 256 == 1 ? 16380 : 1000;
    return static_cast<int16_t>((n / 16) % 2 == 0 ? height : -height);
  });
  const int centre = 425;
  EXPECT_EQ(ReadPixel(96, centre - 10), 15);
  EXPECT_EQ(ReadPixel(96, centre + 10), 15);
  EXPECT_EQ(ReadPixel(97, centre - 2), 0);
  EXPECT_EQ(ReadPixel(97, centre + 2), 0);
  EXPECT_EQ(ReadPixel(97, centre), 15);
  EXPECT_EQ(ColumnX, 98);
}

TEST_F(RunFiles, TheBandEnvelopeOfAPackedFrameReadsThatFramesOwnLine) {
  Settings.PACK = 2;
  Settings.ENVEMODE = 3;
  Settings.ENVESAVE = 1;
  Settings.EnveFile = "BAND";
  ASSERT_EQ(Start(), 0);
  // A tone in the first frame, silence in the three after it: only the
  // first frame's line holds anything, whatever the column's held maximum.
  Feed(1, [](int n) { return n < 256 ? Tone(n) : int16_t{0}; });
  CloseRunFiles();
  const std::vector<int> values = EnvelopeValues(dir.Read("BAND.DAP"));
  ASSERT_EQ(values.size(), 4u);
  EXPECT_GT(values[0], 1000);
  EXPECT_EQ(values[1], 0);
  EXPECT_EQ(values[2], 0);
  EXPECT_EQ(values[3], 0);
}

TEST_F(RunFiles, WithTheSpectrumOffEachFrameOfAPackedRunHasItsOwnColumn) {
  Settings.PACK = 2;
  Settings.SPECMODE = 0;
  ASSERT_EQ(Start(), 0);
  Feed(1, [](int n) { return static_cast<int16_t>((n / 16) % 2 == 0 ? 16380 : -16380); });
  const int centre = 425;
  for (int x = 96; x < 100; ++x) {
    EXPECT_EQ(ReadPixel(x, centre - 10), 15) << x;
    EXPECT_EQ(ReadPixel(x, centre + 10), 15) << x;
  }
  EXPECT_EQ(ColumnX, 100);
}

TEST_F(RunFiles, TheEnvelopeFileRateCountsTheFramesOfTheDecimatedInput) {
  Settings.DECIMATE = 2;
  Settings.ENVESAVE = 1;
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Settings.Xstep, 256);
  // 32000 samples a second kept one in two: 16000 / 256 = 62.5 frames.
  Feed(1, Tone);
  CloseRunFiles();
  const std::string file = dir.Read("ENVE.DAP");
  EXPECT_EQ(file.substr(18, 14), "62    164     ");
  EXPECT_EQ(file.substr(48, 34), "SF 32000 x 1 FFT 256 WS 256 WX 256");
}

TEST_F(RunFiles, EnvelopeFileNames) {
  EXPECT_EQ(EnvelopeFileName(""), "ENVE.DAP");
  EXPECT_EQ(EnvelopeFileName("LEVEL"), "LEVEL.DAP");
  EXPECT_EQ(EnvelopeFileName("LEVEL.X"), "LEVEL.X");
  EXPECT_EQ(EnvelopeFileName("C:\\DATA.OLD\\LEVEL"), "C:\\DATA.OLD\\LEVEL.DAP");
}

TEST_F(RunFiles, FilesThatCannotBeOpenedAreReportedOnRowThirtyAndTheRunGoesOn) {
  std::filesystem::create_directory(dir / "TRACK.DAT");
  Settings.TRACK = 1;
  Settings.TRACKMODE = 1;
  Settings.TrackFile = "TRACK.DAT";
  Settings.TrackFileOn = 1;
  Settings.ENVESAVE = 1;
  Settings.EnveFile = "NOSUCH\\ENVE.DAP";
  EXPECT_EQ(Start(), -1);
  EXPECT_FALSE(TrackFileOpen());
  EXPECT_FALSE(EnvelopeFileOpen());
  EXPECT_EQ(RunFileMessage(), "Cannot open TRACK.DAT");
  Feed(1, Tone);
  // Shown once the frames arrive; tracking and the envelope still work.
  EXPECT_EQ(Row(30).substr(0, 35), " Cannot open TRACK.DAT" + std::string(13, ' '));
  EXPECT_EQ(RunFileMessage(), "");
  EXPECT_EQ(Track.peak_line, 8);
  EXPECT_GT(Envelope.max, 7000);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "TRACK.DAT"));
  EXPECT_FALSE(dir.Has("NOSUCH"));

  // The envelope file alone.
  Settings.TRACK = 0;
  EXPECT_EQ(Start(), -1);
  EXPECT_EQ(RunFileMessage(), "Cannot open NOSUCH\\ENVE.DAP");
}

}  // namespace
}  // namespace velka
