#include "bench/frame_bench.h"

void RegisterFrameBenchmarks() {}
void PrintFrameTable(const std::function<double(const std::string&)>&) {}
