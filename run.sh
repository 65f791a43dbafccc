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

log=$PWD/$bin/Logs/VorazAru.log

# Starts sennavar in the background and waits until it listens; a service that ends at once or
# does not listen in time is said, with what to do, and the script ends with status 1.
start_service() {
  "$bin/sennavar" --port "$port" &
  service=$!
  waited=0
  scripts/await-listener "$service" "$port" 15 || waited=$?
  [ "$waited" -eq 0 ] && return 0
  if [ "$waited" -eq 1 ]; then
    status=0
    wait "$service" || status=$?
    echo "run.sh: sennavar ended at once (exit status $status)$1." >&2
  else
    kill -TERM "$service" 2>/dev/null
    wait "$service" 2>/dev/null
    echo "run.sh: sennavar did not listen on port $port within 15 seconds; it is stopped$1." >&2
  fi
  cat >&2 <<EOF
sennavar's reason is above and in its log, $log.
If port $port is taken by a sennavar started before, that one serves: ./run.sh flowsmith starts
Flowsmith alone. If another program holds it, start the service on another port, e.g.
  VQZ_SERVICE_PORT=4444 ./run.sh sennavar
and point Parlowen and Quintaro at that port (README.md, "./run.sh").
EOF
  exit 1
}

case "$what" in
  sennavar)
    # In the foreground: Ctrl+C, SIGTERM or SIGHUP to the script stop the service, and the
    # script ends with the service's exit status.
    trap 'kill -TERM "$service" 2>/dev/null' INT TERM HUP
    start_service ""
    echo "run.sh: sennavar listens on port $port; its log is $log (Windows-1251: iconv -f cp1251 \"$log\"). Ctrl+C stops it."
    status=0
    while :; do
      wait "$service" && status=0 || status=$?
      # A signal to the script ends the wait, not the service: wait again until it has ended.
      kill -0 "$service" 2>/dev/null || break
    done
    exit "$status" ;;
  parlowen|quintaro|flowsmith)
    exec "$bin/$what" ;;
  all)
    trap 'kill -TERM "$service" 2>/dev/null; wait "$service" 2>/dev/null' EXIT
    # Flowsmith starts only once the service listens: a window over a service that has ended
    # would hide the service's message.
    start_service ", so Flowsmith is not started"
    "$bin/flowsmith" ;;
esac
