/*
 * Prints the current settings as a block of text lines, starting at the cursor. Each helper builds
 * its part from Settings and moves the cursor on, so the order of calls in Summary is the layout
 * on the screen. Values such as EffectiveRate, ColumnTime and RangeText are printed as they stand,
 * so they must be brought up to date before the call. DisplayLines may leave its last row open for
 * the colour swatches, which then close it. The clip text has two possible places, chosen by
 * whether a playback message is set.
 */
#include "control/summary.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/levels.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr int kHeadingColour = 11;
constexpr int kNormalColour = 15;
constexpr char kFullBlock = '\xDB';
constexpr char kLeftHalfBlock = '\xDD';

// x cut toward zero to `decimals` decimals, in single precision.
float Trunc(float x, int decimals) {
  // For example, 2.3456 with 2 decimals becomes 234.56, is cut to 234 and comes back as 2.34.
  float scale = std::pow(10.0f, static_cast<float>(decimals));
  return std::trunc(x * scale) / scale;
}

// A quotient that stays finite when a derived value is 0.
float Ratio(float numerator, float denominator) { return denominator == 0 ? 0.0f : numerator / denominator; }

// The number without the blank in front of a value >= 0.
std::string Bare(std::string text) {
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

// These texts bring their own blank in front of a value >= 0, which is why labels such as "FFT" or
// "Xstep" are joined to them without one.
std::string Real(float x) { return PrintNumber(x); }
std::string Int(long x) { return PrintInt(x); }

void Put(const std::string& text) { Pc().text.Print(text); }
void End() { Pc().text.NewLine(); }

// 79 blanks over the current row, the cursor back at its first column.
void ClearCurrentRow() {
  TextScreen& screen = Pc().text;
  int row = screen.Row();
  screen.Locate(row, 1);
  screen.Print(std::string(79, ' '));
  screen.Locate(row, 1);
}

// Factors that change nothing are left out. SF 22050 with TAPESPEED 2 and DECIMATE 4 reads
// "Sampling 22050x2/4 s/s"; with both at 1 only the rate is printed.
void SamplingLine() {
  const SettingsBlock& s = Settings;
  Put(" Sampling" + NumberText(s.SF));
  if (s.TAPESPEED != 1) Put("x" + Bare(NumberText(s.TAPESPEED)));
  if (s.DECIMATE > 1) Put("/" + Bare(IntText(s.DECIMATE)));
  Put(" s/s " + s.ChannelName + " ");
  if (s.GAINUP > 1) {
    Put("GainUp" + Int(s.GAINUP));
    // The cursor goes back one column so that the "x" replaces the last character of the number's
    // text instead of following it.
    Pc().text.Locate(Pc().text.Row(), Pc().text.Col() - 1);
    Put("x ");
  }
  Put(" B" + Int(s.BLOCK));
  if (s.OffsetOn == 1) Put(" Offset" + Int(s.OFFSET));
  End();
}

void SpectrumLine() {
  const SettingsBlock& s = Settings;
  // The mode is added to the "On" already written: 1 reads "On", 2 "On Avg", 3 "On-Avg" and 4 "On
  // Max".
  std::string text = s.CEPS != 0 ? " Ceps " : " Spec ";
  text += s.SPECMODE > 0 ? "On" : "Off";
  if (s.SPECMODE == 2) text += " Avg";
  if (s.SPECMODE == 3) text += "-Avg";
  if (s.SPECMODE == 4) text += " Max";
  text += "  Enve ";
  text += s.ENVEMODE == 0 ? "Off" : "On";
  // Envelope values a second: one per frame of the decimated input, as the
  // envelope file's header states it.
  if (s.ENVESAVE == 1)
    text += " Save" + Real(Ratio(s.SF, s.Xstep) * s.TAPESPEED / std::max<int>(s.DECIMATE, 1)) + "s/s";
  text += "  Rec ";
  if (s.REC == 0) {
    text += "Off";
  } else {
    // Recording time from kB at two bytes a sample. The 102400 is 1024 bytes times 100, so that
    // the cut leaves hundredths: RECSIZE 1000 at SF 22050 gives 2321.99, cut to 2321, shown as
    // 23.21 seconds.
    float seconds = std::trunc(Ratio(static_cast<float>(s.RECSIZE), s.SF * 2) * 102400.0f) / 100.0f;
    text += "On " + s.RecFile + Int(s.RECSIZE) + "kb" + Real(seconds) + "sec";
  }
  Put(text);
  End();
}

// TriggerLine and TitleLines both ask this, so that the clip text appears in exactly one of the
// two places. A time on either side of the event is enough.
bool ClipsSet() { return Settings.ClipBefore > 0 || Settings.ClipAfter > 0; }

// The trigger, and the sound each event keeps.
std::string ClipText() {
  const SettingsBlock& s = Settings;
  return std::string("Trig ") + (s.TRIGGER == 1 ? "On" : "Off") + "  Clip" + Real(s.ClipBefore) + "s before" +
         Real(s.ClipAfter) + "s after";
}

// Only with event clips set, as a line of its own; after a playback the
// page has no row to spare, and the text goes on the playback message's
// line instead.
void TriggerLine() {
  if (!ClipsSet() || !Program.PlaybackMessage.empty()) return;
  Put(" " + ClipText());
  End();
}

void TransformLine() {
  const SettingsBlock& s = Settings;
  // Adding 0.5 before the cut rounds FrameTime to three decimals: 23.21995 becomes 23220.45, then
  // 23220, and prints as 23.22.
  Put(" FFT" + Int(s.FFT) + Real(std::trunc(s.FrameTime * 1000 + 0.5f) / 1000) + "ms " + " Resolution" +
      Real(s.Resolution) + "Hz " + Real(Ratio(s.EffectiveRate, s.Xstep)) + "FFTs/s");
  End();
}

void WindowLine() {
  const SettingsBlock& s = Settings;
  // The bandwidth is rounded to whole Hz: a rate of 22050 over a WSIZE of 512 is 43.07, times a
  // factor of 1.5 is 64.6, shown as 65.
  std::string text = " Window " + s.WindowName + Int(s.WSIZE) + " Bandwidth" +
                     Real(std::trunc(Ratio(s.EffectiveRate, s.WSIZE) * s.WindowBandwidthFactor + 0.5f)) +
                     "Hz " + " Xstep" + Int(s.Xstep);
  // When the step is longer than the window, some input falls between windows, and its share is
  // shown instead of an overlap: WSIZE 256 with Xstep 512 skips 50%.
  if (s.WSIZE >= s.Xstep) {
    text += " Overlap" + Real(s.OVL) + "%";
    if (s.PACK > 1) text += " Pack" + Int(s.PACK);
  } else {
    text += " Skip" + Real(100 - Ratio(s.WSIZE, s.Xstep) * 100) + "%";
  }
  Put(text);
  End();
}

void DisplayLines() {
  const SettingsBlock& s = Settings;
  // The divisor that turns the rate into Hz per display line: 22050 at zoom 1 gives 22050 / 512,
  // shown as 43.0664. The y-tic is GRIDY such lines.
  const float zoom_lines = static_cast<float>(s.ZoomFactor) * 512;
  if (s.CEPS == 0) {
    if (s.DisplayMode == 0) {
      std::string text = " Display" + Int(s.YSIZE) + "lines" + s.RangeText;
      if (s.GRID == 1) {
        text += " y-tic" + Real(Trunc(Ratio(s.GRIDY, zoom_lines) * s.EffectiveRate, 3)) + "Hz " + "x-tic" +
                Real(Trunc(s.TimeTicStep * s.ColumnTime, 2)) + "ms ";
      }
      Put(text);
      End();
      Put(" Pixel" + Real(Trunc(s.ColumnTime, 3)) + "ms " + "x" +
          Real(Trunc(Ratio(s.EffectiveRate, zoom_lines), 4)) + "Hz ");
    } else if (s.DisplayMode == 1) {
      Put(" Strip Display" + s.RangeText + "x line");
      End();
    } else if (s.DisplayMode == 2) {
      Put(" Vertical Display" + s.RangeText);
      End();
    }
    // No End here: the swatches continue on this row and finish it.
    Put(" " + LevelLabel + " ");
    return;
  }
  if (s.DisplayMode == 0) {
    Put(" Cepstrum display  y" + s.RangeText);
    End();
    // In a cepstrum a line stands for time, so FFT is divided by the rate and the zoom plays no
    // part: FFT 512 at SF 22050 gives 0.04535 ms, cut to 0.0453.
    Put(" Pixel" + Real(Trunc(s.ColumnTime, 3)) + "ms " + "x" +
        Real(Trunc(Ratio(static_cast<float>(s.FFT), s.SF * 512) * 1000, 4)) + "ms ");
  } else if (s.DisplayMode == 1) {
    Put(" Strip Cepstrum display  y" + s.RangeText + "x line ");
    End();
  } else if (s.DisplayMode == 2) {
    Put(" Vertical Cepstrum Display" + s.RangeText + " ");
    End();
  }
}

// Two characters for each of the 16 colours, 32 columns in all. The screen is left in the last
// colour, 15, and TitleLines sets its own.
void ColourSwatches() {
  TextScreen& screen = Pc().text;
  for (int colour = 0; colour < 16; ++colour) {
    screen.SetColour(colour);
    screen.Print(std::string{kFullBlock, kLeftHalfBlock});
  }
  End();
}

void TitleLines() {
  TextScreen& screen = Pc().text;
  ClearCurrentRow();
  screen.SetColour(kHeadingColour);
  Put(" " + Settings.ProgName + " " + Settings.ProgAuthor);
  End();
  if (!Program.PlaybackMessage.empty()) {
    ClearCurrentRow();
    std::string text = " " + Program.PlaybackMessage;
    // Cut to the 79 columns that ClearCurrentRow has blanked, so the joined text cannot run on
    // into the next row.
    if (ClipsSet()) text = (text + "  " + ClipText()).substr(0, 79);
    Put(text);
    End();
  }
  // Puts the normal colour back, so that what is printed after the summary does not take the
  // heading colour.
  screen.SetColour(kNormalColour);
}

}  // namespace

void Summary() {
  SamplingLine();
  SpectrumLine();
  TriggerLine();
  TransformLine();
  WindowLine();
  DisplayLines();
  ColourSwatches();
  TitleLines();
}

void SummaryIfInfo() {
  if (Settings.INFO != 0) Summary();
}

}  // namespace velka
