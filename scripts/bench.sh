#!/usr/bin/env bash
# Builds the benchmarks (Release, with the peer FFT libraries) and runs them:
# the FFT next to its peers, the live loop for 10 s on the wall clock, the
# drawing and the level table next to how they were done before, then the
# rendering of a 60 s and a 3600 s file next to sox (time, and peak memory
# for the hour), then the rate converter and what it costs a render.
# Extra arguments go to the FFT benchmark program, e.g. --benchmark_filter=1024.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/bench"
"$here/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DVELKA_BUILD_BENCH=ON -DVELKA_BUILD_TESTS=OFF
"$build/bench/bench_fft" "$@"
"$build/bench/bench_live"
"$build/bench/bench_draw"
"$build/bench/bench_render"
"$build/bench/bench_convert"
