/*
 * Times a fixed floating-point loop and turns the elapsed seconds into Settings.CpuIndex, the
 * capacity from which SmartTune picks the overlap. SpeedTest prints the system lines first, reads
 * the timer on both sides of the loop, then shows the result beside what the current SF, FFT and
 * Xstep need.
 */
#include "control/speed_test.h"

#include <cmath>
#include <string>

#include "control/external.h"
#include "control/wait_key.h"
#include "control/program_state.h"
#include "settings/settings.h"
#include "control/summary.h"
#include "platform/host_memory.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "acquisition/sound_card_driver.h"

namespace velka {

namespace {

constexpr double kClockTick = 1.0 / 18.2;
constexpr double kSecondsPerDay = 86400.0;
constexpr int kHeadingColour = 11;
constexpr int kNormalColour = 15;

// The host's free memory in kB (available, unused, free swap), so that the
// three figures fit the 30 columns after column 50.
std::string MemoryFigures() {
  FreeMemory memory = HostFreeMemory();
  // A negative count is printed undivided: -1 / 1024 would truncate to 0 and look like a real
  // figure.
  auto kb = [](int64_t bytes) { return PrintInt(static_cast<long>(bytes < 0 ? bytes : bytes / 1024)); };
  return kb(memory.available) + kb(memory.unused) + kb(memory.swap);
}

void ZoneLine(const char* label, std::string_view value) {
  TextScreen& screen = Pc().text;
  screen.Print(label);
  screen.NextZone();
  screen.Print(value);
  screen.NewLine();
}

// Seconds since midnight, passing midnight without going back.
double Elapsed(double from, double to) {
  // From 86399.5 to 0.5 the difference is -86399; adding a day gives 1 second.
  double seconds = to - from;
  return seconds < 0 ? seconds + kSecondsPerDay : seconds;
}

// The timed loop: 30000 x 50 evaluations of a*b/c + b*c/a + b - a in single
// precision, each one stored.
volatile float loop_result = 0;

void TimedLoop() {
  // Volatile operands and result oblige the compiler to carry out every pass instead of folding or
  // dropping the loop.
  volatile float a = 255.0f;
  volatile float b = 15.0f;
  volatile float c = 1.23456f;
  for (int outer = 0; outer < 50; ++outer) {
    for (int inner = 0; inner < 30000; ++inner) loop_result = a * b / c + b * c / a + b - a;
  }
}

}  // namespace

// The one-tick floor keeps the division finite when the timer did not advance. A loop of 2.5 s
// gives t = 0.5 and an index of 168000.
float CpuIndexFor(double loop_seconds) {
  double t = std::fmax(loop_seconds, kClockTick) / 5;
  return static_cast<float>(std::floor(84 / t) * 1000);
}

float RequiredIndex() {
  const SettingsBlock& s = Settings;
  float k = s.FFT == 512 ? 0.8f : s.FFT == 1024 ? 0.6f : 1.0f;
  // A step of 0, as before the first refresh, counts as 1 to avoid dividing by zero.
  float step = s.Xstep != 0 ? static_cast<float>(s.Xstep) : 1.0f;
  return s.SF * s.FFT / step * k;
}

void SystemInfo(std::string_view recording_file, std::string_view record_path) {
  TextScreen& screen = Pc().text;
  screen.Print(" SB chipset version" + PrintNumber(GetDspVersion()));
  screen.NewLine();
  screen.Print(" RAM " + MemoryFigures());
  screen.NewLine();
  ZoneLine(" Buffer ", recording_file);
  ZoneLine(" Exe Path", ExeDir());
  ZoneLine(" DOS Path", CurrentDir());
  ZoneLine(" Rec Path", record_path);
}

void SpeedTest() {
  TextScreen& screen = Pc().text;
  screen.Clear();
  SummaryIfInfo();
  screen.NewLine();
  screen.NewLine();
  ResetDsp();
  SystemInfo(Settings.RecFile, Settings.RECPATH);
  screen.Print(" TIMING...");
  screen.NewLine();
  double start = Pc().dos.Timer();
  TimedLoop();
  double loop_seconds = Elapsed(start, Pc().dos.Timer());
  // Same floor and division as in CpuIndexFor, so the time shown matches the index.
  double t = std::fmax(loop_seconds, kClockTick) / 5;
  // Back up one row, so that the result overwrites the TIMING line.
  screen.Locate(screen.Row() - 1, 1);
  screen.Print(PrintNumber(static_cast<float>(t)) + "s   per  a=b*c/d+c/b*d+c-b !x30000x50 /5");
  screen.NewLine();
  screen.Print(" The reference machine, a 486 at 33 MHz, takes 2.5 s");
  screen.NewLine();
  Settings.CpuIndex = CpuIndexFor(loop_seconds);
  screen.SetColour(kHeadingColour);
  screen.NewLine();
  float step = Settings.Xstep != 0 ? static_cast<float>(Settings.Xstep) : 1.0f;
  screen.Print(PrintNumber(Settings.SF / step) + " " + PrintInt(Settings.FFT) + "points FFTs x second");
  screen.NewLine();
  screen.Print(" Processing Index Required  :" + PrintNumber(RequiredIndex()));
  screen.NewLine();
  screen.Print(" Available :" + PrintNumber(Settings.CpuIndex));
  screen.NewLine();
  screen.NewLine();
  screen.Locate(28, 50);
  screen.Print(MemoryFigures());
  // The page stays up until a key is pressed; only then does the normal colour return.
  WaitKey();
  screen.SetColour(kNormalColour);
}

}  // namespace velka
