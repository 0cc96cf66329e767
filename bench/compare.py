#!/usr/bin/env python3
"""Paired figures of the game against reference windows, measured in one run.

Runs the empty-window probe, the lit-pass probe and the game (Level 12 in play drawn every
frame, the same level played by the greedy bot, and left untouched as a player would leave it), each with the frame
watcher preloaded, then the simulator over every level; prints one table of
figures, ratios and targets. Needs a
display (make bench starts one under Xvfb). Exit status 0 even when a target is missed:
the table says which.

Usage: bench/compare.py BUILD_DIR [--sim-baseline PATH [--sim-baseline-root DIR]] [--game PATH] [--frames N]
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WINDOW = "540x960"
TODAY_SIM_TURNS = 700.0  # turns per second of the simulator before this work, when no old binary is given


def run_watched(cmd, frames_file, count_allocs=False):
    """Runs cmd with the frame watcher; returns (frames, peak RSS in MB, launch time in ns,
    [wall, process CPU] in ns at exit)."""
    env = dict(os.environ)
    env["LD_PRELOAD"] = ARGS.watcher
    env["MINTFALL_PROBE_OUT"] = frames_file
    env["MINTFALL_PROBE_ALLOCS"] = "1" if count_allocs else "0"
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    launched = time.time_ns()
    proc = subprocess.Popen(cmd, env=env, cwd=ROOT, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    err = proc.stderr.read().decode(errors="replace")
    if proc.returncode != 0:
        sys.exit(f"compare.py: {' '.join(cmd)} failed ({proc.returncode}): {err.strip()[-400:]}")
    with open(frames_file) as f:
        notes = json.load(f)
    frames = notes["frames"]
    if len(frames) < 10:
        sys.exit(f"compare.py: {' '.join(cmd)} drew only {len(frames)} frames")
    return frames, usage.ru_maxrss / 1024.0, launched, notes["end"]


def cpu_per_frame(frames, first):
    """Process CPU in ms per frame from frame `first` to the end."""
    a, b = frames[first], frames[-1]
    return (b[1] - a[1]) / 1e6 / (len(frames) - 1 - first)


def cpu_share(frames, end, seconds=None, first=0):
    """Process CPU over wall time (1.0 = one core busy) from frame `first`, or over the last
    `seconds` before the end of the run; counts the time between drawn frames too."""
    if seconds is not None:
        first = next(i for i, f in enumerate(frames) if f[0] >= end[0] - seconds * 1e9)
    return (end[1] - frames[first][1]) / (end[0] - frames[first][0])


def thread_cpu(frames, first):
    return [(frames[i][2] - frames[i - 1][2]) / 1e6 for i in range(first + 1, len(frames))]


def quantile(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, max(0, int(q * len(values) + 0.999999) - 1))]


def sim_rate(binary, root=ROOT):
    """Greedy turns per second over every level of the checkout at root (an older simulator
    plays the levels of its own checkout: the level format moves on)."""
    turns = seconds = 0.0
    levels = sorted(f for f in os.listdir(os.path.join(root, "assets/levels")) if f.endswith(".json"))
    for level in levels:
        out = subprocess.run([binary, "--level", f"assets/levels/{level}", "--games", "10", "--bot", "greedy",
                              "--seed", "1", "--timing"], cwd=root, capture_output=True, text=True, check=True)
        m = re.search(r"(\d+) turns in ([0-9.]+) s", out.stderr)
        turns += float(m.group(1))
        seconds += float(m.group(2))
    return turns / seconds


def main():
    tmp = tempfile.mkdtemp(prefix="mintfall-bench-")
    probe = os.path.join(ARGS.build, "bench", "mintfall-probe")
    game = ARGS.game or os.path.join(ARGS.build, "mintfall")
    n = str(ARGS.frames)
    steady = ARGS.frames // 3  # frames before this are the opening (curtain, appearance)
    save = lambda name: ["--save-dir", os.path.join(tmp, name)]

    empty, empty_rss, t0, _ = run_watched([probe, "empty", "--window", WINDOW, "--frames", n], f"{tmp}/empty.json")
    empty_first = (empty[0][0] - t0) / 1e6
    lit, _, _, _ = run_watched([probe, "lit", "--window", WINDOW, "--frames", n], f"{tmp}/lit.json")
    level = ["--level", "assets/levels/Level 12.json", "--window", WINDOW, "--seed", "1"]
    # The frame figures are those of drawn frames: this run draws every one of them.
    play, play_rss, t0, _ = run_watched([game, *level, "--always-redraw", "--frames", n, *save("play")],
                                               f"{tmp}/play.json")
    play_first = (play[0][0] - t0) / 1e6
    # The same level left untouched, as a player would leave it: the window rests.
    idle, _, _, idle_end = run_watched([game, *level, "--frames", n, *save("idle")], f"{tmp}/idle.json")
    # The same level played by the greedy bot, drawn every frame: what play costs, not rest.
    bot, _, _, _ = run_watched([game, *level, "--autoplay", "greedy", "--always-redraw", "--frames", n, *save("bot")],
                               f"{tmp}/bot.json")
    allocs, _, _, _ = run_watched([game, *level, "--always-redraw", "--frames", str(max(240, ARGS.frames // 3)),
                                   *save("allocs")], f"{tmp}/allocs.json", count_allocs=True)

    lit_cpu = cpu_per_frame(lit, steady)
    play_cpu = cpu_per_frame(play, steady)
    bot_cpu = cpu_per_frame(bot, steady)
    idle_cpu = cpu_share(idle, idle_end, seconds=min(10.0, ARGS.frames / 60 * 2 / 3))  # the last seconds nobody touched
    # The playing figure: the same screen drawn at the 60 Hz of play, from its CPU per drawn
    # frame (a loaded machine may not reach 60 frames a second, the idle run's rate is lower).
    playing_cpu = play_cpu * 60 / 1000
    main_ms = thread_cpu(play, steady)
    longest = max((play[i][0] - play[i - 1][0]) / 1e6 for i in range(steady + 1, len(play)))
    a_steady = len(allocs) // 2
    per_frame_allocs = [allocs[i][3] - allocs[i - 1][3] for i in range(a_steady + 1, len(allocs))]
    own_allocs = statistics.median(per_frame_allocs)

    sim_new = sim_rate(os.path.join(ARGS.build, "mintfall-sim"))
    if ARGS.sim_baseline:
        sim_old, sim_what = sim_rate(ARGS.sim_baseline, ARGS.sim_baseline_root), "the old simulator, same run"
    else:
        sim_old, sim_what = TODAY_SIM_TURNS, "the figure before this work"

    rows = [
        ("process CPU per frame, Level 12 in play", f"{play_cpu:.1f} ms", f"lit pass {lit_cpu:.1f} ms",
         play_cpu / lit_cpu, "<= 1.5x", play_cpu / lit_cpu <= 1.5),
        ("process CPU per frame, greedy bot playing", f"{bot_cpu:.1f} ms", f"lit pass {lit_cpu:.1f} ms",
         bot_cpu / lit_cpu, "(none)", None),
        ("main-thread CPU per frame, median", f"{statistics.median(main_ms):.2f} ms", "", None, "<= 1.5 ms",
         statistics.median(main_ms) <= 1.5),
        ("main-thread CPU per frame, p99", f"{quantile(main_ms, 0.99):.2f} ms", "", None, "<= 3 ms",
         quantile(main_ms, 0.99) <= 3.0),
        ("longest frame once the field is in play", f"{longest:.1f} ms", "", None, "<= 34 ms", longest <= 34.0),
        ("own heap allocations per steady frame", f"{own_allocs:.0f}", "", None, "<= 10", own_allocs <= 10),
        ("peak RSS in play", f"{play_rss:.0f} MB", f"empty window {empty_rss:.0f} MB", play_rss / empty_rss,
         "<= 1.4x", play_rss / empty_rss <= 1.4),
        ("process CPU, play screen untouched 10 s", f"{idle_cpu * 100:.0f} %", f"drawn at 60 Hz {playing_cpu * 100:.0f} %",
         idle_cpu / playing_cpu, "<= 0.25x", idle_cpu / playing_cpu <= 0.25),
        ("simulator greedy turns per second", f"{sim_new:.0f}", f"{sim_what} {sim_old:.0f}", sim_new / sim_old,
         ">= 2x", sim_new / sim_old >= 2.0),
        ("first frame after exec", f"{play_first:.0f} ms", f"empty window {empty_first:.0f} ms",
         play_first / empty_first, "<= 1.3x", play_first / empty_first <= 1.3),
    ]
    print(f"window {WINDOW}, {ARGS.frames} frames per run, steady from frame {steady}")
    print(f"{'figure':42} {'game':>10}  {'reference':28} {'ratio':>6}  {'target':9} met")
    for name, value, ref, ratio, target, met in rows:
        r = f"{ratio:.2f}" if ratio is not None else ""
        shown = "-" if met is None else "yes" if met else "NO"
        print(f"{name:42} {value:>10}  {ref:28} {r:>6}  {target:9} {shown}")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder (build/release)")
    parser.add_argument("--sim-baseline", help="an older mintfall-sim to compare the simulator with")
    parser.add_argument("--sim-baseline-root", default=ROOT,
                        help="the checkout whose levels the older simulator plays (default: this one)")
    parser.add_argument("--game", help="another mintfall to measure (default: the build's)")
    parser.add_argument("--frames", type=int, default=900, help="frames per window run (default 900)")
    ARGS = parser.parse_args()
    ARGS.build = os.path.abspath(ARGS.build)
    ARGS.watcher = os.path.join(ARGS.build, "bench", "libmintfall_frameprobe.so")
    main()
