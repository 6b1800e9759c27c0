#!/usr/bin/env bash
# How the simulator scales with its jobs: builds the release preset's toyfactory, then plays
# `--simulate RUNS` at 1 job and at JOBS jobs, alternating ROUNDS times, and prints each side's
# wall and CPU seconds (the best round of each), the speed-up at JOBS against 1 beside the target
# (at least 10x at 14 jobs), the CPU the same work takes at JOBS jobs over at 1, whether the two
# reports are the same table (they must be, whatever the jobs), and the machine's load before
# and after (the figures are only as steady as the machine is idle).
# Usage: tools/simulate-scaling.sh [RUNS] [JOBS] [ROUNDS]   (defaults 1000, 14, 1)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-1000}"
jobs="${2:-14}"
rounds="${3:-1}"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j3 --target toyfactory >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
load() { echo "load average $1: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }

# Prints "<wall seconds> <cpu seconds>" of one simulation; its table goes to $work/table.<jobs>.
play() {
  local n="$1" start end
  start="$(date +%s.%N)"
  /usr/bin/time -f '%U %S' -o "$work/time" build/release/toyfactory --simulate "$runs" \
    --jobs "$n" --data data --chart "$work/chart.svg" >"$work/table.$n" 2>/dev/null
  end="$(date +%s.%N)"
  awk -v s="$start" -v e="$end" '{ printf "%.2f %.2f\n", e - s, $1 + $2 }' "$work/time"
}

load before
best1="" bestN=""
for ((r = 0; r < rounds; ++r)); do
  one="$(play 1)"
  many="$(play "$jobs")"
  best1="$(printf '%s\n%s\n' "$best1" "$one" | awk 'NF' | sort -n | head -1)"
  bestN="$(printf '%s\n%s\n' "$bestN" "$many" | awk 'NF' | sort -n | head -1)"
done
load after
read -r wall1 cpu1 <<<"$best1"
read -r wallN cpuN <<<"$bestN"
echo "--simulate $runs at 1 job:  ${wall1} s wall, ${cpu1} s CPU"
echo "--simulate $runs at $jobs jobs: ${wallN} s wall, ${cpuN} s CPU"
awk -v a="$wall1" -v b="$wallN" -v c="$cpu1" -v d="$cpuN" -v j="$jobs" 'BEGIN {
  x = a / b
  printf "speed-up at %d jobs: %.1fx (target at least 10x at 14 jobs: %s)\n", j, x,
         (x >= 10 ? "met" : "not met")
  # What the same work costs when spread: 1.0 when the runs hinder each other in nothing, so
  # that on an idle machine the speed-up would be the jobs over it.
  printf "CPU at %d jobs over CPU at 1: %.2f\n", j, d / c
}'
if cmp -s "$work/table.1" "$work/table.$jobs"; then
  echo "reports: the same at 1 and $jobs jobs"
else
  echo "reports: DIFFER at 1 and $jobs jobs"
  diff "$work/table.1" "$work/table.$jobs" || true
  exit 1
fi
