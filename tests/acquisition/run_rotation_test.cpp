// The smart pause on a real headless run: the run key P and the pause key S
// cut the wrapped band at the current column and swap its two parts, so that
// the oldest columns start at the left edge and the newest end at the right
// edge; the envelope's own band is swapped at the same column. The input is
// the rising sweep, so that no two parts of the picture look alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/run_entries.h"
#include "acquisition/run_keys.h"
#include "control/refresh.h"
#include "display/layout.h"
#include "analysis/frame_schedule.h"
#include "live_run.h"
#include "platform/keyboard.h"
#include "settings/settings.h"

namespace velka {
namespace {

using test::LivePc;

// Whether pixel (x, y) lies in the text of its text row: from the row's first
// column to its last character.
bool InText(int x, int y) {
  const int row = y / 16 + 1, col = x / 8 + 1;
  int last = 0;
  for (int c = 1; c <= 80; ++c)
    if (Pc().text.CharAt(row, c) != ' ') last = c;
  return col <= last;
}

// Once `after` seconds have passed on the clock: notes the screen and the
// current column, lets `prepare` paint on it, then types `keys` one per poll.
class KeysAfter : public Keyboard {
 public:
  KeysAfter(LivePc& pc, double after, std::string keys, void (*prepare)() = nullptr)
      : pc_(pc), after_(Pc().clock->Seconds() + after), keys_(std::move(keys)), prepare_(prepare) {}
  int Poll() override {
    if (Pc().clock->Seconds() < after_ || next_ >= keys_.size()) return kNoKey;
    if (next_ == 0) {
      if (prepare_ != nullptr) prepare_();
      before = pc_.Pixels();
      column = ColumnX;
    }
    return static_cast<unsigned char>(keys_[next_++]);
  }
  std::vector<int> before;
  int column = -1;

 private:
  LivePc& pc_;
  double after_;
  std::string keys_;
  size_t next_ = 0;
  void (*prepare_)();
};

// Rows y0..y1 of `after` are rows y0..y1 of `before` with the columns c..r
// moved to l.. and the columns l..c - 1 after them, up to r. Text does not
// move: pixels under it are as they were, and what came from under it is
// the background.
void ExpectSwapped(const std::vector<int>& before, LivePc& pc, int l, int c, int r, int y0, int y1) {
  int wrong = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = l; x <= r; ++x) {
      const int from = x - l < r - c + 1 ? c + (x - l) : l + (x - l - (r - c + 1));
      const int expected = InText(x, y)      ? before[y * 640 + x]
                           : InText(from, y) ? Settings.BACKC
                                             : before[y * 640 + from];
      if (pc.Pixel(x, y) != expected && wrong++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << pc.Pixel(x, y) << ", expected " << expected
                      << " (column " << from << " had " << before[y * 640 + from] << ")";
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The band's rows hold more than one level: there is a picture to move.
void ExpectPicture(const std::vector<int>& picture, int c, int y0, int y1) {
  int tone = 0;
  for (int y = y0; y <= y1; ++y) tone += picture[y * 640 + c / 2] != picture[y0 * 640 + c / 2];
  ASSERT_GT(tone, 0) << "no picture left of the current column";
}

struct SwapCase {
  const char* what;
  int16_t scroll_step;  // 3 rounds to no whole byte: the layout wraps
  const char* keys;     // typed one second into the run
};

class SmartPause : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SmartPause, OldestColumnsMoveToTheLeftEdgeAndDrawingRestartsThere) {
  const SwapCase& c = GetParam();
  LivePc pc("{WAIT 100}", std::make_unique<SweepSource>());
  Settings.ScrollStep = c.scroll_step;
  KeysAfter keys(pc, 1.0, c.keys);
  Pc().keyboard = &keys;
  StartRun();
  Pc().keyboard = nullptr;
  ASSERT_EQ(Layout.scroll_step, 0) << c.what << ": the band wraps";
  ASSERT_GT(keys.column, Layout.left_edge + 100) << c.what;
  ExpectPicture(keys.before, keys.column, Layout.top_row, Layout.base_row);
  ExpectSwapped(keys.before, pc, Layout.left_edge, keys.column, Layout.right_edge, Layout.top_row, Layout.base_row);
  EXPECT_EQ(ColumnX, Layout.left_edge) << c.what << ": the next column is drawn at the left edge";
  // The wrap marker under the old current column is gone; where its rows
  // reach the status rows' text, the text is as it was.
  for (int y = Layout.base_row + 10; y <= Layout.base_row + 16; ++y)
    EXPECT_EQ(pc.Pixel(keys.column, y), InText(keys.column, y) ? keys.before[y * 640 + keys.column] : Settings.BACKC)
        << c.what << " row " << y;
}

const SwapCase kSwapCases[] = {
    {"run key P", 0, "PQ"},
    {"pause key S", 0, " SQ"},
    {"P with a scroll step below one byte", 3, "PQ"},
};

INSTANTIATE_TEST_SUITE_P(Keys, SmartPause, ::testing::ValuesIn(kSwapCases));

TEST(SmartPause, ScrollingBandIsNotSwapped) {
  LivePc pc("{WAIT 100}", std::make_unique<SweepSource>());
  Settings.ScrollStep = 16;
  KeysAfter keys(pc, 1.0, "PQ");
  Pc().keyboard = &keys;
  StartRun();
  Pc().keyboard = nullptr;
  ASSERT_EQ(Layout.scroll_step, 16);
  EXPECT_EQ(pc.Pixels(), keys.before);
  EXPECT_EQ(ColumnX, keys.column);
}

// Each column of the envelope's band gets its own colour, so that the swap
// shows in it (the envelope trace itself is drawn by the envelope part).
void PaintEnvelopeBand() {
  for (int y = Layout.envelope_first_row; y <= Layout.envelope_last_row; ++y)
    for (int x = Layout.left_edge; x <= Layout.right_edge; ++x) Pc().graphics->SetPixel(x, y, x * 7 / 640 + 1);
}

TEST(SmartPause, TheEnvelopeBandIsSwappedAtTheSameColumn) {
  for (int16_t position : {1, 2}) {
    LivePc pc("{WAIT 100}", std::make_unique<SweepSource>());
    Settings.ENVEP = position;
    RefreshDerived();
    KeysAfter keys(pc, 1.0, "PQ", PaintEnvelopeBand);
    Pc().keyboard = &keys;
    StartRun();
    Pc().keyboard = nullptr;
    ASSERT_EQ(Layout.has_envelope_band, 1) << position;
    // Its rows: the centre row (base row - EnveBase) - ENVES to + ENVES.
    const int centre = Layout.base_row - Settings.EnveBase;
    EXPECT_EQ(Layout.envelope_first_row, centre - Settings.ENVES) << position;
    EXPECT_EQ(Layout.envelope_last_row, centre + Settings.ENVES) << position;
    ExpectSwapped(keys.before, pc, Layout.left_edge, keys.column, Layout.right_edge, Layout.top_row, Layout.base_row);
    ExpectSwapped(keys.before, pc, Layout.left_edge, keys.column, Layout.right_edge, Layout.envelope_first_row,
                  Layout.envelope_last_row);
  }
}

}  // namespace
}  // namespace velka
