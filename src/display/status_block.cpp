// The status block under the picture: the range and colour bar (text row 26),
// the input line, the analysis line and the title row, then two black pixel
// rows along the top of row 26.
#include <cmath>
#include <string>

#include "analysis/levels.h"
#include "display/layout.h"
#include "display/overlays.h"
#include "settings/settings.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr int kRangeRow = 26;
constexpr int kInputRow = 27;
constexpr int kAnalysisRow = 28;
constexpr int kTitleRow = 29;
constexpr int kNormalColour = 15;
constexpr int kHeadingColour = 11;
constexpr char kFullBlock = '\xDB';
constexpr char kPlusMinus = '\xF1';
constexpr int kFirstStatusPixelRow = 400;

std::string Real(float x) { return PrintNumber(x); }
std::string Int(long x) { return PrintInt(x); }
float Ratio(float numerator, float denominator) { return denominator == 0 ? 0.0f : numerator / denominator; }

// A row's text from column 1, cut so that it never runs past the last
// column (which would scroll the screen from row 30).
void PrintRow(int row, const std::string& text, int colour) {
  Pc().text.PrintAt(row, 1, text.substr(0, kTextColumns - 1), colour);
}

void RangeRow() {
  const SettingsBlock& s = Settings;
  TextScreen& screen = Pc().text;
  if (s.CEPS != 0 && s.DisplayMode != 2) {
    PrintRow(kRangeRow, " Cepstrum" + s.RangeText + " x line", kNormalColour);
    return;
  }
  const bool zoomed = s.ZoomFactor != 1 && s.DisplayMode != 2;
  std::string text = zoomed ? " Zoom" : " Display";
  text += s.RangeText + " x line " + LevelLabel + " ";
  PrintRow(kRangeRow, text, kNormalColour);
  // The colour bar: a full block in each of the sixteen colours.
  for (int colour = 0; colour < 16 && screen.Col() < kTextColumns; ++colour) {
    screen.SetColour(colour);
    screen.Print(std::string(1, kFullBlock));
  }
  screen.SetColour(kNormalColour);
}

void InputRow() {
  const SettingsBlock& s = Settings;
  std::string text = Real(s.SF) + "s/s ";
  if (s.TAPESPEED != 1) text += "x" + Real(s.TAPESPEED);
  text += s.ChannelName;
  text += " Gain" + Real(Pc().input_gain_db) + "dB (" + kPlusMinus + Real(Pc().input_range_volts) + "V) ";
  if (s.GAINUP > 1) text += "GainUp" + Int(s.GAINUP) + "x ";
  if (s.REC != 0) {
    const float seconds = std::trunc(Ratio(static_cast<float>(s.RECSIZE), s.SF * 2) * 102400.0f) / 100.0f;
    text += "Rec" + Int(s.RECSIZE) + "kb" + Real(seconds) + "s";
  }
  PrintRow(kInputRow, text, kNormalColour);
}

void AnalysisRow() {
  const SettingsBlock& s = Settings;
  const float frame_ms =
      static_cast<float>(RoundHalfEven(Ratio(s.FFT, s.EffectiveRate) * 1000.0f * 1000.0f)) / 1000.0f;
  const float bandwidth = std::trunc(Ratio(s.EffectiveRate, s.WSIZE) * s.WindowBandwidthFactor + 0.5f);
  std::string text = " FFT" + Int(s.FFT) + Real(frame_ms) + "ms " + " Window " + s.WindowName + Int(s.WSIZE) +
                     " Bandwidth" + Real(bandwidth) + "Hz ";
  if (s.WSIZE < s.Xstep) {
    text += " Skip" + Real(100 - Ratio(static_cast<float>(s.WSIZE) * 100, s.Xstep)) + "%";
  } else {
    text += " Overlap" + Real(s.OVL) + "%";
    if (s.PACK > 1) text += " Pack" + Int(s.PACK);
  }
  PrintRow(kAnalysisRow, text, kNormalColour);
}

// The title row; a heading, when there is one, takes the row over.
void TitleRow() {
  const SettingsBlock& s = Settings;
  PrintRow(kTitleRow, " " + s.ProgName + " " + s.ProgAuthor, kHeadingColour);
  if (!s.HeadingText.empty()) {
    Pc().text.ClearRow(kTitleRow);
    PrintRow(kTitleRow, " " + s.HeadingText, kHeadingColour);
  }
  Pc().text.SetColour(kNormalColour);
}

void BlackLines(Graphics& g) {
  g.Line(0, kFirstStatusPixelRow, kScreenWidth - 1, kFirstStatusPixelRow, 0);
  g.Line(0, kFirstStatusPixelRow + 1, kScreenWidth - 1, kFirstStatusPixelRow + 1, 0);
}

}  // namespace

void DrawStatusBlock() {
  const SettingsBlock& s = Settings;
  if (s.INFO == 0 || s.DisplayMode == 1) return;
  RangeRow();
  Graphics* g = Pc().graphics;
  // The vertical layout's range row is followed by its time scale.
  if (s.DisplayMode == 2) {
    DrawVerticalAxes();
    return;
  }
  InputRow();
  AnalysisRow();
  TitleRow();
  if (g != nullptr) BlackLines(*g);
}

}  // namespace velka
