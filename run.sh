#!/usr/bin/env bash
# Builds the programs it starts (release, nothing else: no tests, no benchmarks) and starts them.
#   ./run.sh            sennavar in the background on port 3333, then Flowsmith; closing
#                       Flowsmith stops that sennavar
#   ./run.sh flowsmith | parlowen | quintaro | sennavar
# Before anything is built it checks, in this order, that a window program has a display and
# that the packages building and running need are installed (scripts/install-deps run, which
# needs root only to install what is missing).
set -euo pipefail
cd "$(dirname "$0")"
what=${1:-all}
case "$what" in
  all) targets=(sennavar Ombrith flowsmith) ;;
  sennavar) targets=(sennavar Ombrith) ;;
  flowsmith|parlowen|quintaro) targets=("$what") ;;
  *) echo "usage: $0 [flowsmith|parlowen|quintaro|sennavar]" >&2; exit 2 ;;
esac

if [ "$what" != sennavar ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  program=$what
  [ "$what" = all ] && program=flowsmith
  cat >&2 <<EOF
$program is a window program and needs a display: neither DISPLAY nor WAYLAND_DISPLAY is set.
On a machine without one, start it on a virtual X server (Debian package xvfb):
  xvfb-run -a ./run.sh${1:+ $1}
or start one yourself and name it:
  Xvfb :99 & DISPLAY=:99 ./run.sh${1:+ $1}
The service alone needs no display: ./run.sh sennavar
EOF
  exit 1
fi

scripts/install-deps run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQZ_WITH_TESTS=OFF -DVQZ_WITH_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target "${targets[@]}"
bin=build/release/bin

case "$what" in
  sennavar)
    exec "$bin/sennavar" --port 3333 ;;
  parlowen|quintaro|flowsmith)
    exec "$bin/$what" ;;
  all)
    "$bin/sennavar" --port 3333 &
    service=$!
    trap 'kill -TERM $service 2>/dev/null; wait $service 2>/dev/null' EXIT
    "$bin/flowsmith" ;;
esac
