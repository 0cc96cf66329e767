#!/usr/bin/env bash
# Runs every fuzz harness of a libFuzzer build for a set time and reports its executions.
#   tests/fuzz/run.sh BUILD_DIR SECONDS [PARALLEL]
# Inputs that crash are kept under BUILD_DIR/fuzz/crashes/<harness>/; copy one into
# tests/fuzz/regressions/<harness>/ once it is mended, and ctest replays it from then on.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-60}
parallel=${3:-1}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
harnesses=(level content scenario localization prefs)
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$source_dir/tests/sanitizers/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy

run_one() {
  local name=$1 build=$2 seconds=$3 source_dir=$4
  local bin=$build/tests/fuzz/fuzz_$name
  local work=$build/fuzz
  mkdir -p "$work/corpus/$name" "$work/crashes/$name" "$work/logs"
  local inputs=("$work/corpus/$name" "$work/seeds/$name")
  [ -d "$source_dir/tests/fuzz/regressions/$name" ] && inputs+=("$source_dir/tests/fuzz/regressions/$name")
  local log=$work/logs/$name.log
  local status=0
  (cd "$source_dir" && "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/crashes/$name/" "${inputs[@]}") >"$log" 2>&1 || status=$?
  local execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -ne 0 ]; then
    echo "fuzz $name: FAILED (status $status); log $log, inputs in $work/crashes/$name/"
    grep -m3 -E 'ERROR|SUMMARY|runtime error' "$log" || true
    return 1
  fi
  echo "fuzz $name: ${execs:-0} executions in ${seconds} s, no crash"
}
export -f run_one

for name in "${harnesses[@]}"; do
  [ -x "$build/tests/fuzz/fuzz_$name" ] || { echo "fuzz: $build/tests/fuzz/fuzz_$name is missing (build the clang preset)"; exit 1; }
done
printf '%s\n' "${harnesses[@]}" |
  xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {} "$build" "$seconds" "$source_dir"
total=0
for name in "${harnesses[@]}"; do
  n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz/logs/$name.log" | tail -1)
  total=$((total + ${n:-0}))
done
echo "fuzz: $total executions in total"
