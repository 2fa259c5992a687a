// The setup file that comes with a sound file picked in the file picker
// (A.WAV -> A.MY2) was named by nobody: before its first host program the
// line is shown and the user asked, as for a found MYVELKA.MY2.
#include <gtest/gtest.h>

#include <string>

#include "e2e/program_run.h"
#include "support/sound_files.h"

namespace velka::test {
namespace {

constexpr const char* kBlaster = "A220 I5 D1 H5 P330 T6";

TEST(CompanionSetupFile, APickedFilesSetupFileAsksBeforeItsHostPrograms) {
  struct Case {
    const char* answer;
    bool ran;
  };
  for (const Case& c : {Case{"N", false}, Case{"Y", true}}) {
    TempFolder folder;
    ASSERT_TRUE(WriteSoundFile(folder / "A.WAV", 8000, 1, 2400, Tone(500, 8000)));
    folder.Write("A.MY2", "FFT 512\r\n\"SHELL touch shell_ran\"\r\n\"RUN touch run_ran\"\r\nTAPESPEED 2\r\n");
    // IDSL, Enter picks A.WAV (the only sound file), the answer, the played
    // picture quit with Q, Esc ends the picker.
    const ProgramRun run =
        RunVelka(folder, std::string("{ENTER}IDSL{ENTER}{ENTER}") + c.answer + "{WAIT 3}Q{ENTER}{ESC}QUIT{ENTER}", "",
                 kBlaster);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(HasLine(run, " C:\\A.MY2 came with the picked file. This line of it runs a host program:"))
        << run.transcript;
    EXPECT_TRUE(HasLine(run, "   SHELL touch shell_ran")) << run.transcript;
    EXPECT_TRUE(HasLine(run, std::string(" Let the lines of C:\\A.MY2 run host programs (Y/N) ? ") + c.answer))
        << run.transcript;
    EXPECT_EQ(folder.Has("shell_ran"), c.ran) << c.answer;
    EXPECT_EQ(folder.Has("run_ran"), c.ran) << c.answer << ": the answer holds for the whole file";
    EXPECT_EQ(Has(run, " Not run (host programs of C:\\A.MY2 not allowed): RUN touch run_ran"), !c.ran)
        << run.transcript;
    // The other lines ran either way, and the file was played.
    EXPECT_TRUE(Has(run, " FFT 512 ")) << run.transcript;
    EXPECT_TRUE(Has(run, "C:\\A.WAV 2400 s 8000 s/s")) << run.transcript;
  }
}

}  // namespace
}  // namespace velka::test
