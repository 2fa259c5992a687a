#!/usr/bin/env bash
# Builds the benchmarks (Release, with the peer FFT libraries) and runs them.
# Extra arguments go to the benchmark program, e.g. --benchmark_filter=1024.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/bench"
"$here/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DVELKA_BUILD_BENCH=ON -DVELKA_BUILD_TESTS=OFF
"$build/bench/bench_fft" "$@"
"$build/bench/bench_render"
