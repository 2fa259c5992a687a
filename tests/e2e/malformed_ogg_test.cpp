// Ogg Vorbis files that are broken in different ways, made here from a valid
// one: played and rendered, each ends with the program's own line or a
// picture, never a crash, a hang or a sanitizer report (under the sanitizer
// build, a leak inside the Vorbis library is suppressed by name, and only
// that one).
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_run.h"
#include "support/sound_files.h"

namespace velka::test {
namespace {

constexpr const char* kBlaster = "A220 I5 D1 H5 P330 T6";

struct Damage {
  const char* name;
  size_t from;   // first byte changed
  size_t step;   // every step-th byte after it
  size_t keep;   // the file cut to this many bytes (0: all)
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

class MalformedOgg : public ::testing::TestWithParam<Damage> {};

bool SanitizerSpoke(const std::string& errors) {
  return errors.find("Sanitizer") != std::string::npos || errors.find("runtime error") != std::string::npos;
}

TEST_P(MalformedOgg, PlayedAndRenderedWithoutACrashOrAReport) {
  const Damage& d = GetParam();
  TempFolder folder;
  ASSERT_TRUE(WriteSoundFile(folder / "good.ogg", 16000, 1, 16000, Tone(700, 16000), SF_FORMAT_OGG | SF_FORMAT_VORBIS))
      << "libsndfile here writes no Ogg Vorbis";
  std::string bytes = ReadAll(folder / "good.ogg");
  ASSERT_GT(bytes.size(), 400u);
  for (size_t i = d.from; i < bytes.size(); i += d.step) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
  if (d.keep > 0 && d.keep < bytes.size()) bytes.resize(d.keep);
  folder.Write("BAD.OGG", bytes);

  const ProgramRun render = RunProgram(folder, "--render out.png --input file:BAD.OGG");
  EXPECT_TRUE(render.status == 0 || render.status == 1) << render.status << "\n" << render.errors;
  EXPECT_FALSE(SanitizerSpoke(render.errors)) << render.errors;
  if (render.status == 1) {
    EXPECT_EQ(render.errors.find('\n'), render.errors.size() - 1) << "one line: " << render.errors;
    EXPECT_FALSE(folder.Has("out.png"));
  } else {
    EXPECT_TRUE(folder.Has("out.png"));
  }

  const ProgramRun play =
      RunVelka(folder, "{ENTER}PLAYFILE BAD.OGG{ENTER}-1{ENTER}0{ENTER}{WAIT 2}Q{ENTER}{SPACE}QUIT{ENTER}", "", kBlaster);
  EXPECT_EQ(play.status, 0) << play.errors;
  EXPECT_FALSE(SanitizerSpoke(play.errors)) << play.errors;
  // Played as the sound it still holds, or refused in one line that says
  // what the file is.
  EXPECT_TRUE(Has(play, "BAD.OGG is not a sound file this program reads (Ogg, ") ||
              Has(play, "Original Sampling Rate 16000"))
      << play.transcript;
}

INSTANTIATE_TEST_SUITE_P(Damages, MalformedOgg,
                         ::testing::Values(Damage{"Scrambled", 200, 37, 0}, Damage{"SetupHeader", 120, 3, 0},
                                           Damage{"Truncated", 1u << 30, 1, 300},
                                           Damage{"AudioPages", 1500, 11, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velka::test
