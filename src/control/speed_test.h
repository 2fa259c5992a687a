// The speed test (TEST, SPEED, and SMART while CpuIndex is 0): times a fixed
// floating-point loop and rates the machine for the current analysis.
#pragma once
#include <string_view>

namespace velka {

void SpeedTest();

// The information lines: card version, free memory and the paths in use.
void SystemInfo(std::string_view recording_file, std::string_view record_path);

// The processing capacity the loop time gives: (84 / t rounded down) x 1000,
// with t the loop time / 5 and the loop time at least one clock tick.
float CpuIndexFor(double loop_seconds);

// The capacity the current settings need: SF x FFT / Xstep x k, k = 1 for
// 256 points, 0.8 for 512, 0.6 for 1024.
float RequiredIndex();

}  // namespace velka
