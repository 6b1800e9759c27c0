#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS on a corpus seeded from data/ and
# the scenarios' input files. Usage: fuzz/run.sh [SECONDS] (default 60). A crash fails the run
# and leaves the input as crash-* in the build dir. TF_FUZZ_BUILD overrides the build dir
# (build/fuzz). The seeds are kept in every run even where they add no coverage, so each of the
# shipped scenes stays a starting point for the structure-aware mutations.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${TF_FUZZ_BUILD:-$root/build/fuzz}"
jobs="${TF_FUZZ_JOBS:-3}"
targets="save_file data_loader game_run input_script"
cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$jobs" --target $(for t in $targets; do printf '%s_fuzz ' "$t"; done)
corpus="$build/corpus"
bash "$root/fuzz/seed_corpus.sh" "$corpus"
cd "$build"
summary=""
for target in $targets; do
  seeds="$corpus/$target"
  [ "$target" = game_run ] && seeds="$corpus/data_loader"
  echo "fuzz: $target, $seconds s"
  # New inputs land in a scratch directory; the seeds stay as data/ has them.
  rm -rf "work_$target" && mkdir "work_$target"
  set +e
  ASAN_OPTIONS=detect_leaks=1 "./${target}_fuzz" -max_total_time="$seconds" -seed=1 \
    -max_len=65536 -keep_seed=1 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    "work_$target" "$seeds" >"$target.log" 2>&1
  status=$?
  set -e
  grep -E '^(stat::|INFO: seed corpus|==[0-9]+==|SUMMARY)' "$target.log" || true
  [ "$status" -eq 0 ] || { echo "fuzz: $target failed ($status), see $build/$target.log"; exit 1; }
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$target.log")"
  summary+="fuzz: $target: ${runs:-?} executions in $seconds s"$'\n'
done
printf '%s' "$summary"
