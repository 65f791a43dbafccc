#!/usr/bin/env bash
# What CI runs. Installs what is missing, then in stages, each with a build folder of its own:
#   build          everything (RelWithDebInfo), every test
#   asan           everything again with AddressSanitizer and UndefinedBehaviorSanitizer, the
#                  window programs included, every test (Qt on its offscreen platform)
#   tsan           the platform, storage and service folders with ThreadSanitizer, their tests
#                  and the service's black-box tests
#   fuzz           the libFuzzer targets (clang), each run for VQZ_FUZZ_SECONDS (default 30) on
#                  its seed corpus from fuzz/corpus/
# and prints how long each stage took. ./test.sh STAGE... runs only the stages named.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
fuzz_seconds=${VQZ_FUZZ_SECONDS:-30}
stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=(build asan tsan fuzz)
for s in "${stages[@]}"; do
  case "$s" in build|asan|tsan|fuzz) ;; *) echo "usage: $0 [build|asan|tsan|fuzz]..." >&2; exit 2 ;; esac
done

timings=()
report() {
  [ ${#timings[@]} -eq 0 ] && return
  echo "== stage times"
  printf '  %s\n' "${timings[@]}"
}
trap report EXIT
stage() {
  local name=$1; shift
  echo "== $name"
  local start=$SECONDS
  "$@"
  timings+=("$(printf '%-6s %4d:%02d' "$name" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60)))")
}

# The sanitizers' options, for every test and every program a test starts; the suppression
# file names only leaks inside system libraries.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# die_after_fork=0: the storage tests fork a child that starts threads of its own, on purpose.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$PWD/tests/sanitizers/tsan.supp

# Every stage builds with warnings as errors: a new warning in the project's own code fails it.
configure_build_test() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DVQZ_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_fuzzers() {
  local dir=build/fuzz
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQZ_FUZZ=ON -DVQZ_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$dir" -j "$jobs"
  # New inputs go into a work corpus in the build folder; the seeds in the tree stay as they are.
  # A crash, a leak or an input that takes longer than the time-out fails the stage; the
  # input is kept in build/fuzz/ to replay (./build/fuzz/fuzz/NAME_fuzzer FILE).
  local name
  for name in compiler session_file; do
    mkdir -p "$dir/work/$name"
    "$dir/fuzz/${name}_fuzzer" -max_total_time="$fuzz_seconds" -max_len=16384 -timeout=25 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/${name}-" \
        "$dir/work/$name" "fuzz/corpus/$name"
  done
}

scripts/install-deps test

for s in "${stages[@]}"; do
  case "$s" in
    build) stage build configure_build_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
    asan)  stage asan configure_build_test build/asan -DCMAKE_BUILD_TYPE=Debug -DVQZ_SANITIZE=address ;;
    tsan)  stage tsan configure_build_test build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQZ_SANITIZE=thread ;;
    fuzz)  stage fuzz run_fuzzers ;;
  esac
done
