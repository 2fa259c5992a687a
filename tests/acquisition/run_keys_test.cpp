// The run loop with its keys on the headless PC: each case types keys into a
// real run (emulated card, normal layout, virtual clock) and checks what the
// keys did to the settings, the screen and the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/pause_keys.h"
#include "acquisition/run_entries.h"
#include "acquisition/run_keys.h"
#include "acquisition/run_loop.h"
#include "acquisition/time_log.h"
#include "analysis/frame_schedule.h"
#include "analysis/window.h"
#include "display/colour_map.h"
#include "display/layout.h"
#include "live_run.h"
#include "platform/keyboard.h"
#include "platform/temp_folder.h"
#include "settings/settings.h"

namespace velka {
namespace {

using test::LivePc;

struct KeyCase {
  const char* what;
  std::function<void()> before;  // settings before the run
  const char* keys;
  std::function<void(LivePc&)> check;
};

class RunKeyCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(RunKeyCases, KeysActOnTheRun) {
  const KeyCase& c = GetParam();
  LivePc pc(c.keys);
  test::TempFolder folder;
  Pc().dos.MapDrive('C', folder.path());
  MarkCounter = 0;
  if (c.before) c.before();
  StartRun();
  EXPECT_EQ(velka::Run.stop_flag, 1) << c.what;
  EXPECT_FALSE(pc.card->Dsp().Running()) << c.what << ": the transfer is stopped at the end";
  c.check(pc);
  EXPECT_FALSE(folder.Has("timelog.txt")) << "TIMELOG 0 writes no time log";
}

const KeyCase kKeyCases[] = {
    {"+ nine times stops at 256", [] { Settings.GAINUP = 1; }, "+++++++++Q",
     [](LivePc&) { EXPECT_EQ(Settings.GAINUP, 256); }},
    {"- from 3 gives 1", [] { Settings.GAINUP = 3; }, "-Q", [](LivePc&) { EXPECT_EQ(Settings.GAINUP, 1); }},
    {"- at 1 does nothing", [] { Settings.GAINUP = 1; }, "--Q", [](LivePc&) { EXPECT_EQ(Settings.GAINUP, 1); }},
    {"L after the last built-in map gives the first", [] { Settings.LutNumber = 11; }, "lQ",
     [](LivePc&) {
       EXPECT_EQ(Settings.LutNumber, 0);
       for (int i = 0; i < 16; ++i) EXPECT_EQ(Settings.Palette[i], BuiltInMapColour(0, i)) << i;
     }},
    {"L steps to the next map", [] { Settings.LutNumber = 3; }, "LQ",
     [](LivePc&) {
       EXPECT_EQ(Settings.LutNumber, 4);
       for (int i = 0; i < 16; ++i) EXPECT_EQ(Settings.Palette[i], BuiltInMapColour(4, i)) << i;
     }},
    {"E switches the envelope off and on again", [] { Settings.ENVEMODE = 2; }, "E{WAIT 0.05}Q",
     [](LivePc&) {
       EXPECT_EQ(Settings.ENVEMODE, 0);
       EXPECT_EQ(SavedEnveMode, 2);
     }},
    {"E twice restores the mode", [] { Settings.ENVEMODE = 2; }, "EEQ",
     [](LivePc&) { EXPECT_EQ(Settings.ENVEMODE, 2); }},
    {"R pauses the recording", [] { Settings.RecActive = 1; }, "RQ",
     [](LivePc&) { EXPECT_EQ(Settings.RecActive, 0); }},
    {"O measures the offset", [] { Settings.OffsetOn = 0; }, "{WAIT 0.1}OQ",
     [](LivePc&) { EXPECT_EQ(Settings.OffsetOn, 1); }},
    {"Q at the first pass takes no block", nullptr, "Q",
     [](LivePc&) {
       EXPECT_EQ(LayoutBlockCount, 0);
       EXPECT_EQ(SpectraCount, 0);
     }},
    {"0 restarts the stopwatch with TIMELOG 0", [] { Settings.TIMELOG = 0; }, "{WAIT 0.5}0Q",
     [](LivePc&) {
       EXPECT_GT(RunClock.stopwatch_start, RunClock.run_start + 0.4f);
       EXPECT_EQ(RunClock.key_label, "0");
     }},
    {"the end of the key script ends the run", nullptr, "{WAIT 0.3}",
     [](LivePc&) { EXPECT_GT(LayoutBlockCount, 5) << "about 9 blocks of 32 ms in 0.3 s"; }},
};

INSTANTIATE_TEST_SUITE_P(Keys, RunKeyCases, ::testing::ValuesIn(kKeyCases));

// The screen outside the text rows of the status (rows 26 to 30).
std::vector<int> Picture(LivePc& pc) {
  std::vector<int> all = pc.Pixels();
  all.resize(640 * 400);
  return all;
}

TEST(RunMarks, ZThenCDrawsOneLineAndShowsOne) {
  MarkCounter = 5;
  std::vector<int> without;
  {
    LivePc pc("{WAIT 0.3}ZX{WAIT 0.1}Q");  // X is no key of the run
    StartRun();
    without = Picture(pc);
  }
  MarkCounter = 5;
  LivePc pc("{WAIT 0.3}ZC{WAIT 0.1}Q");
  StartRun();
  EXPECT_EQ(MarkCounter, 1);
  EXPECT_EQ(RunCommandLine(), "1");
  // The counter stands at row 30, column 75, with three blanks after it; the
  // blocks that came in time after it (0.1 s of them) left it there.
  EXPECT_NE(pc.headless->Transcript().find("1   "), std::string::npos);
  EXPECT_EQ((pc.Row(30) + std::string(80, ' ')).substr(74, 4), "1   ");
  EXPECT_EQ(velka::Run.lost_count, 0);
  const std::vector<int> with = Picture(pc);
  int changed = 0;
  int column = -1;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (with[y * 640 + x] == without[y * 640 + x]) continue;
      ++changed;
      EXPECT_EQ(with[y * 640 + x], 15) << x << "," << y;
      EXPECT_TRUE(column < 0 || column == x) << "one vertical line: " << x;
      column = x;
      EXPECT_LE(y, Layout.base_row);
      EXPECT_GE(y, Layout.base_row - 16);
    }
  }
  EXPECT_GT(changed, 0) << "the mark is drawn";
  EXPECT_GT(column, Layout.left_edge) << "left of a column drawn after 0.3 s";
}

TEST(RunPause, SmartPauseAtTheLeftEdgeMovesNothing) {
  std::vector<int> plain;
  {
    LivePc pc("{SPACE}{WAIT 0.2}{SPACE}{WAIT 0.2}Q");
    StartRun();
    plain = Picture(pc);
  }
  LivePc pc("P{WAIT 0.2}{SPACE}{WAIT 0.2}Q");
  StartRun();
  EXPECT_NE(pc.headless->Transcript().find(std::string(kPauseKeyLine) + kSwapKeys), std::string::npos);
  const std::vector<int> moved = Picture(pc);
  int differences = 0;
  for (size_t i = 0; i < moved.size(); ++i) {
    if (moved[i] != plain[i] && differences++ < 5)
      ADD_FAILURE() << "pixel " << i % 640 << "," << i / 640 << " " << moved[i] << " " << plain[i] << " lost " << velka::Run.lost_count;
  }
  EXPECT_EQ(differences, 0);
}

TEST(RunPause, PauseThenContinueReportsOneLoss) {
  // BLOCK 1024 at 32000 s/s: a block every 32 ms, 16 in the ring. A pause of
  // 250 ms puts the card 7 to 9 blocks past the block of the last poll, so
  // the first poll after the pause finds |current - previous mod 15| > 1:
  // one block change with loss, counted once; the blocks after it come in
  // time.
  LivePc pc("{WAIT 0.3}{SPACE}{WAIT 0.25}{SPACE}{WAIT 0.3}Q");
  ASSERT_EQ(Settings.BLOCK, 1024);
  ASSERT_EQ(Settings.SF, 32000);
  StartRun();
  EXPECT_EQ(velka::Run.lost_count, 1);
  EXPECT_NE(pc.headless->Transcript().find("LOST"), std::string::npos);
  EXPECT_EQ(pc.Row(30).find("LOST"), std::string::npos) << "cleared by the blocks in time after it";
}

// A keyboard that counts its polls, notes the spectra count at each and
// types Q once `until` seconds have passed.
class CountingKeys : public Keyboard {
 public:
  explicit CountingKeys(double until) : until_(until) {}
  int Poll() override {
    ++polls;
    counts.push_back(SpectraCount);
    return Pc().clock->Seconds() >= until_ ? 'Q' : kNoKey;
  }
  int polls = 0;
  std::vector<int32_t> counts;

 private:
  double until_;
};

class CountingWait : public CardWait {
 public:
  explicit CountingWait(CardWait* card) : card_(card) {}
  void WaitForWords(int words) override {
    ++waits;
    card_->WaitForWords(words);
  }
  int waits = 0;

 private:
  CardWait* card_;
};

struct PollCase {
  int keypoll;
  bool every_pass;
};

TEST(RunKeyPoll, KeypollOneReadsEveryPassAndEightOnlyAtMultiples) {
  for (const PollCase c : {PollCase{1, true}, PollCase{8, false}}) {
    LivePc pc("{WAIT 100}");  // the host does not end the run: the keys below do
    Settings.KEYPOLL = c.keypoll;
    CountingKeys keys(Pc().clock->Seconds() + 0.5);
    Pc().keyboard = &keys;
    CountingWait wait(Pc().card_wait);
    Pc().card_wait = &wait;
    StartRun();
    // Every pass ends in a wait (no block) or a block; the last pass is the
    // one at which Q was read.
    const int passes = wait.waits + LayoutBlockCount + 1;
    ASSERT_GT(LayoutBlockCount, 10);
    if (c.every_pass) {
      EXPECT_EQ(keys.polls, passes);
    } else {
      // Read while the count stands at a multiple of 8 and once after it
      // has passed one (a block adds several frames, the run's first block
      // one fewer, so the count need not stop on the multiples): never
      // twice between two multiples, never a multiple passed unread.
      EXPECT_LT(keys.polls, passes);
      ASSERT_FALSE(keys.counts.empty());
      EXPECT_EQ(keys.counts[0], 0);
      for (size_t i = 1; i < keys.counts.size(); ++i) {
        const int32_t before = keys.counts[i - 1], now = keys.counts[i];
        EXPECT_TRUE(now % 8 == 0 || now / 8 != before / 8) << before << " then " << now;
        EXPECT_LE(now / 8 - before / 8, 1) << before << " then " << now;
      }
      EXPECT_GT(keys.counts.back(), 8 * 4) << "the count went past several multiples";
    }
    Pc().keyboard = nullptr;
  }
}

// Q typed at the pass at which a block has just been completed: the run ends
// there, before the block is taken.
class QuitAtFirstBlock : public Keyboard {
 public:
  explicit QuitAtFirstBlock(EmulatedSoundCard* card) : card_(card) {}
  int Poll() override {
    card_->Dsp().CatchUp();
    return card_->Dsp().SamplesMoved() > Settings.BLOCK ? 'Q' : kNoKey;
  }

 private:
  EmulatedSoundCard* card_;
};

TEST(RunQuit, QEndsTheRunAtTheSamePassBeforeTheNextBlock) {
  LivePc pc("{WAIT 100}");
  QuitAtFirstBlock keys(pc.card.get());
  Pc().keyboard = &keys;
  StartRun();
  EXPECT_GT(pc.card->Dsp().SamplesMoved(), Settings.BLOCK);
  EXPECT_EQ(LayoutBlockCount, 0);
  EXPECT_EQ(SpectraCount, 0);
  Pc().keyboard = nullptr;
}

TEST(RunLoopSettings, FftSmallerThanTheWindowRunsWithTheWindowCut) {
  LivePc pc("{WAIT 0.1}Q");
  Settings.FFT = 256;
  Settings.WSIZE = 512;
  BuildWindow(Settings.WTYPE, 512);
  StartRun();
  EXPECT_EQ(Settings.WSIZE, 256);
  EXPECT_GT(WindowTable[128], 0.5f);
  for (int i = 257; i <= 512; ++i) ASSERT_EQ(WindowTable[i], 0.0f) << i;
  EXPECT_GT(SpectraCount, 0);
}

// The pause handlers called as the run keys call them.
struct PauseCase {
  const char* what;
  void (*handler)();
  const char* keys;
  int clicks;  // keys typed
  int key_row;
  bool swap_keys;
  bool stops;
  const char* row30;  // what text row 30 holds afterwards
};

class PauseCases : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseCases, KeyLineKeysClickAndTheRunLineAfterwards) {
  const PauseCase& c = GetParam();
  LivePc pc(c.keys);
  Pc().text.Clear();
  velka::Run.stop_flag = 0;
  pc.headless->speaker().ClearLog();
  c.handler();
  const std::string line = std::string(kPauseKeyLine) + (c.swap_keys ? kSwapKeys : "");
  const std::string transcript = pc.headless->Transcript();
  EXPECT_NE(transcript.find(line), std::string::npos) << c.what;
  if (!c.swap_keys) {
    EXPECT_EQ(transcript.find(kSwapKeys), std::string::npos) << c.what;
  }
  EXPECT_EQ(velka::Run.stop_flag, c.stops ? 1 : 0) << c.what;
  EXPECT_EQ(pc.Row(c.key_row), kRunKeyLine) << c.what;
  EXPECT_EQ(Pc().text.ColourAt(c.key_row, 2), 11) << c.what;
  if (c.key_row != 30) {
    EXPECT_EQ(pc.Row(30), c.row30) << c.what;
  }
  int clicks = 0;
  for (const SpeakerEvent& e : pc.headless->speaker().Events()) {
    if (e.kind != SpeakerEvent::Kind::kTone) continue;
    EXPECT_EQ(e.hz, 2000) << c.what;
    EXPECT_NEAR(e.seconds, 1 / 18.2, 1e-9) << c.what;
    ++clicks;
  }
  EXPECT_EQ(clicks, c.clicks) << c.what;
}

const PauseCase kPauseCases[] = {
    {"normal: SPACE goes on", PauseNormal, "{SPACE}", 1, 29, true, false, ""},
    {"normal: G goes on after an ignored key", PauseNormal, "XG", 2, 29, true, false, ""},
    {"normal: Enter goes on", PauseNormal, "{ENTER}", 1, 29, true, false, ""},
    {"normal: Esc goes on", PauseNormal, "{ESC}", 1, 29, true, false, ""},
    {"normal: q ends the run", PauseNormal, "q", 1, 29, true, true, ""},
    {"normal: C opens the cursor, its Q leaves it", PauseNormal, "CQQ", 2, 29, true, true, ""},
    {"normal: V asks for a picture name", PauseNormal, "V{ENTER}Q", 2, 29, true, true, ""},
    {"strip: the key line on row 30", PauseStrip, "{SPACE}", 1, 30, false, false, ""},
    {"vertical: C is ignored", PauseVertical, "CQ", 2, 29, false, true, ""},
    {"vertical: the key line on row 29", PauseVertical, "G", 1, 29, false, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Pauses, PauseCases, ::testing::ValuesIn(kPauseCases));

struct TextCase {
  void (*handler)();
  int row;
};

TEST(PauseText, TIsTypedInColourElevenIntoTheCommandLineAndStays) {
  for (const TextCase c : {TextCase{PauseNormal, 8}, TextCase{PauseStrip, 29}, TextCase{PauseVertical, 28}}) {
    LivePc pc("Tnight owl{ENTER}{SPACE}");
    Pc().text.Clear();
    Pc().text.PrintAt(c.row, 1, "old text on the row", 15);
    RunCommandLine() = "before";
    c.handler();
    EXPECT_EQ(RunCommandLine(), "night owl") << c.row;
    EXPECT_EQ(pc.Row(c.row), " night owl") << c.row;
    EXPECT_EQ(Pc().text.ColourAt(c.row, 2), 11) << c.row;
    EXPECT_EQ(Pc().text.Colour(), 15);
  }
}

TEST(PauseKeys, RunMenuZeroLeavesTheRowClear) {
  LivePc pc("{SPACE}");
  Settings.RUNMENU = 0;
  Pc().text.Clear();
  PauseNormal();
  EXPECT_EQ(pc.Row(29), "");
}

TEST(PauseKeys, ClosingTheWindowInAPauseEndsTheRun) {
  LivePc pc("");  // the keys are used up: the host asks to quit
  velka::Run.stop_flag = 0;
  PauseNormal();
  EXPECT_EQ(velka::Run.stop_flag, 1);
}

// The event file of the trigger gets its run heading and column heading at
// every run start, and the manual marks count from 1 in each run.
TEST(RunStart, EachRunStartsTheTriggerWithItsHeadings) {
  test::TempFolder folder;
  for (int run = 0; run < 2; ++run) {
    LivePc pc("{WAIT 0.1}M{WAIT 0.1}Q");
    Pc().dos.MapDrive('C', folder.path());
    Settings.TRIGACTION = 1;
    Settings.TrigFile.clear();
    StartRun();
  }
  std::vector<std::string> lines;
  const std::string all = folder.Read("TRIGGER.DAT");
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF: " << all;
    lines.push_back(all.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 6u) << all;
  for (int run = 0; run < 2; ++run) {
    const std::string& heading = lines[3 * run];
    EXPECT_EQ(heading.rfind(Settings.ProgName + " " + Settings.ProgAuthor + " ", 0), 0u) << heading;
    EXPECT_EQ(heading.substr(heading.size() - 12), " TRIGGER.DAT") << heading;
    EXPECT_EQ(lines[3 * run + 1], " N, LABEL, COUNT, DCOUNT, TIMES, DTIMEMS");
    EXPECT_EQ(lines[3 * run + 2], " 0 , TM1 , 0 , 0 , 0 , 0") << "run " << run + 1;
  }
}

// Fields of a time log line "Key <label> at <time> Timer (s) <t> Stop Watch <s>".
struct LogLine {
  std::string label;
  double timer = -1;
  double stopwatch = -1;
};

std::vector<LogLine> TimeLogLines(const std::string& text) {
  std::vector<LogLine> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    const std::string line = text.substr(at, end - at);
    at = end + 2;
    LogLine l;
    const size_t label_end = line.find(" at ");
    const size_t timer = line.find(" Timer (s)"), watch = line.find(" Stop Watch");
    if (line.rfind("Key ", 0) != 0 || label_end == std::string::npos || timer == std::string::npos ||
        watch == std::string::npos) {
      ADD_FAILURE() << "not a time log line: " << line;
      continue;
    }
    l.label = line.substr(4, label_end - 4);
    l.timer = std::stod(line.substr(timer + 10, watch - timer - 10));
    l.stopwatch = std::stod(line.substr(watch + 11));
    lines.push_back(l);
  }
  return lines;
}

TEST(RunTimeLog, DigitKeysWriteLinesLabelledWithTheKeyAndZeroRestartsTheStopwatch) {
  LivePc pc("{WAIT 0.5}5{WAIT 0.5}0{WAIT 0.5}9{WAIT 0.1}Q");
  test::TempFolder folder;
  Pc().dos.MapDrive('C', folder.path());
  Settings.TIMELOG = 1;
  StartRun();
  const std::vector<LogLine> lines = TimeLogLines(folder.Read("timelog.txt"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].label, "START");
  EXPECT_EQ(lines[0].timer, 0);
  EXPECT_EQ(lines[1].label, "5");
  EXPECT_NEAR(lines[1].timer, 0.5, 0.1);
  EXPECT_EQ(lines[1].stopwatch, lines[1].timer) << "no 0 yet: both count from the run start";
  EXPECT_EQ(lines[2].label, "0");
  EXPECT_NEAR(lines[2].timer, 1.0, 0.1);
  EXPECT_EQ(lines[2].stopwatch, 0);
  EXPECT_EQ(lines[3].label, "9");
  EXPECT_NEAR(lines[3].timer, 1.5, 0.1);
  EXPECT_NEAR(lines[3].stopwatch, lines[3].timer - lines[2].timer, 0.002);
  // The timers at every poll: row 30 from column 1, the run's seconds first.
  const std::string row = pc.Row(30);
  ASSERT_FALSE(row.empty());
  EXPECT_NEAR(std::stod(row.substr(0, 14)), 1.6, 0.1) << row;
}

// The strip layout's P: the pause comes when the page of strips is full and
// about to move up, not at the key.
class StripPauseWatch : public Keyboard {
 public:
  int Poll() override {
    ++polls;
    if (polls == 1) return 'P';
    if (LivePcRow30().rfind(kPauseKeyLine, 0) == 0) {
      paused_at_base = Layout.base_row;
      paused_at_column = ColumnX;
      for (int y = 300; y < 400; ++y)
        for (int x = 0; x < 640; ++x) lowest_strip_drawn += Pc().graphics->GetPixel(x, y) != 0;
      return 'Q';
    }
    return Pc().clock->Seconds() > 60 ? 'Q' : kNoKey;
  }
  static std::string LivePcRow30() {
    std::string text;
    for (int col = 1; col <= 80; ++col) text += static_cast<char>(Pc().text.CharAt(30, col));
    return text;
  }
  int polls = 0;
  int paused_at_base = -1;
  int paused_at_column = -1;
  int lowest_strip_drawn = 0;
};

TEST(RunStripPause, PWaitsForTheFullPageOfStrips) {
  LivePc pc("{WAIT 100}");
  Settings.DisplayMode = 1;
  Settings.StripMode = 1;
  StripPauseWatch keys;
  Pc().keyboard = &keys;
  StartRun();
  Pc().keyboard = nullptr;
  // Four strips of 640 columns at 125 columns a second: about 20 s of run.
  EXPECT_EQ(keys.paused_at_base, 500) << "the fifth strip would start below the screen";
  EXPECT_EQ(keys.paused_at_column, Layout.left_edge);
  EXPECT_GT(keys.lowest_strip_drawn, 0) << "the page has not moved yet";
  EXPECT_EQ(StripPauseRequest, 0);
}

}  // namespace
}  // namespace velka
