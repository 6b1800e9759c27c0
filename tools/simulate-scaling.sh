#!/usr/bin/env bash
# How the simulator scales with its jobs: builds the release preset's toyfactory, then plays
# `--simulate RUNS --stats` at 1 job and at JOBS jobs, alternating ROUNDS times, and prints each
# round's wall and CPU seconds with the machine's load average beside it, then the targets: the
# speed-up at JOBS against 1 (at least 10x at 14 jobs; the best round of each side, and the
# median of the rounds' own ratios), the CPU the same work takes at JOBS jobs over at 1, a run's
# processor time over that of its frames and players' decisions (at most 1.5x, from the
# simulator's own --stats line), and whether the reports are the same table (they must be,
# whatever the jobs). Wall figures are only as steady as the machine is idle.
# Usage: tools/simulate-scaling.sh [RUNS] [JOBS] [ROUNDS]   (defaults 1000, 14, 3)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-1000}"
jobs="${2:-14}"
rounds="${3:-3}"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j3 --target toyfactory >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
loadavg() { cut -d' ' -f1-3 /proc/loadavg; }

# Prints "<wall seconds> <cpu seconds> <run over frames>" of one simulation; its table goes to
# $work/table.<jobs>.
play() {
  local n="$1" start end share
  start="$(date +%s.%N)"
  /usr/bin/time -f '%U %S' -o "$work/time" build/release/toyfactory --simulate "$runs" \
    --jobs "$n" --stats --data data --chart "$work/chart.svg" >"$work/table.$n" 2>"$work/err"
  end="$(date +%s.%N)"
  share="$(sed -n 's/.*decisions (\([0-9.]*\)x)$/\1/p' "$work/err")"
  awk -v s="$start" -v e="$end" -v r="${share:-0}" '{ printf "%.2f %.2f %s\n", e - s, $1 + $2, r }' \
    "$work/time"
}

echo "--simulate $runs, 1 job and $jobs jobs alternated, $rounds rounds, $(nproc) cores"
: >"$work/rounds"
for ((r = 1; r <= rounds; ++r)); do
  l1="$(loadavg)"
  read -r w1 c1 s1 <<<"$(play 1)"
  lN="$(loadavg)"
  read -r wN cN sN <<<"$(play "$jobs")"
  echo "$w1 $c1 $s1 $wN $cN $sN" >>"$work/rounds"
  awk -v r="$r" -v j="$jobs" -v w1="$w1" -v c1="$c1" -v s1="$s1" -v wN="$wN" -v cN="$cN" \
    -v sN="$sN" -v l1="$l1" -v lN="$lN" 'BEGIN {
    printf "round %d: 1 job %.2f s wall, %.2f s CPU, run %.2fx its frames (load %s); ", r, w1, c1,
           s1, l1
    printf "%d jobs %.2f s wall, %.2f s CPU, run %.2fx its frames (load %s): %.1fx\n", j, wN, cN,
           sN, lN, w1 / wN
  }'
  if ! cmp -s "$work/table.1" "$work/table.$jobs"; then
    echo "reports: DIFFER at 1 and $jobs jobs"
    diff "$work/table.1" "$work/table.$jobs" || true
    exit 1
  fi
done
echo "load average after: $(loadavg)"
median="$(awk '{ print $1 / $4 }' "$work/rounds" | sort -g |
  awk '{ r[NR] = $1 } END { print (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2 }')"
awk -v j="$jobs" -v med="$median" '
  { w1 = (NR == 1 || $1 < w1) ? $1 : w1; wN = (NR == 1 || $4 < wN) ? $4 : wN
    c1 = (NR == 1 || $2 < c1) ? $2 : c1; cN = (NR == 1 || $5 < cN) ? $5 : cN
    s = ($3 > $6 ? $3 : $6); worst = (NR == 1 || s > worst) ? s : worst }
  END {
    x = w1 / wN
    printf "--simulate at 1 job:  %.2f s wall, %.2f s CPU (best round)\n", w1, c1
    printf "--simulate at %d jobs: %.2f s wall, %.2f s CPU (best round)\n", j, wN, cN
    printf "speed-up at %d jobs: %.1fx best against best, %.1fx the median round " \
           "(target at least 10x at 14 jobs: %s)\n", j, x, med, (x >= 10 ? "met" : "not met")
    # What the same work costs when spread: 1.0 when the runs hinder each other in nothing, so
    # that on an idle machine the speed-up would be the jobs over it.
    printf "CPU at %d jobs over CPU at 1: %.2f\n", j, cN / c1
    # Below the jobs when other work on the machine holds cores: the speed-up cannot pass it.
    printf "cores the best round at %d jobs was given (CPU over wall): %.1f\n", j, cN / wN
    printf "a run over its frames and players, the worst side of any round: %.2fx " \
           "(target at most 1.5x: %s)\n", worst, (worst <= 1.5 ? "met" : "not met")
  }' "$work/rounds"
echo "reports: the same at 1 and $jobs jobs"
