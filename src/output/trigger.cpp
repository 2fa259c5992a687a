/*
 * Turns envelope frames into counted events. StartTrigger resets the state and opens the event
 * file; TestTrigger then looks at a frame before CountTriggerFrame moves on, and a hit far enough
 * from the last event goes to RegisterEvent, which draws, clips and logs it. The mark and switch
 * keys write to the same file and set the label that later event lines carry.
 */
#include "output/trigger.h"

#include <cstdio>

#include "analysis/run_hooks.h"
#include "display/video.h"
#include "output/event_clips.h"
#include "output/run_file_message.h"
#include "output/run_functions.h"
#include "output/run_hooks_output.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

constexpr std::string_view kColumnHeading = " N, LABEL, COUNT, DCOUNT, TIMES, DTIMEMS";
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kStatusRow = 30;
constexpr int kLineColour = 10;
constexpr int kDotColour = 12;
constexpr int kMarkColour = 15;

TriggerRunState state;
std::string label;
std::FILE* file = nullptr;
std::string file_name;
// The text of the status row and of the event lines, built in place.
FixedText status;
FixedText line;

void Fail(const char* what) {
  if (file != nullptr) std::fclose(file);
  file = nullptr;
  ReportRunFile(what + file_name);
}

// Appends one line with CR LF and hands it to the file at once, so that the
// lines of a run are on disk while it goes on. A file that refuses a line is
// closed and reported; the run goes on without it.
void AppendLine(std::string_view text) {
  if (file == nullptr) return;
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                  std::fwrite(kLineEnd.data(), 1, kLineEnd.size(), file) == kLineEnd.size() &&
                  std::fflush(file) == 0;
  if (!ok) Fail("Cannot write ");
}

void RegisterEvent(const TriggerFrame& frame, int32_t dcount) {
  const SettingsBlock& s = Settings;
  ++state.events;
  // Seconds since the run began: frame 100 with an Xstep of 441 at a rate of 44100 gives 1.0.
  const float times = static_cast<float>(state.frame_count) * s.Xstep / s.EffectiveRate;
  const float dtimems = static_cast<float>(dcount) * s.ColumnTime;
  state.last_event_frame = state.frame_count;

  status.Clear();
  status.Add("TRIG").AddInt(state.events).AddInt(state.frame_count).AddInt(dcount).Add("  abs").AddNumber(times);
  status.Add("s   delay").AddNumber(dtimems).Add("ms").AddBlanks(8);
  TextScreen& text = Pc().text;
  text.Locate(kStatusRow, 2);
  text.Print(status.View());

  // The running plot of the intervals above the picture.
  if (s.XSIZE > 0) {
    // One row up for every 20 ms, so an interval of 500 ms lands 25 rows above the zero level.
    const int y = static_cast<int>(RoundHalfEven(s.YBase - s.YSIZE - 16 - dtimems / 20.0));
    // The column wraps at the picture's width: with XSIZE 512, event 513 is plotted in column 1.
    PutPixel(state.events % s.XSIZE, y, kDotColour);
  }
  // The mark on the row above the picture.
  const int t = s.YBase - s.YSIZE;
  if (Pc().graphics != nullptr) {
    Pc().graphics->Line(frame.column, t + 1, frame.column, t + 6, kMarkColour);
    Pc().graphics->Line(frame.column, t + 6, frame.column - 6, t + 1, kMarkColour);
  }
  ClipEvent(state.frame_count, state.events);
  // Without the file action an event is still counted, shown and plotted; only its line is left
  // out.
  if (s.TRIGACTION == 1) {
    WriteTriggerEventLine(line, state.events, label, state.frame_count, dcount, times, dtimems);
    AppendLine(line.View());
  }
}

}  // namespace

const TriggerRunState& TriggerState() { return state; }
const std::string& TriggerLabel() { return label; }

std::string TriggerFileName() { return Settings.TrigFile.empty() ? std::string("TRIGGER.DAT") : Settings.TrigFile; }

void WriteTriggerEventLine(FixedText& out, int32_t n, std::string_view text, int32_t count, int32_t dcount,
                           float times, float dtimems) {
  out.Clear();
  out.AddInt(n).Add(",").Add(text).Add(",").AddInt(count).Add(",").AddInt(dcount).Add(",");
  out.AddNumber(times).Add(",").AddNumber(dtimems);
}

void ResetTriggerRun() {
  state = TriggerRunState{};
  const SettingsBlock& s = Settings;
  // The reject time in whole frames: 100 at a ColumnTime of 10 gives 10, and since TestTrigger
  // asks for more than that, the eleventh frame after an event is the first that can register. A
  // ColumnTime of 0 gives 0 instead of a division by zero.
  state.reject_frames =
      s.ColumnTime > 0 ? static_cast<int32_t>(RoundHalfEven(static_cast<double>(s.TrigReject) / s.ColumnTime)) : 0;
}

void StartTrigger() {
  SetRunHook(HookSlot::kTrigger, &TriggerRunHook());
  // Must come before file_name changes, because a failed close is reported under that name.
  CloseTriggerFile();
  ResetTriggerRun();
  const SettingsBlock& s = Settings;
  if (s.TRIGACTION != 1) return;
  file_name = TriggerFileName();
  Dos& dos = Pc().dos;
  file = dos.Open(file_name, OpenMode::kAppend);
  if (file == nullptr) {
    Fail("Cannot open ");
    return;
  }
  AppendLine(s.ProgName + " " + s.ProgAuthor + " " + dos.Date() + " " + dos.Time() + " " + file_name);
  // If the run heading could not be written, the file is already closed and this call does
  // nothing.
  AppendLine(kColumnHeading);
}

void CloseTriggerFile() {
  if (file == nullptr) return;
  const bool ok = std::fclose(file) == 0;
  file = nullptr;
  if (!ok) ReportRunFile("Cannot write " + file_name);
}

bool TriggerFileOpen() { return file != nullptr; }

void TestTrigger(const TriggerFrame& frame) {
  const SettingsBlock& s = Settings;
  if (s.TRIGGER != 1 || s.TRIGMODE != 2) return;
  // Both limits are strict: at a threshold of 1000, a maximum of 1000 is no hit and 1001 is one.
  if (!(frame.envelope_min < -s.TrigThreshold || frame.envelope_max > s.TrigThreshold)) return;
  // Drawn for hits inside the reject time too, before the interval is checked.
  if (Pc().graphics != nullptr)
    Pc().graphics->Line(frame.column, frame.row_min, frame.column, frame.row_max, kLineColour);
  // last_event_frame starts at 0, so the reject time also counts from the start of the run, and a
  // hit in frame 0 does not register even with no reject frames.
  const int32_t dcount = state.frame_count - state.last_event_frame;
  if (dcount > state.reject_frames) RegisterEvent(frame, dcount);
}

void CountTriggerFrame() { ++state.frame_count; }

void TriggerMark() {
  if (Settings.TRIGACTION != 1) return;
  // The count and the label move on even when the file is closed after a failure.
  ++state.marks;
  label = "TM" + std::to_string(state.marks);
  line.Clear();
  line.Add(" 0 , ").Add(label).Add(" , 0 , 0 , 0 , 0");
  AppendLine(line.View());
}

void TriggerSwitch() {
  SettingsBlock& s = Settings;
  // Changes Settings itself, so TestTrigger follows from its next call; a value other than 1
  // counts as off and becomes 1.
  s.TRIGGER = s.TRIGGER == 1 ? 0 : 1;
  status.Clear();
  // The blanks wipe what a longer status left on the row.
  status.Add(s.TRIGGER == 1 ? "On" : "Off").AddBlanks(40);
  Pc().text.Locate(kStatusRow, 7);
  Pc().text.Print(status.View());
  if (s.TRIGACTION == 1) {
    label = "T" + std::to_string(s.TRIGGER);
    line.Clear();
    line.Add(" 0 , ").Add(label).Add(", 0 , 0 , 0 , 0");
    AppendLine(line.View());
  }
}

}  // namespace velka
