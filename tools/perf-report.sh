#!/usr/bin/env bash
# Every figure of docs/performance.md in one run: builds the release preset, then
# runs raise_bench (median of 5), tween_bench and routine_bench, frame_bench (one play-through,
# per level), draw_bench (one play-through), scaling_bench (median of 9, its
# repetitions interleaved) and a whole headless autoplay run with --stats, and
# prints each as the doc's table, with the machine's load before and after each (the figures
# are only as steady as the machine is idle; run it on a quiet one).
# Last, each speed target beside its measured ratio, met or not (tools/perf-targets.py).
# Usage: tools/perf-report.sh        (a few minutes after the build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j3 >/dev/null
bench=build/release/bench
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
load() { echo "load average $1: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }
tables() { python3 tools/perf-tables.py "$@"; }
aggregates=(--benchmark_report_aggregates_only=true --benchmark_format=json)

echo "# Performance report, $(date -u '+%Y-%m-%d %H:%M UTC'), $(git rev-parse --short HEAD)"
echo "$(uname -m), $(nproc) cores, $(g++ --version | head -1), release preset"
echo "Boost $(sed -n 's/^#define BOOST_LIB_VERSION "\(.*\)"/\1/p' /usr/include/boost/version.hpp | tr _ .)," \
  "libsigc++ $(pkg-config --modversion sigc++-3.0)"

echo; echo "## Channel raise (raise_bench, median of 5, time per raise)"
load before
"$bench/raise_bench" --benchmark_repetitions=5 "${aggregates[@]}" >"$work/raise.json"
load after
tables raise "$work/raise.json"

echo; echo "## Tweens and routines (tween_bench, routine_bench, median of 3, cost per item)"
load before
"$bench/tween_bench" --benchmark_repetitions=3 "${aggregates[@]}" >"$work/tween.json"
"$bench/routine_bench" --benchmark_repetitions=3 "${aggregates[@]}" >"$work/routine.json"
load after
tables items "$work/tween.json" "$work/routine.json"

echo; echo "## Headless frame of each level with autoplay running (frame_bench)"
load before
"$bench/frame_bench" --benchmark_format=json >"$work/frame.json"
load after
tables frames "$work/frame.json"

echo; echo "## Draw list of each frame (draw_bench)"
load before
"$bench/draw_bench" --benchmark_format=json >"$work/draw.json"
load after
tables draw "$work/draw.json"

echo; echo "## Scaling (scaling_bench, median of 9, repetitions interleaved)"
load before
"$bench/scaling_bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  "${aggregates[@]}" >"$work/scaling.json"
load after
tables scaling "$work/scaling.json"

echo; echo "## Whole run (toyfactory --headless --autoplay --stats)"
load before
build/release/toyfactory --headless --autoplay --stats --data data --save-dir "$work/save" \
  >/dev/null 2>"$work/stats.txt"
load after
tables stats "$work/stats.txt"

echo; echo "## Targets (tools/perf-targets.py: each target beside its measured ratio)"
load before
python3 tools/perf-targets.py
load after
