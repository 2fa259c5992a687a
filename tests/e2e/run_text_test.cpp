// Text on the run screen stays text: after five seconds of a default run,
// after the smart pause P has rotated the picture into time order, and
// after the band has scrolled (S64) for twelve seconds, the
// caption and the status rows 26 to 28 read back from the screen as the
// text they were drawn as, glyph for glyph, in the same places.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/program_run.h"
#include "platform/code_page_437.h"
#include "platform/headless/screenshot.h"
#include "platform/unifont_reference.h"

namespace velka::test {
namespace {

// The code page 437 bytes of a UTF-8 text.
std::string Cp437(const std::string& utf8) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t lead = static_cast<uint8_t>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) code = code << 6 | (utf8[i + k] & 0x3F);
    bytes += static_cast<char>(Cp437OrQuestionMark(code));
    i += length;
  }
  return bytes;
}

struct Colour {
  uint8_t r, g, b;
  bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
};

Colour At(const RgbPicture& p, int x, int y) {
  const size_t at = (static_cast<size_t>(y) * p.width + x) * 3;
  return {p.rgb[at], p.rgb[at + 1], p.rgb[at + 2]};
}

// How many characters of `text`, drawn from pixel (x, y) on, are not on the
// screen as their glyphs: each glyph's set pixels in one colour, its clear
// pixels in another (a cell of text), or, with `over_picture`, only the set
// pixels checked (the caption is drawn over the band's background). The
// first `ruled` pixel rows are left out (the two rules along the top of
// row 26).
int Misread(const RgbPicture& p, int x, int y, const std::string& text, bool over_picture, std::string* first,
            int ruled = 0) {
  int wrong = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t rows[16];
    if (!UnifontGlyph(Cp437ToUnicode(static_cast<uint8_t>(text[i])), rows)) return -1;
    bool have_ink = false, have_paper = false, ok = true;
    Colour ink{}, paper{};
    for (int r = ruled; r < 16 && ok; ++r)
      for (int c = 0; c < 8 && ok; ++c) {
        const Colour colour = At(p, x + 8 * static_cast<int>(i) + c, y + r);
        if ((rows[r] >> (7 - c)) & 1) {
          if (!have_ink) ink = colour, have_ink = true;
          ok = colour == ink && !(have_paper && colour == paper);
        } else if (!over_picture) {
          if (!have_paper) paper = colour, have_paper = true;
          ok = colour == paper && !(have_ink && colour == ink);
        }
      }
    if (!ok && wrong++ == 0) *first = "\"" + text.substr(i, 1) + "\" at column " + std::to_string(i + 1);
  }
  return wrong;
}

// The last text written for a status row: the line of the transcript that
// starts with `start`.
std::string Row(const std::string& transcript, const std::string& start) {
  const size_t at = transcript.rfind("\n" + start);
  if (at == std::string::npos) return {};
  return Cp437(transcript.substr(at + 1, transcript.find('\n', at + 1) - at - 1));
}

TEST(RunText, CaptionAndStatusRowsReadAsDrawnAfterFiveSecondsAndAfterP) {
  TempFolder folder;
  const ProgramRun run =
      RunVelka(folder, "{ENTER}GO{ENTER}{WAIT 5}{SHOT run.png}P{WAIT 1}{SHOT paused.png}Q{ENTER}Q{ENTER}", "",
               "A220 I5 D1 H5 P330 T6");
  ASSERT_EQ(run.status, 0) << run.errors;
  // The default run: 32000 s/s, FFT 256, the envelope below the picture,
  // whose band reaches text rows 26 to 28; the band's top row is 388 - 224,
  // the caption's cell 17 rows above it from the left edge.
  const std::string rows[3] = {Row(run.transcript, " Display 0 - 14000 Hz"), Row(run.transcript, " 32000 s/s M Gain"),
                               Row(run.transcript, " FFT 256  8 ms  Window")};
  for (const std::string& row : rows) ASSERT_GT(row.size(), 20u) << run.transcript;
  const std::string caption = " 0 - 14000 Hz  5120 ms ";
  ASSERT_NE(run.transcript.find(caption), std::string::npos);
  // The same in the scroll mode, after the band has scrolled for a while.
  const ProgramRun scrolled =
      RunVelka(folder, "{ENTER}S64{ENTER}GO{ENTER}{WAIT 12}{SHOT scrolled.png}Q{ENTER}Q{ENTER}", "", "A220 I5 D1 H5 P330 T6");
  ASSERT_EQ(scrolled.status, 0) << scrolled.errors;
  for (const char* shot : {"run.png", "paused.png", "scrolled.png"}) {
    RgbPicture picture;
    std::string error;
    ASSERT_TRUE(ReadPng(folder / shot, &picture, &error)) << error;
    std::string first;
    EXPECT_EQ(Misread(picture, 0, 164 - 17, caption, true, &first), 0) << shot << ": caption, " << first;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Misread(picture, 0, 16 * (25 + i), rows[i], false, &first, i == 0 ? 2 : 0), 0)
          << shot << ": row " << 26 + i << " \"" << rows[i] << "\", " << first;
  }
}

}  // namespace
}  // namespace velka::test
