#!/usr/bin/env bash
# Whole-program timings of mintfall: start-up (one frame) and a 600-frame headless run,
# the median of several runs each. Usage: bench/startup.sh [path/to/mintfall] [runs]
# Target: the 600-frame headless run takes at most 500 ms of wall time.
set -euo pipefail
bin=${1:-build/release/mintfall}
runs=${2:-7}
[ -x "$bin" ] || { echo "startup.sh: no program at $bin (build it first)" >&2; exit 1; }
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT

# Median wall time in milliseconds of "$bin $*" over $runs runs.
median_ms() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$bin" "$@" --save-dir "$save" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

headless_one=$(median_ms --headless --frames 1 --seed 1)
headless_600=$(median_ms --headless --frames 600 --seed 1)
echo "headless start-up (1 frame):  ${headless_one} ms"
echo "headless 600 frames:          ${headless_600} ms (target <= 500 ms)"
if [ -n "${DISPLAY:-}" ]; then
  echo "window start-up (1 frame):    $(median_ms --frames 1) ms"
  echo "window 120 frames:            $(median_ms --frames 120) ms"
else
  echo "window timings skipped: no DISPLAY (try: xvfb-run -a bench/startup.sh)"
fi
"$bin" --headless --frames 600 --seed 1 --save-dir "$save" --stats
[ "$headless_600" -le 500 ] || { echo "startup.sh: 600 headless frames took ${headless_600} ms (> 500 ms)" >&2; exit 1; }
