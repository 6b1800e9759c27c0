#!/usr/bin/env python3
"""The performance tables of docs/performance.md, from the benchmarks' JSON output and the --stats line.

Used by tools/perf-report.sh (every table) and tools/scaling-table.sh (the scaling table).
    perf-tables.py raise RAISE.json
    perf-tables.py items TWEEN.json ROUTINE.json
    perf-tables.py frames FRAME.json
    perf-tables.py draw DRAW.json
    perf-tables.py scaling SCALING.json
    perf-tables.py stats STATS_LINE_FILE
"""

import json
import re
import sys

TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(path):
    return json.load(open(path))["benchmarks"]


def median_runs(runs):
    """run_name -> the median aggregate, or the run itself when it was not repeated."""
    out = {}
    for r in runs:
        if r.get("run_type") == "aggregate" and r.get("aggregate_name") != "median":
            continue
        out[r["run_name"]] = r
    return out


def ns(run):
    return run["real_time"] * TO_NS[run["time_unit"]]


def time_text(nanoseconds):
    if nanoseconds >= 1e6:
        return f"{nanoseconds / 1e6:.2f} ms"
    if nanoseconds >= 1e3:
        return f"{nanoseconds / 1e3:.2f} µs"
    if nanoseconds >= 100:
        return f"{nanoseconds:.0f} ns"
    return f"{nanoseconds:.1f} ns"


def seconds_text(seconds):
    return time_text(seconds * 1e9)


def raise_table(path):
    runs = median_runs(load(path))
    columns = [("BM_RaiseInt", "channel `Raise`"),
               ("BM_PeerVirtualLoop", "plain virtual loop (floor)"),
               ("BM_PeerBoostSignals2", "Boost.Signals2"),
               ("BM_PeerSigc", "libsigc++")]
    print("| listeners | " + " | ".join(title for _, title in columns) + " |")
    print("|---" * (len(columns) + 1) + "|")
    for n in (1, 8, 64):
        cells = [time_text(ns(runs[f"{name}/{n}"])) if f"{name}/{n}" in runs else "-"
                 for name, _ in columns]
        print(f"| {n} | " + " | ".join(cells) + " |")
    allocs = [f"{runs[f'{name}/8']['allocs_per_raise']:g}" if f"{name}/8" in runs else "-"
              for name, _ in columns]
    print("| allocations per raise | " + " | ".join(allocs) + " |")
    print()
    channel, floor = ns(runs["BM_RaiseInt/8"]), ns(runs["BM_PeerVirtualLoop/8"])
    boost = ns(runs["BM_PeerBoostSignals2/8"])
    print(f"At 8 listeners: the channel {channel / floor:.2f}x the plain loop, "
          f"Boost.Signals2 {boost / channel:.1f}x the channel.")
    if "BM_RaiseIntTraced/8" in runs:
        traced = runs["BM_RaiseIntTraced/8"]
        print(f"With the trace on, a raise to 8: {time_text(ns(traced))}, "
              f"{traced['allocs_per_raise']:g} allocations.")
    through = [runs[f"BM_RaiseThroughResponses/{n}"]["per_listener"]
               for n in (1, 8, 64) if f"BM_RaiseThroughResponses/{n}" in runs]
    if through:
        print("Through listener components and response lists: "
              + ", ".join(seconds_text(t) for t in through) + " per listener (1, 8, 64).")
    counter = runs.get("BM_AllocationCounterCounts")
    if counter:
        print(f"Allocation counter check: {counter['allocs_per_iteration']:g} per make_unique.")


def items_table(tween_path, routine_path):
    tweens = median_runs(load(tween_path))
    routines = median_runs(load(routine_path))
    print("| live items | tween update (in-out sine, writing a value) "
          "| routine resumed (`NextFrame`) | routine still waiting (`WaitSeconds`) |")
    print("|---|---|---|---|")
    for n in (1, 100, 10000):
        tween = tweens.get(f"BM_TweenUpdate/{n}")
        resumed = routines.get(f"BM_RoutineResumeNextFrame/routines:{n}/per_owner:1")
        waiting = routines.get(f"BM_RoutineWaitSecondsPending/routines:{n}/per_owner:1")
        cells = [seconds_text(tween["per_tween"]) if tween else "-",
                 seconds_text(resumed["per_routine"]) if resumed else "-",
                 seconds_text(waiting["per_routine"]) if waiting else "-"]
        print(f"| {n:,} | " + " | ".join(cells) + " |")
    for n in (100, 10000):
        shared = routines.get(f"BM_RoutineResumeNextFrame/routines:{n}/per_owner:{n}")
        if shared:
            print(f"{n:,} routines resumed on one component: "
                  f"{seconds_text(shared['per_routine'])} each.")


def frames_table(path):
    print("| level | frames | median | 99th percentile | mean | engine median "
          "| autoplayer median | allocations per steady frame |")
    print("|---|---|---|---|---|---|---|---|")
    for r in load(path):
        level = r["name"].split("/")[1].split("/")[0]
        if r.get("error_occurred"):
            print(f"| {level} | {r.get('error_message', 'error')} |")
            continue
        allocs = r.get("steady_allocs_per_frame")
        allocs_text = "-" if allocs is None else (
            f"{allocs:.2f} (most {r.get('steady_allocs_most', 0):g})")
        print(f"| {level} | {r['frames']:g} | {r['median_us']:.2f} µs | {r['p99_us']:.1f} µs "
              f"| {r['mean_us']:.1f} µs | {r['engine_median_us']:.2f} µs "
              f"| {r['autoplayer_median_us']:.2f} µs | {allocs_text} |")


def draw_line(path):
    for r in load(path):
        if r.get("error_occurred"):
            print(f"draw list: {r.get('error_message', 'error')}")
            continue
        allocs = r.get("steady_allocs_per_build")
        print(f"Draw list of each frame ({r['builds']:g} builds, at most {r['most_items']:g} "
              f"items): median {r['median_us']:.2f} µs, 99th percentile {r['p99_us']:.1f} µs"
              + ("" if allocs is None else
                 f", allocations per steady build {allocs:.2f} "
                 f"(most {r.get('steady_allocs_most', 0):g})") + ".")


def scaling_table(path):
    median = {}
    for name, r in median_runs(load(path)).items():
        bench, objects = name.split("/")[0], int(name.split(":")[-1].split("/")[0])
        median[(bench, objects)] = ns(r)
    counts = sorted({n for _, n in median})

    def cell(bench, n):
        t, base = median.get((bench, n)), median.get((bench, 1000))
        if t is None:
            return "-"
        return f"{time_text(t)} ({t / base:.1f}x)" if base else time_text(t)

    print("| objects | first frame, static box colliders | frame, static boxes, none moving "
          "| the same, 1% moving | frame, mesh renderers "
          "| the same, 50 moving | the same, read afresh "
          "| of a frame, engine frame | of a frame, UI layout |")
    print("|---|---|---|---|---|---|---|---|---|")
    for n in counts:
        print(f"| {n:,} | {cell('BM_StaticBoxesFirstFrame', n)} "
              f"| {cell('BM_StillBoxesFrame', n)} "
              f"| {cell('BM_StillBoxesFrameOnePercentMove', n)} "
              f"| {cell('BM_MeshRenderersFrame', n)} "
              f"| {cell('BM_MeshRenderersFrameFiftyMove', n)} "
              f"| {cell('BM_MeshRenderersFrameReadingEverything', n)} "
              f"| {cell('BM_MeshRenderersEngineFrame', n)} "
              f"| {cell('BM_MeshRenderersUiLayout', n)} |")


def stats_table(path):
    line = next((l for l in open(path) if l.startswith("stats:")), None)
    if line is None:
        print("no stats line")
        return
    fields = [("frames", r"frames (\d+)", "{}"),
              ("frames per second", r"frames per second ([\d.]+)", "{:,.0f}"),
              ("peak live objects", r"peak live objects (\d+)", "{}"),
              ("peak resident memory", r"peak resident memory ([\d.]+) MB", "{:.1f} MB"),
              ("start to first frame", r"start to first frame ([\d.]+) ms", "{:.1f} ms"),
              ("engine frame median", r"engine frame median ([\d.]+) us", "{:.2f} µs"),
              ("allocations per steady frame",
               r"allocations per steady frame ([\d.]+)", "{:.2f}"),
              ("most allocations in one steady frame", r"most in one frame (\d+)", "{}")]
    print("| whole autoplay run | |")
    print("|---|---|")
    for title, pattern, form in fields:
        m = re.search(pattern, line)
        if m:
            value = m.group(1)
            print(f"| {title} | {form.format(float(value) if '.' in form or ',' in form else value)} |")


def main():
    kind, paths = sys.argv[1], sys.argv[2:]
    {"raise": raise_table, "items": items_table, "frames": frames_table,
     "draw": draw_line, "scaling": scaling_table, "stats": stats_table}[kind](*paths)


if __name__ == "__main__":
    main()
