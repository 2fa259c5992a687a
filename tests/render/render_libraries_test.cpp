// What a process of the program loads, as the dynamic loader reports it:
// a render and a headless run never load SDL (nor the display and sound
// libraries it brings), the list of capture devices does, through the
// window module beside the program.
#include <gtest/gtest.h>

#include "e2e/program_run.h"
#include "support/sound_files.h"

namespace velka::test {
namespace {

TEST(ProgramLibraries, RendersAndHeadlessRunsStartWithoutSdlTheDeviceListWithIt) {
  TempFolder folder;
  ASSERT_TRUE(WriteSoundFile(folder / "t.wav", 22050, 1, 22050, Tone(1000, 22050)));
  struct Case {
    const char* name;
    const char* arguments;
    bool sdl;
  };
  const Case cases[] = {
      {"render", "--render t.png --csv t.csv --input file:t.wav", false},
      {"headless", "--headless --keys '{ENTER}Q{ENTER}' --transcript tr.txt", false},
      {"device list", "--list-inputs", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunInFolder(folder, "env SDL_AUDIODRIVER=dummy LD_DEBUG=files " + ShellQuoted(VELKA_PROGRAM) +
                                                   " " + c.arguments + " >/dev/null 2>errors.txt");
    EXPECT_EQ(run.status, 0) << run.errors.substr(0, 2000);
    EXPECT_NE(run.errors.find("file=libpng16"), std::string::npos) << "no loader report";
    EXPECT_EQ(run.errors.find("libSDL2") != std::string::npos, c.sdl);
    EXPECT_EQ(run.errors.find("velka_window.so") != std::string::npos, c.sdl);
  }
}

}  // namespace
}  // namespace velka::test
