#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them for SECONDS in all on corpora seeded from data/,
# the scenarios' input files, command lines of each tool and the kept inputs of fuzz/seeds/.
# Usage: fuzz/run.sh [SECONDS] (default 60). Up to TF_FUZZ_JOBS targets (default: the core count,
# at most one a target) run at once; when fewer than all, the targets run in batches that share
# SECONDS, so the wall time stays about SECONDS plus the build. A crash, a hang (an input over
# 30 s), a leak or a sanitizer report fails the run and leaves the input as <target>-crash-*,
# -timeout-*, -leak-* or -oom-* in the build dir (TF_FUZZ_BUILD, default build/fuzz), beside
# <target>.log. The seeds are kept in every run even where they add no coverage, so each shipped
# scene stays a starting point for the structure-aware mutations.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
case "$seconds" in
  '' | *[!0-9]* | 0) echo "usage: fuzz/run.sh [SECONDS] (a whole number above 0)" >&2 && exit 2 ;;
esac
build="${TF_FUZZ_BUILD:-$root/build/fuzz}"
jobs="${TF_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"
targets="game_run data_loader save_file input_script command_line recording"
cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$jobs" --target $(for t in $targets; do printf '%s_fuzz ' "$t"; done)
corpus="$build/corpus"
rm -rf "$corpus"
bash "$root/fuzz/seed_corpus.sh" "$corpus"
cd "$build"
rm -f ./*-crash-* ./*-timeout-* ./*-leak-* ./*-oom-* ./*-slow-unit-*

fuzz_one() {
  local target="$1" seeds="$corpus/$1" status=0
  [ "$target" = game_run ] && seeds="$corpus/data_loader"
  [ "$target" = recording ] && seeds="$corpus/input_script"
  # New inputs land in a scratch directory; the seeds stay as data/ has them.
  rm -rf "work_$target" && mkdir "work_$target"
  ASAN_OPTIONS=detect_leaks=1 "./${target}_fuzz" -max_total_time="$seconds" -seed=1 \
    -max_len=65536 -keep_seed=1 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$target-" "work_$target" "$seeds" >"$target.log" 2>&1 || status=$?
  echo "$status" >"$target.status"
}

count=$(echo $targets | wc -w)
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=1
[ "$jobs" -le "$count" ] || jobs=$count
batches=$(((count + jobs - 1) / jobs))
total=$seconds
seconds=$((total / batches))
[ "$seconds" -ge 1 ] || seconds=1
echo "fuzz: $targets, $seconds s each, $jobs at once ($total s in all)"
running=0
for target in $targets; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  rm -f "$target.status"
  fuzz_one "$target" &
  running=$((running + 1))
done
wait
failed=0
for target in $targets; do
  status="$(cat "$target.status" 2>/dev/null || echo '?')"
  grep -E '^(INFO: seed corpus|==[0-9]+==|SUMMARY)' "$target.log" | sed "s/^/fuzz: $target: /" || true
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$target.log")"
  if [ "$status" = 0 ]; then
    echo "fuzz: $target: ${runs:-?} executions in $seconds s"
  else
    echo "fuzz: $target FAILED (exit $status) after ${runs:-?} executions, see $build/$target.log"
    failed=1
  fi
done
exit "$failed"
