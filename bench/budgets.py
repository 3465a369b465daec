#!/usr/bin/env python3
"""Measures the game's budgets on a release build and says which hold:

  - draw calls per frame below 60 on every course template (bench_window_budgets, steered
    play in a 540x960 window, the HUD and the win panel included);
  - frame time p99 below 12 ms with software GL (Mesa's llvmpipe under Xvfb) on one core at
    540x960: the program itself in a window, --fps 0, its own "frames ..., p50, p99" line;
  - the release binary plus the content folder below 8 MB;
  - the resident memory of a windowed run below 150 MB (the program's "peak resident memory"
    line, for the menu and for a course).

Run from the repository root after `cmake --preset release && cmake --build --preset release`:
    python3 bench/budgets.py [--core N] [--frames N] [--runs N] [--build DIR]
Exits 1 when a budget is blown, 2 when something could not be measured. Needs xvfb-run and
taskset; other work on the same core makes the frame times worse, so pick an idle one. On a
shared machine one run's p99 mostly measures its neighbours: --runs N runs each windowed scene
N times and judges the medians of the runs (the spread of p99 is printed beside them).
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DRAW_CALLS = 60
FRAME_P99_MS = 12.0
SIZE_MB = 8.0
RESIDENT_MB = 150
WINDOW = "540x960"


def pinned(core, args):
    # The X server draws for the program, so it shares the core with it.
    return ["taskset", "-c", str(core), "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + args


def folder_bytes(path):
    total = 0
    for dirpath, _, files in os.walk(path):
        for f in files:
            p = os.path.join(dirpath, f)
            if not os.path.islink(p):
                total += os.path.getsize(p)
    return total


def run_window(build, core, scene, frames):
    with tempfile.TemporaryDirectory() as data:
        shot = os.path.join(data, "last.png")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        out = subprocess.run(pinned(core, [os.path.join(build, "rollcourse"), "--scene", scene, "--window", WINDOW, "--fps", "0",
                                           "--frames", str(frames), "--seed", "1", "--data-dir", data, "--screenshot", shot]),
                             env=env, capture_output=True, text=True).stdout
    m = re.search(r"frames (\d+), p50 ([\d.]+) ms, p99 ([\d.]+) ms, draw calls per frame ([\d.]+)", out)
    mem = re.search(r"peak resident memory (\d+) MB", out)
    if not m or not mem:
        sys.exit(f"budgets: no frame or memory line from the {scene} run:\n{out}")
    return {"p50": float(m[2]), "p99": float(m[3]), "calls": float(m[4]), "resident": int(mem[1])}


def median_run(runs):
    """The runs' medians: frame times and draw calls, and the largest resident memory."""
    return {"p50": statistics.median(r["p50"] for r in runs), "p99": statistics.median(r["p99"] for r in runs),
            "calls": statistics.median(r["calls"] for r in runs), "resident": max(r["resident"] for r in runs)}


def run_courses(build, core):
    bench = os.path.join(build, "bench_window_budgets")
    if not os.path.exists(bench):
        sys.exit(f"budgets: {bench} is not built (the release preset builds the benchmarks)")
    with tempfile.NamedTemporaryFile(suffix=".json") as report:
        subprocess.run(pinned(core, [bench, "--benchmark_out=" + report.name, "--benchmark_out_format=json"]),
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"), capture_output=True, text=True)
        doc = json.load(open(report.name))
    rows = [b for b in doc.get("benchmarks", []) if "error_message" not in b]
    if not rows:
        sys.exit("budgets: the course benchmark measured nothing (no window?)")
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--core", type=int, default=max(os.cpu_count() - 1, 0), help="the CPU to pin to (default: the last one)")
    ap.add_argument("--frames", type=int, default=600, help="frames of each windowed program run")
    ap.add_argument("--runs", type=int, default=1, help="runs of each windowed scene; their medians are judged")
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    a = ap.parse_args()
    blown = []

    courses = run_courses(a.build, a.core)
    print("course draw calls (most in a frame / mean) and frame times in the benchmark window:")
    for b in courses:
        print(f"  {b['name']:<36} {b['draw_calls_most']:4.0f} / {b['draw_calls_mean']:5.1f}   ui {b['ui_draw_calls_most']:3.0f}"
              f"   p50 {b['frame_p50_ms']:6.2f} ms   p99 {b['frame_p99_ms']:6.2f} ms")
        if b["draw_calls_most"] >= DRAW_CALLS:
            blown.append(f"{b['name']}: {b['draw_calls_most']:.0f} draw calls in a frame (budget < {DRAW_CALLS})")

    print(f"the program in a {WINDOW} window, one core, --fps 0, {a.frames} frames:")
    for scene in ("Main Menu", "Level1"):
        runs = [run_window(a.build, a.core, scene, a.frames) for _ in range(max(a.runs, 1))]
        r = median_run(runs)
        spread = f"   (p99 of {len(runs)} runs: {min(x['p99'] for x in runs):.2f} to {max(x['p99'] for x in runs):.2f} ms)" if len(runs) > 1 else ""
        print(f"  {scene:<10} p50 {r['p50']:6.2f} ms   p99 {r['p99']:6.2f} ms   draw calls {r['calls']:5.1f}   peak resident {r['resident']} MB{spread}")
        if r["p99"] >= FRAME_P99_MS:
            blown.append(f"{scene}: frame p99 {r['p99']} ms (budget < {FRAME_P99_MS} ms)")
        if r["resident"] >= RESIDENT_MB:
            blown.append(f"{scene}: {r['resident']} MB resident (budget < {RESIDENT_MB} MB)")

    binary = os.path.getsize(os.path.join(a.build, "rollcourse"))
    content = folder_bytes(os.path.join(ROOT, "content"))
    total = (binary + content) / 1e6
    print(f"size: binary {binary / 1e6:.2f} MB + content {content / 1e6:.2f} MB = {total:.2f} MB")
    if total >= SIZE_MB:
        blown.append(f"binary + content {total:.2f} MB (budget < {SIZE_MB} MB)")

    for b in blown:
        print("blown: " + b)
    print("every budget holds" if not blown else f"{len(blown)} budget(s) blown")
    sys.exit(1 if blown else 0)


if __name__ == "__main__":
    main()
