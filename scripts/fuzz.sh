#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang under ASan and UBSan
# in build/fuzz and runs each for the given number of seconds, one after the
# other; prints the executions per target. Fails on a crash, leaving the
# input that caused it in build/fuzz/crashes/TARGET/.
# Usage: scripts/fuzz.sh SECONDS   (scripts/test.sh --fuzz SECONDS calls it)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?seconds per target}"
build="$here/build/fuzz"

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if ! command -v clang++ >/dev/null; then
  echo "fuzz: installing clang"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang
fi
# libFuzzer comes with clang; a tiny target shows that it links.
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
printf '#include <cstdint>\n#include <cstddef>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/log"; then
  echo "fuzz: clang++ cannot link a libFuzzer target:" >&2
  cat "$probe/log" >&2
  exit 1
fi

# The other build dependencies (SDL, libsndfile, ...) come from the set-up.
VELKA_BUILD_TARGET=fuzz_targets "$here/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DVELKA_FUZZ=ON -DVELKA_BUILD_TESTS=OFF >/dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside third-party libraries (by library name) are not ours.
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
failed=0
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  crashes="$build/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  log="$build/$name.log"
  if "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" >"$log" 2>&1; then
    result="ok"
  else
    result="CRASH (see $log and $crashes)"
    failed=1
  fi
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
  printf '%-20s %12s executions in %s s  %s\n' "$name" "${runs:-?}" "$seconds" "$result"
done
exit "$failed"
