// A render starts no host program: every line that would start one, from
// whichever file or option it comes, is named on stderr and skipped, and
// the picture is written with the lines around it in force.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_run.h"
#include "platform/headless/screenshot.h"
#include "support/sound_files.h"

namespace velka::test {
namespace {

constexpr const char* kSkipped = "velka: --render starts no host program: skipped ";

// Row (from the top) of the darkest pixel of a column: the default map
// draws the strongest level darkest.
int DarkestRow(const RgbPicture& picture, int x) {
  int darkest_y = 0, darkest = 1 << 30;
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
    const int sum = p[0] + p[1] + p[2];
    if (sum < darkest) darkest = sum, darkest_y = y;
  }
  return darkest_y;
}

TEST(RenderHostPrograms, EveryWayALineReachesTheRenderIsSkippedAndNamed) {
  TempFolder folder;
  constexpr int kRate = 8000;
  ASSERT_TRUE(WriteSoundFile(folder / "tone.wav", kRate, 1, kRate * 2, Tone(500, kRate)));
  // Found in the folder, named with LOAD after the options, loaded from
  // inside that one, and given with --commands: each has a line that would
  // leave a marker file if it ran.
  folder.Write("MYVELKA.MY2",
               "FFT 512\r\n\"SHELL touch shell_ran\"\r\n\"RUN touch run_ran\"\r\nTALK hello\r\nEDIT X.TXT\r\n");
  folder.Write("OTHER.MY2", "\"SHELL touch load_ran\"\r\nLOAD INNER\r\n");
  folder.Write("INNER.MY2", "\"RUN touch inner_ran\"\r\nCDPLAY 3\r\n");
  const ProgramRun run = RunProgram(folder, "--render out.png --input file:tone.wav --commands " +
                                                ShellQuoted("\"SHELL touch commands_ran\"") + " LOAD OTHER");
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const char* line : {"SHELL touch shell_ran", "RUN touch run_ran", "TALK hello", "EDIT X.TXT",
                           "SHELL touch load_ran", "RUN touch inner_ran", "CDPLAY 3", "SHELL touch commands_ran"})
    EXPECT_NE(run.errors.find(std::string(kSkipped) + line + "\n"), std::string::npos) << line << "\n" << run.errors;
  for (const char* marker : {"shell_ran", "run_ran", "load_ran", "inner_ran", "commands_ran"})
    EXPECT_FALSE(folder.Has(marker)) << marker;
  // The picture is the tone under the file's FFT 512: 500 Hz is line
  // 500 x 512 / 8000 = 32 from the bottom of the 224 rows.
  RgbPicture picture;
  std::string error;
  ASSERT_TRUE(ReadPng(folder / "out.png", &picture, &error)) << error;
  ASSERT_EQ(picture.height, 224);
  ASSERT_GT(picture.width, 10);
  for (int x = 1; x < picture.width - 1; ++x) EXPECT_EQ(DarkestRow(picture, x), 224 - 32) << "column " << x;
}

}  // namespace
}  // namespace velka::test
