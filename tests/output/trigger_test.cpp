/*
 * Checks the trigger that watches each frame's envelope during a run: when an event counts, what
 * it draws and writes, and the keys that write a mark or switch the trigger on and off.
 * StartTrigger begins a run and comes before the first frame; Frame then stands in for the run
 * loop, testing one frame and counting it. The frame count, the last event's frame and the number
 * of events carry over until the next StartTrigger. With TRIGACTION 1 the headings, marks and
 * events are appended to a file, which CloseRunFiles closes.
 */
#include "output/trigger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "output/output_fixture.h"
#include "output/run_file_message.h"
#include "output/run_files.h"
#include "output/run_functions.h"
#include "platform/platform.h"

namespace velka {
namespace {

class Trigger : public testing::OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    Settings.TRIGGER = 1;
    Settings.TRIGMODE = 2;
    Settings.TrigThreshold = 1000;
    Settings.TrigReject = 100;
    // One column stands for 256 samples at 16000 a second, 16 ms; the frame and millisecond
    // figures below follow from it.
    Settings.ColumnTime = 16;
    Settings.Xstep = 256;
    Settings.EffectiveRate = 16000;
    Settings.XORG = 0;
    Settings.XSIZE = 640;
    Settings.YSIZE = 200;
    Settings.YBase = 300;
    Settings.ProgName = "Velka";
    Settings.ProgAuthor = "Lab";
    Pc().dos.SetStartTime(0);
  }
  void TearDown() override {
    CloseTriggerFile();
    OutputTest::TearDown();
  }
  // One frame at column x with the envelope (min, max), drawn between rows
  // 250 and 260.
  static void Frame(int min, int max, int x = 100) {
    TriggerFrame f;
    f.envelope_min = min;
    f.envelope_max = max;
    f.row_min = 260;
    f.row_max = 250;
    f.column = x;
    // The test comes before the count, so the first frame after StartTrigger is frame 0.
    TestTrigger(f);
    CountTriggerFrame();
  }
  static void Quiet(int frames) {
    for (int i = 0; i < frames; ++i) Frame(-10, 10);
  }
  std::vector<std::string> FileLines() {
    std::vector<std::string> lines;
    const std::string all = folder_.Read("TRIGGER.DAT");
    for (size_t at = 0; at < all.size();) {
      const size_t end = all.find("\r\n", at);
      if (end == std::string::npos) {
        // An unfinished last line is marked so that it cannot pass for a complete one.
        lines.push_back("(no CR LF) " + all.substr(at));
        break;
      }
      lines.push_back(all.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
};

TEST_F(Trigger, TheRejectTimeCountsWholeFramesAfterTheLastEvent) {
  StartTrigger();
  EXPECT_EQ(TriggerState().reject_frames, 6);  // 100 / 16 = 6.25
  Frame(-5000, 5000);                           // frame 0: DCOUNT 0, no event
  EXPECT_EQ(TriggerState().events, 0) << "the first event needs a frame count above the reject frames";
  Quiet(6);
  Frame(0, 5000);  // frame 7: DCOUNT 7
  EXPECT_EQ(TriggerState().events, 1);
  EXPECT_EQ(TriggerState().last_event_frame, 7);
  Quiet(5);
  // DCOUNT must exceed the reject frames, and it runs from the last event, not from the last loud
  // frame: the refused frame 13 does not delay frame 14, where 14 - 7 = 7 is enough.
  Frame(0, 5000);  // frame 13: DCOUNT 6
  EXPECT_EQ(TriggerState().events, 1) << "6 frames after the last event registers nothing";
  Frame(0, 5000);  // frame 14: DCOUNT 7
  EXPECT_EQ(TriggerState().events, 2);
  EXPECT_EQ(TriggerState().frame_count, 15);
}

TEST_F(Trigger, TheBandIsOpenAtItsEdgesAndANegativeThresholdAlwaysTriggers) {
  struct Case {
    int threshold, min, max;
    bool triggers;
  };
  const std::vector<Case> cases = {
      {1000, 0, 1001, true},    {1000, 0, 1000, false},  {1000, -1000, 0, false},
      {1000, -1001, 0, true},   {-1, 0, 0, true},        {-5, 3, 3, true},
      {0, 0, 0, false},         {0, 0, 1, true},
  };
  for (const Case& c : cases) {
    Settings.TrigThreshold = static_cast<int16_t>(c.threshold);
    // Even with 0 reject frames DCOUNT must be above 0, so the frame under test has to be frame 1.
    Settings.TrigReject = 0;
    StartTrigger();
    Frame(0, 0);  // frame 0 can never register
    // Each case draws at column 50; a line left from the case before would be read as this one's.
    Pc().graphics->Clear(0);
    Frame(c.min, c.max, 50);
    // An event needs max above the threshold or min below its negative: 1001 > 1000 counts, 1000
    // does not; at threshold -5, 3 > -5 does.
    EXPECT_EQ(TriggerState().events, c.triggers ? 1 : 0) << c.threshold << " " << c.min << " " << c.max;
    EXPECT_EQ(Pixel(50, 255), c.triggers ? 10 : 0) << "the colour-10 line";
  }
}

TEST_F(Trigger, AnEventIsShownMarkedPlottedAndWritten) {
  Settings.TRIGACTION = 1;
  StartTrigger();
  Quiet(10);
  // 10 frames x 16 ms = 160 ms, both for the time since the start and for the delay, as there is
  // no earlier event.
  Frame(0, 2000, 120);  // frame 10, DCOUNT 10
  // Text row 30: TRIG, N, count, DCOUNT, abs TIMES s, delay DTIMEMS ms.
  EXPECT_EQ(RowText(30), " TRIG 1  10  10   abs .16 s   delay 160 ms");
  // The colour-10 line between the envelope rows at the column.
  for (int y = 250; y <= 260; ++y) EXPECT_EQ(Pixel(120, y), 10) << y;
  EXPECT_EQ(Pixel(120, 249), 0);
  // The mark above the picture (t = 100): a stroke down and a diagonal.
  for (int y = 101; y <= 106; ++y) EXPECT_EQ(Pixel(120, y), 15) << y;
  EXPECT_EQ(Pixel(114, 101), 15);
  EXPECT_EQ(Pixel(117, 103), 15);
  // The interval dot: x = N mod XSIZE, y = 300 - 200 - 16 - 160 / 20 = 76.
  EXPECT_EQ(Pixel(1, 76), 12);
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Velka Lab " + Pc().dos.Date() + " " + Pc().dos.Time() + " TRIGGER.DAT");
  EXPECT_EQ(lines[1], " N, LABEL, COUNT, DCOUNT, TIMES, DTIMEMS");
  EXPECT_EQ(lines[2], " 1 ,, 10 , 10 , .16 , 160 ");
}

TEST_F(Trigger, RejectedFramesGetTheLineButNoEvent) {
  StartTrigger();
  Quiet(7);
  Frame(0, 2000, 10);
  // Wipes what frame 7 drew; frame 8 has DCOUNT 1, which is not above the 6 reject frames.
  Pc().graphics->Clear(0);
  Frame(0, 2000, 11);
  EXPECT_EQ(TriggerState().events, 1);
  EXPECT_EQ(Pixel(11, 255), 10);
  EXPECT_EQ(Pixel(11, 103), 0) << "no mark";
}

TEST_F(Trigger, OnlyTheEnvelopeModeTestsAndTheSwitchStopsIt) {
  for (int mode : {1, 3}) {
    Settings.TRIGMODE = static_cast<int16_t>(mode);
    Settings.TRIGACTION = 1;
    StartTrigger();
    Quiet(10);
    Frame(-30000, 30000, 60);
    EXPECT_EQ(TriggerState().events, 0) << mode;
    EXPECT_EQ(Pixel(60, 255), 0) << mode;
    // Each start appends its two headings to the same file: 2 lines after mode 1, 4 after mode 3.
    EXPECT_EQ(FileLines().size(), 2u * (mode == 1 ? 1 : 2)) << "headings only";
  }
  Settings.TRIGMODE = 2;
  Settings.TRIGGER = 0;
  StartTrigger();
  Quiet(10);
  Frame(-30000, 30000);
  EXPECT_EQ(TriggerState().events, 0);
  EXPECT_EQ(TriggerState().frame_count, 11) << "frames are counted while the trigger is off";
}

TEST_F(Trigger, TheMarkAndSwitchKeysWriteTheirLinesAndLabelTheEvents) {
  Settings.TRIGACTION = 1;
  StartTrigger();
  TriggerMark();
  TriggerMark();
  TriggerSwitch();
  EXPECT_EQ(Settings.TRIGGER, 0);
  EXPECT_EQ(RowText(30), "      Off");
  TriggerSwitch();
  EXPECT_EQ(Settings.TRIGGER, 1);
  EXPECT_EQ(RowText(30), "      On");
  TriggerMark();
  Quiet(7);
  Frame(0, 2000);
  const std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], " 0 , TM1 , 0 , 0 , 0 , 0");
  EXPECT_EQ(lines[3], " 0 , TM2 , 0 , 0 , 0 , 0");
  EXPECT_EQ(lines[4], " 0 , T0, 0 , 0 , 0 , 0");
  EXPECT_EQ(lines[5], " 0 , T1, 0 , 0 , 0 , 0");
  // The switch's T0 and T1 lines use up no mark number, so this mark is the third.
  EXPECT_EQ(lines[6], " 0 , TM3 , 0 , 0 , 0 , 0");
  // The event carries the label of the last mark; 7 frames x 16 ms = 112 ms.
  EXPECT_EQ(lines[7], " 1 ,TM3, 7 , 7 , .112 , 112 ");
  // A second run appends its headings; the mark count starts again.
  StartTrigger();
  TriggerMark();
  EXPECT_EQ(FileLines().size(), 11u);
  EXPECT_EQ(FileLines()[10], " 0 , TM1 , 0 , 0 , 0 , 0");
}

TEST_F(Trigger, WithoutTheEventFileTheKeysOnlySwitch) {
  Settings.TRIGACTION = 0;
  StartTrigger();
  TriggerMark();
  TriggerSwitch();
  EXPECT_EQ(Settings.TRIGGER, 0);
  EXPECT_EQ(RowText(30), "      Off");
  // The switch left TRIGGER at 0, and with that no event would be registered.
  Settings.TRIGGER = 1;
  Quiet(7);
  Frame(0, 2000);
  EXPECT_EQ(TriggerState().events, 1);
  EXPECT_FALSE(folder_.Has("TRIGGER.DAT"));
}

TEST_F(Trigger, AnEventFileThatCannotBeOpenedIsSaidOnceAndTheRunGoesOn) {
  Settings.TRIGACTION = 1;
  Settings.TrigFile = "NOFOLDER\\EVENTS.DAT";
  StartTrigger();
  EXPECT_FALSE(TriggerFileOpen());
  // Said in the line of the run's files, shown when the first frame is drawn
  // (the layout clears the text screen after the run's files are prepared).
  EXPECT_EQ(RunFileMessage(), "Cannot open NOFOLDER\\EVENTS.DAT");
  ShowRunFileMessage();
  EXPECT_EQ(RowText(30), " Cannot open NOFOLDER\\EVENTS.DAT");
  // The frames and the mark that follow must not raise the message again, though the file is still
  // not open.
  Quiet(7);
  Frame(0, 2000);
  TriggerMark();
  EXPECT_EQ(TriggerState().events, 1) << "the run goes on";
  EXPECT_EQ(RunFileMessage(), "") << "said once a run";
  std::filesystem::create_directory(folder_ / "NOFOLDER");
  // A new start tries the file again, and with the folder in place it opens.
  StartTrigger();
  EXPECT_TRUE(TriggerFileOpen());
  EXPECT_EQ(folder_.Read("NOFOLDER/EVENTS.DAT").substr(0, 10), "Velka Lab ");
}

TEST_F(Trigger, TheEventFileStaysOpenForTheRunAndIsClosedWithTheRunFiles) {
  Settings.TRIGACTION = 1;
  StartTrigger();
  EXPECT_TRUE(TriggerFileOpen());
  Quiet(7);
  Frame(0, 2000);
  // Each line is on disk as soon as it is written.
  EXPECT_EQ(FileLines().size(), 3u);
  CloseRunFiles();
  EXPECT_FALSE(TriggerFileOpen());
  TriggerMark();  // no run: nothing to write to
  EXPECT_EQ(FileLines().size(), 3u);
}

}  // namespace
}  // namespace velka
