#!/usr/bin/env python3
"""Each speed target beside its measured ratio, and whether it is met, measured side by side in
one run (never a timed test). Prints a table with the machine's load average beside every
figure. Used by tools/perf-report.sh; builds nothing itself (run after a release build).

    tools/perf-targets.py [--reps 5] [--simulations 1000] [--page build/web] [--only still ...]"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BENCH = os.path.join(ROOT, "build/release/bench/scaling_bench")
GAME = os.path.join(ROOT, "build/release/toyfactory")
LEVELS = ["Drill1", "Drill2", "Cylinder1", "Cylinder2", "Press1", "Press2", "Phone1", "Phone2",
          "Sandbox1", "Sandbox2"]
TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
rows = []


def load():
    return "%.1f %.1f %.1f" % os.getloadavg()


def row(target, measured, met):
    rows.append((target, measured, "met" if met else "not met", load()))


def still_frames(reps, env=None):
    """Median frame times (us) and heap bytes a box of the still-world rows, by (bench, boxes)."""
    out = subprocess.run([BENCH, "--benchmark_filter=StillBoxes", f"--benchmark_repetitions={reps}",
                          "--benchmark_enable_random_interleaving=true",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True,
                         env=dict(os.environ, **(env or {}))).stdout
    us, per_box = {}, {}
    for r in json.loads(out)["benchmarks"]:
        if r.get("aggregate_name") != "median":
            continue
        bench, n = r["run_name"].split("/")[0], int(r["run_name"].split(":")[-1])
        us[(bench, n)] = r["real_time"] * TO_US[r["time_unit"]]
        per_box[n] = r.get("bytes_per_box", 0)
    return us, per_box


# One box in a hundred moves: 10 movers at 1k, 1,000 at 100k. Growing with the movers means
# each mover costs about the same at either size.
MOVE = "BM_StillBoxesFrameOnePercentMove"


def per_mover(us):
    return (us[(MOVE, 100000)] / 1000) / (us[(MOVE, 1000)] / 10)


def still_world(reps):
    us, per_box = still_frames(reps)
    still = us[("BM_StillBoxesFrame", 100000)] / us[("BM_StillBoxesFrame", 1000)]
    row("still frame, 100k boxes against 1k: at most 2x",
        f"{still:.2f}x ({us[('BM_StillBoxesFrame', 1000)]:.3f} against "
        f"{us[('BM_StillBoxesFrame', 100000)]:.3f} µs)", still <= 2)
    row("1% moving, cost a mover at 100k boxes against 1k: at most 2x",
        f"{per_mover(us):.2f}x ({us[(MOVE, 1000)]:.2f} µs for 10, {us[(MOVE, 100000)]:.0f} µs for "
        f"1,000)", per_mover(us) <= 2)
    # The same with the C library's heap on huge pages: what of a mover's cost at 100k is the
    # processor looking up the pages of bodies that lie far apart (not a target; for reading).
    huge, _ = still_frames(reps, {"GLIBC_TUNABLES": "glibc.malloc.hugetlb=1"})
    rows.append(("1% moving, as above, the heap on huge pages (glibc.malloc.hugetlb=1)",
                 f"{per_mover(huge):.2f}x ({huge[(MOVE, 1000)]:.2f} µs for 10, "
                 f"{huge[(MOVE, 100000)]:.0f} µs for 1,000)", "-", load()))
    peaks = []
    for n in (1000, 10000, 100000):
        one = subprocess.run([BENCH, f"--benchmark_filter=BM_StillBoxesFrame/objects:{n}$",
                              "--benchmark_format=json"], capture_output=True, text=True,
                             check=True).stdout
        peaks.append(f"{n:,}: {json.loads(one)['benchmarks'][0]['peak_rss_mb']:.0f} MB")
    rows.append(("memory of a still world (heap a box; peak resident, a size to a process)",
                 f"{per_box[100000] / 1024:.2f} KB a box at 100k; " + ", ".join(peaks), "-",
                 load()))


def steady_allocations():
    worst = []
    with tempfile.TemporaryDirectory() as save:
        for level in LEVELS:
            err = subprocess.run([GAME, "--headless", "--autoplay", "--stats", "--scene", level,
                                  "--data", os.path.join(ROOT, "data"), "--save-dir", save],
                                 capture_output=True, text=True).stderr
            m = re.search(r"most in one frame (\d+)", err)
            worst.append((level, int(m.group(1)) if m else -1))
    bad = [f"{level} {n}" for level, n in worst if n != 0]
    row("allocations in a steady frame, each level started alone: 0",
        "0 in every level" if not bad else "most in one frame: " + ", ".join(bad), not bad)


def simulate(runs):
    def play(jobs):
        """Wall seconds of one simulation, and its runs' processor time over their frames'."""
        with tempfile.TemporaryDirectory() as save:
            began = time.monotonic()
            err = subprocess.run([GAME, "--simulate", str(runs), "--jobs", str(jobs), "--stats",
                                  "--data", os.path.join(ROOT, "data"), "--save-dir", save],
                                 capture_output=True, text=True, check=True, cwd=save).stderr
            wall = time.monotonic() - began
            m = re.search(r"decisions \(([0-9.]+)x\)", err)
            return wall, float(m.group(1)) if m else float("inf")
    # Alternated, the best of three of each side: other work on the machine only slows a side.
    ones, manys = [], []
    for _ in range(3):
        ones.append(play(1))
        manys.append(play(14))
    one, many = min(w for w, _ in ones), min(w for w, _ in manys)
    row(f"--simulate {runs}, 14 jobs against 1 (best of 3 alternated): at least 10x",
        f"{one / many:.1f}x ({one:.2f} s against {many:.2f} s)", one / many >= 10)
    share = max(s for _, s in ones + manys)
    row(f"--simulate {runs}, a run's CPU over its frames' and players' (worst of 6): at most 1.5x",
        f"{share:.2f}x (1 job {max(s for _, s in ones):.2f}x, 14 jobs "
        f"{max(s for _, s in manys):.2f}x)", share <= 1.5)


def startup():
    out = subprocess.run([os.path.join(ROOT, "tools/startup-budget.sh"), "21"], capture_output=True,
                         text=True, check=True).stdout
    for line in out.splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        if len(cells) == 5 and cells[3].endswith("x") and cells[0] != "exec to first frame":
            ratio = float(cells[3][:-1])
            row(f"exec to first frame against the parse-only floor, {cells[0]}: at most 1.3x",
                f"{cells[3]} ({cells[1]} against {cells[2]})", ratio <= 1.3)


def page(page_dir):
    if not os.path.exists(os.path.join(page_dir, "toyfactory.wasm")):
        rows.append(("the page (first frame against a floor page, size)",
                     f"not measured: no page in {page_dir} (cmake --build --preset web)", "-",
                     load()))
        return
    # The browser checks' own interpreter, which has the websocket module.
    python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    out = subprocess.run([python, os.path.join(ROOT, "tools/web-budget.py"), "--page",
                          page_dir, "--targets"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("target|"):
            _, target, measured, met = line.split("|")
            row(target, measured, met == "met")


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--reps", type=int, default=5)
    ap.add_argument("--simulations", type=int, default=1000)
    ap.add_argument("--page", default=os.path.join(ROOT, "build/web"))
    parts = {"still": lambda: still_world(args.reps), "allocations": steady_allocations,
             "simulate": lambda: simulate(args.simulations), "startup": startup,
             "page": lambda: page(args.page)}
    ap.add_argument("--only", choices=sorted(parts), action="append",
                    help="measure only these targets (again for more than one)")
    args = ap.parse_args()
    for name, measure in parts.items():
        if not args.only or name in args.only:
            measure()
    print(f"| target | measured | | load average |\n|---|---|---|---|")
    for target, measured, met, at in rows:
        print(f"| {target} | {measured} | {met} | {at} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
