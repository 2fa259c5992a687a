// Whole-frame benchmark: window, FFT, magnitudes, levels and column.
#pragma once
#include <functional>
#include <string>

void RegisterFrameBenchmarks();
void PrintFrameTable(const std::function<double(const std::string&)>& timeOf);
