#!/usr/bin/env bash
# Whole-program timing of mintfall-sim: greedy games of a 30-move level, every presentation
# stepped at 1/60 s, the median wall time per game over several runs, and the turns per
# second the program reports. Usage: bench/sim.sh [path/to/mintfall-sim] [runs] [games]
# Target: one whole greedy game of a 30-move level takes at most 500 ms of wall time.
set -euo pipefail
bin=${1:-build/release/mintfall-sim}
runs=${2:-5}
games=${3:-20}
level="assets/levels/Level 3.json"  # 30 moves
[ -x "$bin" ] || { echo "sim.sh: no program at $bin (build it first)" >&2; exit 1; }
moves=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["Moves"])' "$level")
[ "$moves" = 30 ] || { echo "sim.sh: $level has $moves moves, not 30" >&2; exit 1; }

per_game=()
pace=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  out=$("$bin" --level "$level" --games "$games" --bot greedy --seed $((1 + i * games)) --timing)
  end=$(date +%s%N)
  per_game+=($(((end - start) / 1000000 / games)))
  pace+=($(python3 -c 'import json,sys; print(round(json.loads(sys.argv[1])["turns_per_second"]))' "$out"))
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
game_ms=$(median "${per_game[@]}")
echo "greedy game of a 30-move level: ${game_ms} ms per game, start-up included (target <= 500 ms)"
echo "turns per second (wall clock):  $(median "${pace[@]}")"
[ "$game_ms" -le 500 ] || { echo "sim.sh: a greedy game took ${game_ms} ms (> 500 ms)" >&2; exit 1; }
