// The --render form end to end: the program run on sound files the test
// writes, the PNG read back with libpng and the CSV as text.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

#include "e2e/program_run.h"
#include "platform/headless/screenshot.h"
#include "output/wav_file.h"
#include "support/sound_files.h"

namespace velka::test {
namespace {

std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::string field;
    std::istringstream cells(line);
    while (std::getline(cells, field, ',')) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    rows.push_back(fields);
  }
  return rows;
}

// Nothing left in the folder but what the test put there.
std::vector<std::string> Leftovers(const TempFolder& folder, const std::vector<std::string>& expected) {
  std::vector<std::string> extra;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (std::find(expected.begin(), expected.end(), name) == expected.end()) extra.push_back(name);
  }
  return extra;
}

TEST(Render, AToneIsALineAtItsBinsRowAndTheCsvFindsItOnEveryRow) {
  TempFolder folder;
  constexpr int kRate = 32000;
  ASSERT_TRUE(WriteSoundFile(folder / "tone.wav", kRate, 1, kRate * 3, Tone(1000, kRate)));
  const ProgramRun run = RunProgram(folder, "--render out.png --csv out.csv --commands \"FFT 512\" --input file:tone.wav");
  ASSERT_EQ(run.status, 0) << run.errors;
  RgbPicture picture;
  std::string error;
  ASSERT_TRUE(ReadPng(folder / "out.png", &picture, &error)) << error;
  // FFT 512 at the default YSIZE 224: one line per pixel, line i at pixel i
  // from the bottom, and 1000 Hz is line 1000 x 512 / 32000 = 16.
  constexpr int kYsize = 224, kLine = 16;
  ASSERT_EQ(picture.height, kYsize);
  // Whole frames of 512 samples over the 3 s and the 9 words that lead the
  // first block: 187 frames (what is left at the end makes no frame).
  EXPECT_EQ(picture.width, (3 * kRate + 9) / 512);
  const int row = kYsize - kLine;
  // The default map draws strong levels darkest: the line's pixel is the
  // darkest of its column, in every column.
  for (int x = 0; x < picture.width; ++x) {
    int darkest_y = 0, darkest = 1 << 30;
    for (int y = 0; y < picture.height; ++y) {
      const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
      const int sum = p[0] + p[1] + p[2];
      if (sum < darkest) darkest = sum, darkest_y = y;
    }
    EXPECT_EQ(darkest_y, row) << "column " << x;
  }
  const auto rows = CsvRows(ReadAll(folder / "out.csv"));
  ASSERT_EQ(rows.front(), (std::vector<std::string>{"time_s", "peak_hz", "peak_db", "envelope"}));
  ASSERT_EQ(static_cast<int>(rows.size()) - 1, picture.width);
  const double line_width = static_cast<double>(kRate) / 512;
  for (size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 4u) << i;
    EXPECT_NEAR(std::stod(rows[i][0]), (i - 1) * 512.0 / kRate, 1e-6) << i;
    EXPECT_NEAR(std::stod(rows[i][1]), 1000, line_width) << i;
    EXPECT_GT(std::stod(rows[i][3]), 0) << i;
  }
}

TEST(Render, WidthPacksTheColumnsAndAxesFrameThePicture) {
  TempFolder folder;
  ASSERT_TRUE(WriteSoundFile(folder / "tone.wav", 22050, 1, 22050 * 2, Tone(3000, 22050)));
  ASSERT_EQ(RunProgram(folder, "--render packed.png --width 40 --input file:tone.wav").status, 0);
  ASSERT_EQ(RunProgram(folder, "--render axes.png --axes --input file:tone.wav").status, 0);
  RgbPicture packed, axes;
  std::string error;
  ASSERT_TRUE(ReadPng(folder / "packed.png", &packed, &error)) << error;
  ASSERT_TRUE(ReadPng(folder / "axes.png", &axes, &error)) << error;
  EXPECT_EQ(packed.width, 40);
  EXPECT_EQ(packed.height, 224);
  EXPECT_GT(axes.width, 40);
  EXPECT_GT(axes.height, 224);
}

TEST(Render, TheFilesOwnRateIsAnalysedUnlessTheCommandsChooseOne) {
  TempFolder folder;
  ASSERT_TRUE(WriteSoundFile(folder / "tone.wav", 44100, 1, 44100, Tone(15000, 44100)));
  ASSERT_EQ(RunProgram(folder, "--render a.png --csv a.csv --commands \"FFT 512\" --input file:tone.wav").status, 0);
  const auto rows = CsvRows(ReadAll(folder / "a.csv"));
  ASSERT_GT(rows.size(), 3u);
  // At the default 32000 s/s the analysed lines end near 14 kHz; at the
  // file's 44100 s/s they reach 19 kHz.
  EXPECT_NEAR(std::stod(rows[2][1]), 15000, 44100.0 / 512);
  ASSERT_EQ(RunProgram(folder, "--render b.png --csv b.csv --commands \"FFT 512,SF 32000\" --input file:tone.wav").status, 0);
  const auto resampled = CsvRows(ReadAll(folder / "b.csv"));
  ASSERT_GT(resampled.size(), 3u);
  EXPECT_LT(std::stod(resampled[2][1]), 14100);
}

// Every rate a recording may have is analysed as it is: the tone's line is
// where the tone is, on every row, and each row's time is the file's own.
struct RateTone {
  int rate;
  double hz;
};

class RenderAtOwnRate : public ::testing::TestWithParam<RateTone> {};

TEST_P(RenderAtOwnRate, ThePeakIsTheTonesFrequencyWithinOneLineOnEveryRow) {
  const RateTone c = GetParam();
  TempFolder folder;
  ASSERT_TRUE(WriteSoundFile(folder / "tone.wav", c.rate, 1, c.rate / 2 + 4000, Tone(c.hz, c.rate)));
  const ProgramRun run = RunProgram(folder, "--render t.png --csv t.csv --axes --commands \"FFT 512,OVL 0\" --input file:tone.wav");
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto rows = CsvRows(ReadAll(folder / "t.csv"));
  // Whole frames of 512 samples after the 9 words of silence that lead.
  ASSERT_EQ(static_cast<long>(rows.size()) - 1, (c.rate / 2 + 4000 + 9) / 512);
  const double line_width = static_cast<double>(c.rate) / 512;
  for (size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 4u) << i;
    EXPECT_NEAR(std::stod(rows[i][1]), c.hz, line_width) << "row " << i;
    EXPECT_NEAR(std::stod(rows[i][0]), (i - 1) * 512.0 / c.rate, 1e-6) << "row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, RenderAtOwnRate,
                         ::testing::Values(RateTone{8000, 1000}, RateTone{11025, 2000}, RateTone{22050, 5000},
                                           RateTone{44100, 15000}, RateTone{48000, 20000}, RateTone{96000, 30000},
                                           RateTone{192000, 60000}, RateTone{384000, 45000}),
                         [](const auto& info) { return std::to_string(info.param.rate); });

// SF set by the commands converts the file: what lies above the new
// Nyquist is taken away, not folded into the band. A loud 21 kHz tone of a
// 48 kHz file would fold to 11 kHz at 32000 s/s and outshine the soft 5 kHz
// one.
TEST(Render, ASetRateConvertsTheFileWithNothingFoldedIntoTheBand) {
  TempFolder folder;
  ASSERT_TRUE(WriteSoundFile(folder / "two.wav", 48000, 1, 48000 * 2, [](int, long i) {
    const double t = static_cast<double>(i) / 48000;
    return 0.6 * std::sin(2 * M_PI * 21000 * t) + 0.1 * std::sin(2 * M_PI * 5000 * t);
  }));
  const ProgramRun run = RunProgram(folder, "--render c.png --csv c.csv --axes --commands \"FFT 512,SF 32000\" --input file:two.wav");
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto rows = CsvRows(ReadAll(folder / "c.csv"));
  // Two seconds at 32000 s/s in frames of 512 after the 9 words of lead.
  ASSERT_EQ(static_cast<int>(rows.size()) - 1, (2 * 32000 + 9) / 512);
  for (size_t i = 2; i + 1 < rows.size(); ++i) {
    EXPECT_NEAR(std::stod(rows[i][1]), 5000, 32000.0 / 512) << "row " << i;
    EXPECT_NEAR(std::stod(rows[i][0]), (i - 1) * 512.0 / 32000, 1e-6) << "row " << i;
  }
}

TEST(Render, SeveralCommandsOnTheLineAllApply) {
  TempFolder folder;
  ASSERT_TRUE(WriteSoundFile(folder / "tone.wav", 32000, 1, 32000, Tone(1000, 32000)));
  // FFT 1024 with no overlap: one column per 1024 samples; YSIZE 100.
  for (const char* commands : {"FFT 1024 OVL 0 YSIZE 100", "FFT 1024,OVL 0,YSIZE 100"}) {
    ASSERT_EQ(RunProgram(folder, std::string("--render c.png --commands \"") + commands + "\" --input file:tone.wav").status, 0)
        << commands;
    RgbPicture picture;
    std::string error;
    ASSERT_TRUE(ReadPng(folder / "c.png", &picture, &error)) << error;
    EXPECT_EQ(picture.height, 100) << commands;
    EXPECT_EQ(picture.width, (32000 + 9) / 1024) << commands;
  }
}

// Keywords without a value inside the pairs form apply as well: the pairs
// form and the comma form give the same picture, NYQ's 256 rows and the
// columns of a 256-sample step over the file's second.
TEST(Render, ValuelessKeywordsAmongPairsApply) {
  TempFolder folder;
  ASSERT_TRUE(WriteSoundFile(folder / "tone.wav", 32000, 1, 32000, Tone(1000, 32000)));
  struct Case {
    const char* pairs;
    const char* commas;
    int height;
    int step;
  } cases[] = {
      {"FFT 1024 OVL 75 NYQ", "FFT 1024,OVL 75,NYQ", 256, 256},
      {"NYQ FFT 512 WT 2", "NYQ,FFT 512,WT 2", 256, 512},
      {"FFT 512 WT 2 DB64 0", "FFT 512,WT 2,DB64 0", 224, 512},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(RunProgram(folder, std::string("--render p.png --commands \"") + c.pairs + "\" --input file:tone.wav").status, 0)
        << c.pairs;
    ASSERT_EQ(RunProgram(folder, std::string("--render c.png --commands \"") + c.commas + "\" --input file:tone.wav").status, 0)
        << c.commas;
    EXPECT_EQ(ReadAll(folder / "p.png"), ReadAll(folder / "c.png")) << c.pairs;
    RgbPicture picture;
    std::string error;
    ASSERT_TRUE(ReadPng(folder / "p.png", &picture, &error)) << error;
    EXPECT_EQ(picture.height, c.height) << c.pairs;
    EXPECT_NEAR(picture.width, 32000.0 / c.step, 4) << c.pairs;
  }
  // WT 2 took effect: the Hamming window's picture is not the Hanning one's.
  ASSERT_EQ(RunProgram(folder, "--render h.png --commands \"NYQ FFT 512\" --input file:tone.wav").status, 0);
  ASSERT_EQ(RunProgram(folder, "--render w.png --commands \"NYQ FFT 512 WT 2\" --input file:tone.wav").status, 0);
  EXPECT_NE(ReadAll(folder / "h.png"), ReadAll(folder / "w.png"));
}

// "-" is standard output for the picture and for the CSV: the same bytes as
// the files of the same render on one core, also when a long file is cut
// among workers (none may write into the stream but the program), and the
// CSV's rows hold the file's tone.
TEST(Render, DashWritesToStandardOutput) {
  struct Case {
    const char* what;
    int seconds;
  };
  for (const Case c : {Case{"one stretch", 1}, Case{"shared among workers", 30}}) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    ASSERT_TRUE(WriteSoundFile(folder / "tone.wav", 32000, 1, 32000L * c.seconds, Tone(1000, 32000)));
    ASSERT_EQ(RunProgram(folder, "--render f.png --csv f.csv --jobs 1 --input file:tone.wav").status, 0);
    ProgramRun run = RunInFolder(folder, ShellQuoted(VELKA_PROGRAM) +
                                             " --render - --csv s.csv --jobs 8 --input file:tone.wav >s.png 2>errors.txt");
    ASSERT_EQ(run.status, 0) << run.errors;
    run = RunInFolder(folder, ShellQuoted(VELKA_PROGRAM) +
                                  " --render t.png --csv - --jobs 8 --input file:tone.wav 2>errors.txt | cat >t.csv");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_GT(ReadAll(folder / "f.png").size(), 100u);
    EXPECT_TRUE(ReadAll(folder / "s.png") == ReadAll(folder / "f.png")) << "the PNG on standard output differs";
    EXPECT_TRUE(ReadAll(folder / "s.csv") == ReadAll(folder / "f.csv"));
    EXPECT_TRUE(ReadAll(folder / "t.csv") == ReadAll(folder / "f.csv")) << "the CSV on standard output differs";
    EXPECT_TRUE(ReadAll(folder / "t.png") == ReadAll(folder / "f.png"));
    EXPECT_FALSE(folder.Has("-"));
    // Every row but the file's edges finds the tone within a line (125 Hz).
    std::istringstream rows(ReadAll(folder / "t.csv"));
    std::string row;
    std::getline(rows, row);
    std::vector<double> peaks;
    while (std::getline(rows, row)) peaks.push_back(std::stod(row.substr(row.find(',') + 1)));
    ASSERT_GE(peaks.size(), static_cast<size_t>(100 * c.seconds));
    for (size_t k = 1; k + 1 < peaks.size(); ++k) ASSERT_NEAR(peaks[k], 1000, 125) << "row " << k;
  }
}

TEST(Render, WithTrackingTheCsvTakesThePeakOfTheBandAndTheColumnMarksIt) {
  TempFolder folder;
  constexpr int kRate = 32000;
  // A loud 3000 Hz tone outside the band, a softer 1000 Hz one inside it.
  ASSERT_TRUE(WriteSoundFile(folder / "two.wav", kRate, 1, kRate, [](int, long i) {
    const double t = static_cast<double>(i) / kRate;
    return 0.6 * std::sin(2 * M_PI * 3000 * t) + 0.2 * std::sin(2 * M_PI * 1000 * t);
  }));
  ASSERT_EQ(RunProgram(folder, "--render all.png --csv all.csv --commands \"FFT 512,ENVEMODE 0\" --input file:two.wav").status, 0);
  const ProgramRun tracked = RunProgram(
      folder, "--render band.png --csv band.csv --commands 'FFT 512,TRACK 1,\"TRACKSET 500,2000,100\"' --input file:two.wav");
  ASSERT_EQ(tracked.status, 0) << tracked.errors;
  const auto all = CsvRows(ReadAll(folder / "all.csv"));
  const auto band = CsvRows(ReadAll(folder / "band.csv"));
  ASSERT_GT(all.size(), 10u);
  ASSERT_EQ(all.size(), band.size());
  const double line_width = kRate / 512.0;
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_NEAR(std::stod(all[i][1]), 3000, line_width) << i;
    ASSERT_EQ(all[i].size(), 4u) << i;
    EXPECT_TRUE(all[i][3].empty()) << "the envelope is off: its field is empty, row " << i;
    EXPECT_NEAR(std::stod(band[i][1]), 1000, line_width) << i;
    EXPECT_FALSE(band[i][3].empty()) << i;
  }
  // The tracked peak is painted in level 15 at its line's pixel (FFT 512:
  // line i at pixel i), the darkest colour of the default map.
  RgbPicture picture;
  std::string error;
  ASSERT_TRUE(ReadPng(folder / "band.png", &picture, &error)) << error;
  const int row = picture.height - static_cast<int>(std::lround(1000 / line_width));
  const uint8_t* p = &picture.rgb[(static_cast<size_t>(row) * picture.width + 5) * 3];
  EXPECT_EQ(p[0] + p[1] + p[2], 0) << "level 15 is black in the default map";
}

struct BadRender {
  const char* name;
  const char* arguments;
  const char* message;  // part of the one line on stderr
};

class RenderErrors : public ::testing::TestWithParam<BadRender> {};

TEST_P(RenderErrors, OneLineExitOneAndNoFileLeft) {
  TempFolder folder;
  ASSERT_TRUE(WriteSoundFile(folder / "tone.wav", 32000, 1, 32000, Tone(1000, 32000)));
  ASSERT_TRUE(WriteSoundFile(folder / "empty.wav", 32000, 1, 0, Tone(1000, 32000)));
  folder.Write("text.wav", "this is not a sound file\n");
  const ProgramRun run = RunProgram(folder, GetParam().arguments);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find(GetParam().message), std::string::npos) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_EQ(Leftovers(folder, {"tone.wav", "empty.wav", "text.wav", "errors.txt"}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderErrors,
    ::testing::Values(
        BadRender{"MissingInput", "--render o.png --csv o.csv --input file:none.wav", "none.wav"},
        BadRender{"NotAudio", "--render o.png --csv o.csv --input file:text.wav", "text.wav"},
        BadRender{"EmptyFile", "--render o.png --csv o.csv --input file:empty.wav", "empty.wav"},
        BadRender{"ChannelBeyond", "--render o.png --csv o.csv --input file:tone.wav#2", "channel 2"},
        BadRender{"NoFolder", "--render nowhere/o.png --input file:tone.wav", "nowhere/o.png"},
        BadRender{"CsvNoFolder", "--render o.png --csv nowhere/o.csv --input file:tone.wav", "nowhere/o.csv"},
        BadRender{"RefusedCommand", "--render o.png --csv o.csv --commands \"FFT 99999\" --input file:tone.wav",
                  "FFT: 99999 is out of range"},
        BadRender{"UnknownCommand", "--render o.png --commands \"FROBNICATE 3\" --input file:tone.wav",
                  "FROBNICATE: Unrecognized command"},
        BadRender{"CommandThatAsks", "--render o.png --commands \"FFT\" --input file:tone.wav", "asks for a value"},
        // Values the interactive program replaces quietly (or with a beep)
        // are refused, each naming its command; so is a valueless keyword
        // among pairs that would ask.
        BadRender{"FftNotASize", "--render o.png --csv o.csv --commands \"FFT 1000\" --input file:tone.wav",
                  "the command FFT 1000 is refused: FFT takes 256, 512 or 1024"},
        BadRender{"RateAboveTheCard", "--render o.png --commands \"FFT 512,SF 48000\" --input file:tone.wav",
                  "the command SF 48000 is refused"},
        BadRender{"WindowTypeOutside", "--render o.png --commands \"FFT 512 WT 9\" --input file:tone.wav",
                  "the command WT 9 is refused"},
        BadRender{"OverlapNotAStep", "--render o.png --commands \"OVL 60\" --input file:tone.wav",
                  "the command OVL 60 is refused"},
        BadRender{"FftNotANumber", "--render o.png --commands \"FFT many\" --input file:tone.wav",
                  "the command FFT many is refused"},
        BadRender{"ZoomOutside", "--render o.png --commands \"FFT 1024 ZOOM 300\" --input file:tone.wav",
                  "the command ZOOM 300 is refused"},
        BadRender{"ValuelessThatAsks", "--render o.png --commands \"FFT 512 WT 2 DB64\" --input file:tone.wav",
                  "the command DB64 asks for a value"},
        BadRender{"BothToStdout", "--render - --csv - --input file:tone.wav", "both go to standard output"},
        BadRender{"NotAPng", "--render o.bmp --input file:tone.wav", "ending in .png"},
        BadRender{"ClipsNoFolder", "--render o.png --clips nowhere --commands \"TRIGCLIP 1\" --input file:tone.wav",
                  "--clips nowhere: no such folder"},
        BadRender{"ClipsWithoutLength", "--render o.png --csv o.csv --clips . --input file:tone.wav",
                  "TRIGCLIP before,after"},
        BadRender{"NoInput", "--render o.png", "--input file:"},
        BadRender{"GeneratorInput", "--render o.png --input tone:1000", "--input file:"}),
    [](const auto& info) { return std::string(info.param.name); });

// A declared rate outside 1 kHz .. 768 kHz is refused at once, before any
// work: a 4 kB file at 1 sample a second would otherwise be drawn as an
// hour of columns.
TEST(Render, ARateOutsideTheReadRangeIsRefusedOnOneLine) {
  struct Case {
    int32_t rate;
    int32_t data_bytes;
  } cases[] = {{0, 200}, {1, 4000}, {999, 4000}, {768001, 4000}, {2000000, 4000}};
  for (const Case& c : cases) {
    TempFolder folder;
    std::string samples(static_cast<size_t>(c.data_bytes), '\0');
    for (size_t i = 0; i < samples.size(); i += 2) samples[i] = static_cast<char>(i * 7);
    folder.Write("odd.wav", WavHeaderBytes(1, c.rate, 2, 16, 44 + c.data_bytes) + samples);
    const ProgramRun run = RunProgram(folder, "--render o.png --csv o.csv --input file:odd.wav");
    EXPECT_EQ(run.status, 1) << c.rate;
    EXPECT_NE(run.errors.find("odd.wav has a sampling rate of " + std::to_string(c.rate) + " Hz"), std::string::npos)
        << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(Leftovers(folder, {"odd.wav", "errors.txt"}), std::vector<std::string>{}) << c.rate;
  }
}

// The lowest and highest rates read are analysed, with the tone where it is.
TEST(Render, TheBoundsOfTheReadRangeRender) {
  for (int rate : {1000, 768000}) {
    TempFolder folder;
    const double hz = rate / 8.0 + rate / 100.0;
    ASSERT_TRUE(WriteSoundFile(folder / "edge.wav", rate, 1, 20000, Tone(hz, rate)));
    const ProgramRun run = RunProgram(folder, "--render e.png --csv e.csv --axes --commands \"FFT 512\" --input file:edge.wav");
    ASSERT_EQ(run.status, 0) << rate << " " << run.errors;
    const auto rows = CsvRows(ReadAll(folder / "e.csv"));
    ASSERT_GT(rows.size(), 10u) << rate;
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_NEAR(std::stod(rows[i][1]), hz, rate / 512.0) << rate << " row " << i;
  }
}

// "--input file:-" reads the sound from standard input once, to its end:
// the picture and the CSV are those of the same file, byte for byte, at its
// own rate and converted.
TEST(Render, FromAPipeTheRenderEqualsTheRenderOfTheFile) {
  struct Case {
    int rate;
    const char* commands;
    int format;
  } cases[] = {{48000, "FFT 512", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
               {22050, "FFT 1024,OVL 75", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
               {48000, "FFT 512,SF 32000", SF_FORMAT_AU | SF_FORMAT_PCM_16}};
  for (const Case& c : cases) {
    TempFolder folder;
    ASSERT_TRUE(WriteSoundFile(folder / "in.snd", c.rate, 1, c.rate * 3 + 123, [&](int, long i) {
      const double t = static_cast<double>(i) / c.rate;
      return 0.3 * std::sin(2 * M_PI * (500 + 3000 * t) * t) + 0.2 * std::sin(2 * M_PI * 1500 * t);
    }, c.format));
    const std::string options = std::string(" --commands \"") + c.commands + "\"";
    const ProgramRun file = RunProgram(folder, "--render f.png --csv f.csv" + options + " --input file:in.snd");
    ASSERT_EQ(file.status, 0) << file.errors;
    const ProgramRun pipe = RunInFolder(folder, "cat in.snd | " + ShellQuoted(VELKA_PROGRAM) + " --render p.png --csv p.csv" +
                                                    options + " --input file:- 2>errors.txt >/dev/null");
    ASSERT_EQ(pipe.status, 0) << pipe.errors;
    EXPECT_GT(ReadAll(folder / "f.csv").size(), 100u) << c.commands;
    EXPECT_TRUE(ReadAll(folder / "f.png") == ReadAll(folder / "p.png")) << c.rate << " " << c.commands;
    EXPECT_TRUE(ReadAll(folder / "f.csv") == ReadAll(folder / "p.csv")) << c.rate << " " << c.commands;
  }
}

// A stream that cannot be rendered: one line, exit status 1, no file.
TEST(Render, AStreamThatCannotBeRenderedIsRefusedOnOneLine) {
  TempFolder folder;
  ASSERT_TRUE(WriteSoundFile(folder / "in.wav", 32000, 1, 32000, Tone(1000, 32000)));
  ASSERT_TRUE(WriteSoundFile(folder / "in.au", 32000, 2, 32000, Tone(1000, 32000), SF_FORMAT_AU | SF_FORMAT_PCM_16));
  folder.Write("zero.wav", WavHeaderBytes(1, 0, 2, 16, 44 + 400) + std::string(400, '\1'));
  folder.Write("text.txt", "this is not a sound stream\n");
  struct Case {
    const char* feed;     // what goes into the pipe
    const char* message;  // part of the one line
  } cases[] = {
      {"head -c 10001 in.wav", "ends in the middle of a sample (1 of 2 bytes"},
      {"head -c 10003 in.au", "ends in the middle of a sample (3 of 4 bytes"},
      {"true", "on standard input is empty"},
      {"cat text.txt", "on standard input is not a sound file this program reads"},
      {"cat zero.wav", "on standard input has a sampling rate of 0 Hz"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunInFolder(folder, std::string(c.feed) + " | " + ShellQuoted(VELKA_PROGRAM) +
                                                   " --render o.png --csv o.csv --input file:- 2>errors.txt >/dev/null");
    EXPECT_EQ(run.status, 1) << c.feed;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.feed << ": " << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(Leftovers(folder, {"in.wav", "in.au", "zero.wav", "text.txt", "errors.txt"}), std::vector<std::string>{})
        << c.feed;
  }
}

TEST(Render, AFullDiskLeavesTheEarlierPictureAsItWas) {
  TempFolder folder;
  const std::string disk = folder / "disk";
  std::filesystem::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "cannot mount a small tmpfs here (not root?)";
  // Noise makes a picture that does not compress into what is left.
  uint32_t state = 12345;
  ASSERT_TRUE(WriteSoundFile(folder / "noise.wav", 32000, 1, 32000 * 20, [&state](int, long) {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / (1u << 23) - 1.0;
  }));
  folder.Write("disk/old.png", "the earlier picture");
  const ProgramRun run = RunProgram(folder, "--render disk/old.png --input file:noise.wav");
  const std::string kept = ReadAll(folder / "disk/old.png");
  const auto entries = std::distance(std::filesystem::directory_iterator(disk), {});
  umount(disk.c_str());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("old.png"), std::string::npos) << run.errors;
  EXPECT_TRUE(kept == "the earlier picture") << kept.size() << " bytes";
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace velka::test
