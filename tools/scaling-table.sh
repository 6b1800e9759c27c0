#!/usr/bin/env bash
# The README's scaling table in one command: builds the release preset's scaling_bench, runs it
# and prints, per object count, the first frame of a scene of static box colliders and a steady
# frame of a scene of mesh renderers, with each figure's ratio to the 1,000-object one, and the
# machine's load (the figures are only as steady as the machine is idle).
# Usage: tools/scaling-table.sh [REPETITIONS]   (default 3; the median is taken)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
reps="${1:-3}"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target scaling_bench >/dev/null
json="$(mktemp)"
trap 'rm -f "$json"' EXIT
build/release/bench/scaling_bench --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {}
for r in runs:
    if r.get("aggregate_name") != "median":
        continue
    name, objects = r["run_name"].split("/")[0], int(r["run_name"].split(":")[-1].split("/")[0])
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[r["time_unit"]]
    median[(name, objects)] = r["real_time"] * scale  # milliseconds
counts = sorted({n for _, n in median})
def cell(name, n, unit):
    t = median.get((name, n))
    base = median.get((name, 1000))
    if t is None:
        return "-"
    text = f"{t:.2f} ms" if unit == "ms" else f"{t * 1000:.2f} µs"
    return f"{text} ({t / base:.1f}x)" if base else text
print("| objects | first frame, static box colliders | steady frame, mesh renderers |")
print("|---|---|---|")
for n in counts:
    print(f"| {n:,} | {cell('BM_StaticBoxesFirstFrame', n, 'ms')} | "
          f"{cell('BM_MeshRenderersFrame', n, 'us')} |")
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
