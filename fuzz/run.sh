#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a fixed number of inputs on a corpus
# seeded from data/. Usage: fuzz/run.sh [RUNS] (default 2000). A crash fails the run and leaves
# the input as crash-* in the build dir. TF_FUZZ_BUILD overrides the build dir (build/fuzz).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-2000}"
build="${TF_FUZZ_BUILD:-$root/build/fuzz}"
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$jobs" --target save_file_fuzz data_loader_fuzz
corpus="$build/corpus"
bash "$root/fuzz/seed_corpus.sh" "$corpus"
cd "$build"
for target in save_file data_loader; do
  echo "fuzz: $target, $runs runs"
  # Mutations land in a scratch copy, so the seeds stay as data/ has them.
  rm -rf "work_$target" && cp -r "$corpus/$target" "work_$target"
  ASAN_OPTIONS=detect_leaks=1 "./${target}_fuzz" -runs="$runs" -seed=1 -max_len=65536 \
    -print_final_stats=1 "work_$target"
done
