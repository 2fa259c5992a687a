/*
 * Checks that installing the headless platform fills the shared Pc() and that destroying it
 * empties Pc() again. Callers hold the returned object for as long as they use Pc(), and a null
 * result means that the options were refused. Key scripts go in through the options or Type, while
 * printed text comes out as a transcript and speaker calls as a list of events stamped by the
 * platform's clock.
 */
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/recording_graphics.h"
#include "platform/temp_folder.h"

namespace velka {
namespace {

TEST(HeadlessPlatform, InstallFillsPcAndDestroyingEmptiesIt) {
  // Declared outside the block so that it outlives the platform, and the print after the block can
  // show that nothing is drawn on it any more.
  test::RecordingGraphics graphics;
  {
    HeadlessOptions options;
    options.graphics = &graphics;
    std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform(options);
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(Pc().clock, &platform->clock());
    EXPECT_EQ(Pc().keyboard, &platform->keyboard());
    EXPECT_EQ(Pc().host, &platform->host());
    EXPECT_EQ(Pc().speaker, &platform->speaker());
    EXPECT_EQ(Pc().graphics, &graphics);
    Pc().text.Print("A");
    ASSERT_EQ(graphics.cells.size(), 1u);
  }
  EXPECT_EQ(Pc().clock, nullptr);
  EXPECT_EQ(Pc().keyboard, nullptr);
  EXPECT_EQ(Pc().host, nullptr);
  EXPECT_EQ(Pc().speaker, nullptr);
  EXPECT_EQ(Pc().graphics, nullptr);
  Pc().text.Print("B");  // no longer drawn anywhere
  EXPECT_EQ(graphics.cells.size(), 1u);
}

TEST(HeadlessPlatform, AScreenInstalledBeforeIsKept) {
  test::RecordingGraphics screen;
  Pc().graphics = &screen;  // as an emulated screen's install leaves it
  {
    // No graphics are given in the options, so the install must leave the screen it finds in
    // place.
    std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(Pc().graphics, &screen);
    Pc().text.Print("k");
    EXPECT_EQ(screen.cells.size(), 1u);
  }
  EXPECT_EQ(Pc().graphics, &screen);  // not the platform's to take away
  // Pc() outlives this local screen, so both references to it are cleared by hand before it goes
  // out of scope.
  Pc().graphics = nullptr;
  Pc().text.SetGraphics(nullptr);
}

TEST(HeadlessPlatform, EachInstallStartsFromAFreshTextScreenAndDos) {
  test::TempFolder folder;
  {
    std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform();
    Pc().text.PrintAt(5, 5, "old", 15);
    Pc().dos.MapDrive('D', folder.path());
  }
  // The first platform is already destroyed here, but Pc() itself remains, so the checks below
  // show that the old text, cursor row and D: mapping were really reset.
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform();
  EXPECT_EQ(Pc().text.CharAt(5, 5), ' ');
  EXPECT_EQ(Pc().text.Row(), 1);
  EXPECT_FALSE(Pc().dos.DriveMapped('D'));
  EXPECT_TRUE(Pc().dos.DriveMapped('C'));
  EXPECT_EQ(Pc().dos.CurrentDirectory(), "C:\\");
}

TEST(HeadlessPlatform, KeepsATranscriptInMemoryOrAppendsToAFile) {
  {
    std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform();
    Pc().text.Print(" Press the ENTER key to start, type Q to quit ");
    Pc().text.NewLine();
    EXPECT_EQ(platform->Transcript(), " Press the ENTER key to start, type Q to quit \n");
  }
  test::TempFolder folder;
  folder.Write("run.txt", "earlier\n");
  HeadlessOptions options;
  options.transcript_path = folder / "run.txt";
  {
    std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform(options);
    ASSERT_NE(platform, nullptr);
    // 0xFB is the check mark of code page 437, which the transcript holds as the Unicode character
    // U+221A.
    Pc().text.Print("\xFB ok");
    Pc().text.NewLine();
  }
  // Read after the block, once the platform that wrote the file is gone; the earlier line shows
  // that the file was appended to.
  EXPECT_EQ(folder.Read("run.txt"), "earlier\n\u221A ok\n");
}

TEST(HeadlessPlatform, BadOptionsGiveNoPlatformAndAOneLineMessage) {
  struct Case {
    HeadlessOptions options;
    const char* named;
  };
  HeadlessOptions bad_keys;
  bad_keys.keys = "{NOPE}";
  HeadlessOptions bad_transcript;
  bad_transcript.transcript_path = "/nonexistent-folder/t.txt";
  const Case cases[] = {{bad_keys, "{NOPE}"}, {bad_transcript, "/nonexistent-folder/t.txt"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(InstallHeadlessPlatform(c.options, &error), nullptr);
    // The message must quote the offending text, so that the user can tell which option was wrong.
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    // A refused install leaves no device behind in Pc().
    EXPECT_EQ(Pc().keyboard, nullptr);
  }
}

TEST(HeadlessPlatform, TypedKeysFollowTheScript) {
  HeadlessOptions options;
  options.keys = "a";
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform(options);
  ASSERT_TRUE(platform->Type("b{ENTER}"));
  // A script with an unknown key name is refused and adds no keys: the polls below find 'a' from
  // the options, then 'b' and ENTER (13), then nothing.
  EXPECT_FALSE(platform->Type("{BAD}"));
  EXPECT_EQ(Pc().keyboard->Poll(), 'a');
  EXPECT_EQ(Pc().keyboard->Poll(), 'b');
  EXPECT_EQ(Pc().keyboard->Poll(), 13);
  EXPECT_EQ(Pc().keyboard->Poll(), kNoKey);
}

TEST(LoggingSpeaker, LogsBeepsAndTonesWithTheClockTime) {
  std::unique_ptr<HeadlessPlatform> platform = InstallHeadlessPlatform();
  Pc().speaker->Beep();
  Pc().clock->Sleep(1.5);
  // 1 / 18.2 seconds is one timer tick.
  Pc().speaker->Tone(2000, 1 / 18.2);
  const std::vector<SpeakerEvent>& events = platform->speaker().Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, SpeakerEvent::Kind::kBeep);
  EXPECT_EQ(events[0].at, 0.0);
  EXPECT_EQ(events[1].kind, SpeakerEvent::Kind::kTone);
  EXPECT_EQ(events[1].hz, 2000);
  EXPECT_DOUBLE_EQ(events[1].seconds, 1 / 18.2);
  // Exactly the time slept, so the beep itself took no clock time.
  EXPECT_DOUBLE_EQ(events[1].at, 1.5);
  EXPECT_EQ(platform->speaker().Beeps(), 1);
}

}  // namespace
}  // namespace velka
