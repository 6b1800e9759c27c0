#!/usr/bin/env bash
# The scaling table of docs/performance.md in one command: builds the release preset's scaling_bench, runs it
# and prints, per object count, the first frame of a scene of static box colliders and a frame of
# a scene of mesh renderers (nothing moving, 50 moving, and read afresh) with two parts of that
# frame on their own (what scaling_bench says each measures), with each figure's ratio to the
# 1,000-object one, and the machine's load (the figures are only as steady as the machine is
# idle). tools/perf-report.sh prints it among the other tables.
# The still-box rows run at 1,000, 10,000 and 100,000 boxes; tools/perf-targets.py gives their
# peak memory, a size to a process.
# Usage: tools/scaling-table.sh [REPETITIONS]   (default 9; the median is taken)
# The repetitions of all sizes are run in a random interleaving, so that a stretch of a busy
# machine falls on every size alike and the ratios taken side by side stay steadier.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
reps="${1:-9}"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j3 --target scaling_bench >/dev/null
json="$(mktemp)"
trap 'rm -f "$json"' EXIT
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
build/release/bench/scaling_bench --benchmark_repetitions="$reps" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json"
python3 tools/perf-tables.py scaling "$json"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
