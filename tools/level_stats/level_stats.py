#!/usr/bin/env python3
"""Win rates of every level of the catalogue, for the bots of mintfall-sim.

Plays each level of assets/catalogue.json (tutorials first, then the regular levels)
with `mintfall-sim --level L --games G --bot greedy|random|lookahead --seed S` (and the greedy
bot once more with `--boosters`, from the boosters' initial stock) and writes a
table of the win rates, the median moves used and the level's par (the planner's median
moves over the games it won) into docs/levels.md, between the marker comments
<!-- level-stats:begin --> and <!-- level-stats:end --> (added at the end when missing).

    tools/level_stats/level_stats.py [--sim PATH] [--games 200] [--seed 1] [--jobs 4]
                                     [--rules-only] [--check] [--min-greedy 0.2]

--rules-only plays every game on the rules alone (much faster; its win rates agree with the
presented games within sampling noise).

--check writes nothing: it fails (status 1) when a level's greedy win rate is below
--min-greedy, naming the level. Any failure of the simulator stops the run with its line.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BEGIN = "<!-- level-stats:begin -->"
END = "<!-- level-stats:end -->"
BOTS = ("greedy", "greedy+boosters", "random", "lookahead")


def fail(message):
    print(f"level_stats: {message}", file=sys.stderr)
    sys.exit(2)


def catalogue_levels(levels_dir):
    path = os.path.join(os.path.dirname(os.path.abspath(levels_dir)), "catalogue.json")
    try:
        with open(path, encoding="utf-8") as f:
            catalogue = json.load(f)
    except (OSError, ValueError) as e:
        fail(f"{path}: {e}")
    entries = []
    for kind in ("Tutorials", "Levels"):
        names = catalogue.get(kind)
        if not isinstance(names, list) or not all(isinstance(n, str) for n in names):
            fail(f"{path}: /{kind}: a list of level file names")
        entries += [(kind, name) for name in names]
    return entries


def describe(level_path):
    with open(level_path, encoding="utf-8") as f:
        level = json.load(f)
    goals = []
    for goal in level.get("Goals", []):
        kind = goal["Type"]
        if kind == "Evolution":
            goals.append(f"{goal.get('CoinAmount', 0)} x {goal.get('EvolutionTarget', 'any evolution')}")
        elif kind == "UniqueCoinDestruction":
            goals.append(f"{goal.get('UniqueCoinAmount', 0)} x {goal.get('UniqueCoinTarget', '?')}")
        else:
            amount = next((v for k, v in goal.items() if k.endswith("Amount")), 0)
            goals.append(f"{amount} x {kind.replace('Destruction', '').lower()}")
    return level.get("Moves", 5), ", ".join(goals) or "none"


def play(sim, level_path, bot, games, seed, rules_only=False):
    # "greedy+boosters": the greedy bot that may use boosters, from their initial stock.
    boosters = bot.endswith("+boosters")
    bot = bot.removesuffix("+boosters")
    cmd = [sim, "--level", level_path, "--games", str(games), "--bot", bot, "--seed", str(seed)]
    if rules_only:
        cmd.append("--rules-only")
    if boosters:
        cmd.append("--boosters")
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        last = run.stderr.strip().splitlines()[-1:] or ["no message"]
        fail(f"{' '.join(cmd)} failed with status {run.returncode}: {last[0]}")
    return json.loads(run.stdout)


def par(result):
    median = result.get("moves_to_win", {}).get("median")
    return "none won" if median is None else f"{median:g}"


def table(rows, games, seed, rules_only):
    mode = ", on the rules alone" if rules_only else ""
    lines = [
        BEGIN,
        f"Produced by `tools/level_stats/level_stats.py` ({games} games per level and bot, seeds {seed} to "
        f"{seed + games - 1}{mode}); rerun it after changing a level. Par is the planner's median moves "
        "over the games it won.",
        "",
        "| # | Level | Kind | Moves | Goals | Greedy wins | Greedy wins with boosters | Random wins | Lookahead wins "
        "| Greedy median moves | Random median moves | Par |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for r in rows:
        lines.append(
            f"| {r['index']} | {r['name']} | {r['kind']} | {r['moves']} | {r['goals']} "
            f"| {r['greedy']['win_rate'] * 100:.1f} % | {r['greedy+boosters']['win_rate'] * 100:.1f} % "
            f"| {r['random']['win_rate'] * 100:.1f} % "
            f"| {r['lookahead']['win_rate'] * 100:.1f} % "
            f"| {r['greedy']['moves_used']['median']:g} | {r['random']['moves_used']['median']:g} "
            f"| {par(r['lookahead'])} |")
    lines.append(END)
    return "\n".join(lines)


def write_doc(doc_path, block):
    with open(doc_path, encoding="utf-8") as f:
        text = f.read()
    start, end = text.find(BEGIN), text.find(END)
    if start >= 0 and end > start:
        text = text[:start] + block + text[end + len(END):]
    else:
        text = text.rstrip("\n") + "\n\n## Level statistics\n\n" + block + "\n"
    with open(doc_path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description="Win rates of every level for both bots.")
    parser.add_argument("--sim", default=os.path.join(ROOT, "build", "release", "mintfall-sim"))
    parser.add_argument("--levels", default=os.path.join(ROOT, "assets", "levels"))
    parser.add_argument("--doc", default=os.path.join(ROOT, "docs", "levels.md"))
    parser.add_argument("--games", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--rules-only", action="store_true")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--min-greedy", type=float, default=0.2)
    args = parser.parse_args()
    if not os.access(args.sim, os.X_OK):
        fail(f"no simulator at {args.sim} (build the mintfall-sim target, or pass --sim)")
    if args.games < 1:
        fail("--games: at least 1")

    entries = catalogue_levels(args.levels)
    rows = []
    for index, (kind, name) in enumerate(entries):
        path = os.path.join(args.levels, name + ".json")
        if not os.path.exists(path):
            fail(f"{os.path.join(os.path.dirname(os.path.abspath(args.levels)), 'catalogue.json')}: /{kind}: {name!r} has no file {path}")
        moves, goals = describe(path)
        rows.append({"index": index, "name": name, "kind": "Tutorial" if kind == "Tutorials" else "Regular",
                     "moves": moves, "goals": goals, "path": path})

    bots = ("greedy",) if args.check else BOTS
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        jobs = {(i, bot): pool.submit(play, args.sim, r["path"], bot, args.games, args.seed, args.rules_only)
                for i, r in enumerate(rows) for bot in bots}
        for (i, bot), job in jobs.items():
            rows[i][bot] = job.result()

    if args.check:
        low = [r for r in rows if r["greedy"]["win_rate"] < args.min_greedy]
        for r in low:
            print(f"level_stats: {r['name']}: greedy win rate {r['greedy']['win_rate'] * 100:.1f} % "
                  f"is below {args.min_greedy * 100:.0f} %", file=sys.stderr)
        for r in rows:
            print(f"{r['name']}: greedy {r['greedy']['win_rate'] * 100:.1f} %")
        sys.exit(1 if low else 0)

    write_doc(args.doc, table(rows, args.games, args.seed, args.rules_only))
    for r in rows:
        print(f"{r['name']}: greedy {r['greedy']['win_rate'] * 100:.1f} % "
              f"({r['greedy+boosters']['win_rate'] * 100:.1f} % with boosters), random {r['random']['win_rate'] * 100:.1f} %, "
              f"lookahead {r['lookahead']['win_rate'] * 100:.1f} % (par {par(r['lookahead'])})")


if __name__ == "__main__":
    main()
