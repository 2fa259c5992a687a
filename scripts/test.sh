#!/usr/bin/env bash
# Sets everything up, builds and runs the test suites.
#   scripts/test.sh              the normal build (build/test)
#   scripts/test.sh --sanitize   the same under AddressSanitizer and UBSan (build/sanitize)
#   scripts/test.sh --fuzz SECONDS
#                                the libFuzzer targets of tests/fuzz, built with clang under
#                                ASan and UBSan (build/fuzz), each run for SECONDS; prints the
#                                executions per target and fails on any crash
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--fuzz" ]; then
  exec "$here/scripts/fuzz.sh" "${2:?--fuzz SECONDS}"
fi
if [ "${1:-}" = "--sanitize" ]; then
  build="$here/build/sanitize"
  "$here/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DVELKA_SANITIZE=ON
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Leaks inside third-party libraries (by library name) are not ours.
  export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
else
  build="$here/build/test"
  "$here/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cd "$build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
