// The tracking slot of the run's hook chain: the peak of each drawn line,
// its status at row 30 column 36, the track file record and the panel plot.
#include <cmath>
#include <string_view>

#include "analysis/envelope.h"
#include "analysis/frame_schedule.h"
#include "analysis/tracking.h"
#include "display/video.h"
#include "output/run_file_message.h"
#include "output/run_hooks_output.h"
#include "output/run_files.h"
#include "output/track_file.h"
#include "settings/settings.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace velka {

namespace {

constexpr int kStatusRow = 30;
constexpr int kStatusColumn = 36;
constexpr int kStatusColour = 15;
constexpr int kPanelRight = 632, kPanelTop = 16, kPanelHeight = 100;
constexpr int kPlotColour = 15;
// The three runs of eight blanks that clear the status.
constexpr std::string_view kNoPeak = "                        ";

// The status and the record are built here, frame after frame, without
// allocating.
FixedText Status;
FixedText Record;

void PlotPeak() {
  const SettingsBlock& s = Settings;
  const float x = static_cast<float>(kPanelRight - s.YSIZE) +
                  static_cast<float>(Track.peak_line) / static_cast<float>(s.FFT) * 512.0f;
  const float y = kPanelTop + kPanelHeight - 20.0f * std::log10(static_cast<float>(Track.peak_value));
  const int px = static_cast<int>(RoundHalfEven(x)), py = static_cast<int>(RoundHalfEven(y));
  // A peak above the frequencies the panel is wide for stays off the screen
  // beside it.
  if (px > kPanelRight || py < kPanelTop || py > kPanelTop + kPanelHeight) return;
  PutPixel(px, py, kPlotColour);
}

class TrackingHook final : public FrameHook {
 public:
  int TrackedPixel(const int16_t* line, int lines) override {
    const SettingsBlock& s = Settings;
    if (s.TRACK != 1) return 0;
    ShowRunFileMessage();
    TextScreen& text = Pc().text;
    if (TrackLine(line, lines, SpectraCount) == 0) {
      text.PrintAt(kStatusRow, kStatusColumn, kNoPeak, kStatusColour);
      return 0;
    }
    Status.Clear();
    Status.Add("Track").AddInt(Track.peak_line).AddNumber(Track.hz).Add("Hz ").AddBlanks(4);
    text.PrintAt(kStatusRow, kStatusColumn, Status.View(), kStatusColour);
    if (TrackFileOpen()) {
      WriteTrackRecord(Record, SpectraCount, Track.seconds, Track.hz, Track.level, Track.db, Envelope.pp);
      AppendTrackRecord(Record.View());
    }
    if (s.TRACKMODE == 2) PlotPeak();
    return Track.pixel;
  }
  void AfterFrame(const int16_t*, int, const int16_t*, int) override { ShowRunFileMessage(); }
};

TrackingHook Hook;

}  // namespace

FrameHook& TrackingRunHook() { return Hook; }

}  // namespace velka
