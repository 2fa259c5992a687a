#!/usr/bin/env bash
# Sets everything up, builds, and starts the spectrograph in a window.
# Any arguments go to the program (see: scripts/run.sh --help).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release -DVELKA_BUILD_TESTS=OFF
if [ $# -eq 0 ]; then set -- --input auto; fi
exec "$here/build/app/velka" "$@"
