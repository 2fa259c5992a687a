#!/usr/bin/env bash
# Installs what the build needs on Debian, then configures and builds.
# Usage: scripts/setup.sh BUILD_DIR [cmake options...]
#        (VELKA_BUILD_TARGET=name builds that target alone)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?build folder}"
shift

packages=(build-essential cmake pkg-config libsdl2-dev libsndfile1-dev libpng-dev libsoxr-dev
          googletest libgtest-dev libgmock-dev libbenchmark-dev libkissfft-dev libfftw3-dev sox
          unifont xvfb xauth parallel)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$here" -B "$build" "$@" >/dev/null
# VELKA_BUILD_TARGET names one target to build instead of everything.
cmake --build "$build" -j "$jobs" ${VELKA_BUILD_TARGET:+--target "$VELKA_BUILD_TARGET"}
