#!/usr/bin/env bash
# Wall time of a 200-game planning run (--bot lookahead) of every shipped level, presented
# and on the rules alone. Usage: bench/lookahead.sh [path/to/mintfall-sim] [games]
# Target: every run finishes within 30 s.
set -euo pipefail
bin=${1:-build/release/mintfall-sim}
games=${2:-200}
[ -x "$bin" ] || { echo "lookahead.sh: no program at $bin (build it first)" >&2; exit 1; }
worst=0
for level in assets/levels/*.json; do
  name=$(basename "$level" .json)
  for mode in "" "--rules-only"; do
    start=$(date +%s%N)
    wins=$("$bin" --level "$level" --games "$games" --bot lookahead --seed 1 $mode 2>/dev/null |
      python3 -c 'import json,sys; print(json.load(sys.stdin)["wins"])')
    ms=$((($(date +%s%N) - start) / 1000000))
    [ "$ms" -gt "$worst" ] && worst=$ms
    printf '%-12s %-13s %6d ms  %3d wins\n' "$name" "${mode:-presented}" "$ms" "$wins"
  done
done
echo "slowest 200-game planning run: ${worst} ms (target <= 30000 ms)"
[ "$worst" -le 30000 ] || { echo "lookahead.sh: a run took ${worst} ms (> 30000 ms)" >&2; exit 1; }
