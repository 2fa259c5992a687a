#!/usr/bin/env bash
# Sets everything up, builds, and starts the spectrograph in a window.
# Any arguments go to the program (see: scripts/run.sh --help).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
# A window needs a display; say so before building one that cannot be shown.
needs_window=1
for arg in "$@"; do
  case "$arg" in
    --headless|--help|-h|--list-inputs) needs_window=0 ;;
    --) break ;;
  esac
done
if [ "$needs_window" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "velka: no display: use --headless, or set DISPLAY" >&2
  exit 1
fi
"$here/scripts/setup.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release -DVELKA_BUILD_TESTS=OFF
if [ $# -eq 0 ]; then set -- --input auto; fi
exec "$here/build/app/velka" "$@"
