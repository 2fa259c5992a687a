#include "output/trigger.h"

#include <cstdio>

#include "display/video.h"
#include "output/message_line.h"
#include "output/run_functions.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace velka {

namespace {

TriggerRunState state;
std::string label;
bool file_failed = false;  // the event file refused a line in this run

// Appends one line with CR LF; a file that refuses it is said once a run.
void AppendLine(const std::string& line) {
  const std::string name = TriggerFileName();
  std::FILE* file = Pc().dos.Open(name, OpenMode::kAppend);
  bool ok = file != nullptr;
  if (ok) {
    const std::string bytes = line + "\r\n";
    ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
  }
  if (!ok && !file_failed) {
    file_failed = true;
    ShowMessageLine("The event file " + name + " cannot be written; the run goes on");
  }
}

void RegisterEvent(const TriggerFrame& frame, int32_t dcount) {
  const SettingsBlock& s = Settings;
  ++state.events;
  const float times = static_cast<float>(state.frame_count) * s.Xstep / s.EffectiveRate;
  const float dtimems = static_cast<float>(dcount) * s.ColumnTime;
  state.last_event_frame = state.frame_count;

  TextScreen& text = Pc().text;
  text.Locate(30, 2);
  text.Print("TRIG" + PrintInt(state.events) + PrintInt(state.frame_count) + PrintInt(dcount) + "  abs" +
             PrintNumber(times) + "s   delay" + PrintNumber(dtimems) + "ms" + std::string(8, ' '));

  // The running plot of the intervals above the picture.
  if (s.XSIZE > 0) {
    const int y = static_cast<int>(RoundHalfEven(s.YBase - s.YSIZE - 16 - dtimems / 20.0));
    PutPixel(state.events % s.XSIZE, y, 12);
  }
  const int t = s.YBase - s.YSIZE;
  if (Pc().graphics != nullptr) {
    Pc().graphics->Line(frame.column, t + 1, frame.column, t + 6, 15);
    Pc().graphics->Line(frame.column, t + 6, frame.column - 6, t + 1, 15);
  }
  if (s.TRIGACTION == 1)
    AppendLine(TriggerEventLine(state.events, label, state.frame_count, dcount, times, dtimems));
}

}  // namespace

const TriggerRunState& TriggerState() { return state; }
const std::string& TriggerLabel() { return label; }

std::string TriggerFileName() { return Settings.TrigFile.empty() ? std::string("TRIGGER.DAT") : Settings.TrigFile; }

std::string TriggerEventLine(int32_t n, const std::string& text, int32_t count, int32_t dcount, float times,
                             float dtimems) {
  return PrintInt(n) + "," + text + "," + PrintInt(count) + "," + PrintInt(dcount) + "," + PrintNumber(times) +
         "," + PrintNumber(dtimems);
}

void StartTrigger() {
  state = TriggerRunState{};
  file_failed = false;
  const SettingsBlock& s = Settings;
  state.reject_frames =
      s.ColumnTime > 0 ? static_cast<int32_t>(RoundHalfEven(static_cast<double>(s.TrigReject) / s.ColumnTime)) : 0;
  if (s.TRIGACTION == 1) {
    const Dos& dos = Pc().dos;
    AppendLine(s.ProgName + " " + s.ProgAuthor + " " + dos.Date() + " " + dos.Time() + " " + TriggerFileName());
    AppendLine(" N, LABEL, COUNT, DCOUNT, TIMES, DTIMEMS");
  }
}

void TestTrigger(const TriggerFrame& frame) {
  const SettingsBlock& s = Settings;
  if (s.TRIGGER != 1 || s.TRIGMODE != 2) return;
  if (!(frame.envelope_min < -s.TrigThreshold || frame.envelope_max > s.TrigThreshold)) return;
  if (Pc().graphics != nullptr) Pc().graphics->Line(frame.column, frame.row_min, frame.column, frame.row_max, 10);
  const int32_t dcount = state.frame_count - state.last_event_frame;
  if (dcount > state.reject_frames) RegisterEvent(frame, dcount);
}

void CountTriggerFrame() { ++state.frame_count; }

void TriggerMark() {
  if (Settings.TRIGACTION != 1) return;
  ++state.marks;
  label = "TM" + std::to_string(state.marks);
  AppendLine(" 0 , " + label + " , 0 , 0 , 0 , 0");
}

void TriggerSwitch() {
  SettingsBlock& s = Settings;
  s.TRIGGER = s.TRIGGER == 1 ? 0 : 1;
  Pc().text.Locate(30, 7);
  Pc().text.Print(std::string(s.TRIGGER == 1 ? "On" : "Off") + std::string(40, ' '));
  if (s.TRIGACTION == 1) {
    label = "T" + std::to_string(s.TRIGGER);
    AppendLine(" 0 , " + label + ", 0 , 0 , 0 , 0");
  }
}

}  // namespace velka
