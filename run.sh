#!/usr/bin/env bash
# Builds the programs it starts (release, nothing else: no tests, no benchmarks) and starts them.
#   ./run.sh            sennavar in the background on port 3333, then Flowsmith
#   ./run.sh flowsmith | parlowen | quintaro | sennavar
set -euo pipefail
cd "$(dirname "$0")"
what=${1:-all}
case "$what" in
  all) targets=(sennavar Ombrith flowsmith) ;;
  sennavar) targets=(sennavar Ombrith) ;;
  flowsmith|parlowen|quintaro) targets=("$what") ;;
  *) echo "usage: $0 [flowsmith|parlowen|quintaro|sennavar]" >&2; exit 2 ;;
esac

scripts/install-deps
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQZ_WITH_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target "${targets[@]}"
bin=build/release/bin

need_display() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "$1 is a window program and needs a display (set DISPLAY, or run it under xvfb-run)." >&2
    exit 1
  fi
}

case "$what" in
  sennavar)
    exec "$bin/sennavar" --port 3333 ;;
  parlowen|quintaro|flowsmith)
    need_display "$what"
    exec "$bin/$what" ;;
  all)
    need_display flowsmith
    "$bin/sennavar" --port 3333 &
    service=$!
    trap 'kill -TERM $service 2>/dev/null; wait $service 2>/dev/null' EXIT
    "$bin/flowsmith" ;;
esac
