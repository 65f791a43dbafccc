#!/usr/bin/env bash
# Builds the programs it starts (release, nothing else: no tests, no benchmarks) and starts them.
#   ./run.sh            sennavar in the background on port 3333, then Flowsmith once sennavar
#                       listens; closing Flowsmith stops that sennavar. A sennavar that ends at
#                       once (its port taken, no plug-in) is said, and Flowsmith is not started.
#   ./run.sh flowsmith | parlowen | quintaro | sennavar
# $VQZ_SERVICE_PORT, when set, is the port sennavar is started on instead of 3333.
# Before anything is built it checks, in this order, that a window program has a display and
# that the packages building and running need are installed (scripts/install-deps run, which
# needs root only to install what is missing).
set -euo pipefail
cd "$(dirname "$0")"
what=${1:-all}
port=${VQZ_SERVICE_PORT:-3333}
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
    exec "$bin/sennavar" --port "$port" ;;
  parlowen|quintaro|flowsmith)
    exec "$bin/$what" ;;
  all)
    "$bin/sennavar" --port "$port" &
    service=$!
    trap 'kill -TERM $service 2>/dev/null; wait $service 2>/dev/null' EXIT
    # Flowsmith starts only once the service listens: a window over a service that has ended
    # would hide the service's message.
    waited=0
    scripts/await-listener "$service" "$port" 15 || waited=$?
    if [ "$waited" -ne 0 ]; then
      if [ "$waited" -eq 1 ]; then
        status=0
        wait "$service" || status=$?
        trap - EXIT
        echo "run.sh: sennavar ended at once (exit status $status), so Flowsmith is not started." >&2
      else
        echo "run.sh: sennavar did not listen on port $port within 15 seconds; it is stopped, and Flowsmith is not started." >&2
      fi
      cat >&2 <<EOF
sennavar's reason is above and in its log, $bin/Logs/VorazAru.log.
If port $port is taken by a sennavar started before, that one serves: ./run.sh flowsmith starts
Flowsmith alone. If another program holds it, start the service on another port, e.g.
  $bin/sennavar --port 4444
and point Parlowen and Quintaro at that port (README.md, "./run.sh").
EOF
      exit 1
    fi
    "$bin/flowsmith" ;;
esac
