#!/usr/bin/env bash
# Line coverage of src/ per fuzz target, for the table in docs/testing.md: builds the targets with
# clang's coverage instrumentation in build/fuzz-cov (TF_FUZZ_COV_BUILD), runs each for SECONDS
# (default 60) from the seeded corpus as fuzz/run.sh does, and prints one row a target: the lines
# of src/ its binary compiles, the share the run reached, and the share of the files named below.
# Usage: tools/fuzz-coverage.sh [SECONDS]. Up to TF_FUZZ_JOBS targets (default 3) run at once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${TF_FUZZ_COV_BUILD:-$root/build/fuzz-cov}"
jobs="${TF_FUZZ_JOBS:-3}"
targets="game_run data_loader save_file input_script command_line recording"
files="app/CommandLine.cpp app/Recorder.cpp app/InputScript.cpp app/Simulation.cpp app/DisplayRunner.cpp app/Runner.cpp save/JsonSaver.cpp platform/data/Schema.cpp"
flags="-fprofile-instr-generate -fcoverage-mapping"
cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build "$build" -j"$jobs" --target $(for t in $targets; do printf '%s_fuzz ' "$t"; done) >/dev/null
corpus="$build/corpus"
rm -rf "$corpus"
bash "$root/fuzz/seed_corpus.sh" "$corpus"
cd "$build"
run_one() {
  local target="$1" seeds="$corpus/$1"
  [ "$target" = game_run ] && seeds="$corpus/data_loader"
  [ "$target" = recording ] && seeds="$corpus/input_script"
  rm -rf "work_$target" "$target".profraw && mkdir "work_$target"
  LLVM_PROFILE_FILE="$target.profraw" ASAN_OPTIONS=detect_leaks=0 "./${target}_fuzz" \
    -max_total_time="$seconds" -seed=1 -max_len=65536 -timeout=30 -rss_limit_mb=4096 \
    "work_$target" "$seeds" >"$target.cov.log" 2>&1 || true
}
running=0
for target in $targets; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
wait
# The share of a report row's lines: "<covered> of <lines>" from its Lines and Missed columns.
share() { awk -v lines="$1" -v missed="$2" 'BEGIN { if (lines == 0) print "-"; else printf "%.0f%%", 100 * (lines - missed) / lines }'; }
printf '| target | lines of src/ compiled | reached |'
for f in $files; do printf ' `%s` |' "$(basename "$f")"; done
printf '\n|---|---|---|'
for f in $files; do printf -- '---|'; done
printf '\n'
for target in $targets; do
  llvm-profdata merge -sparse "$target.profraw" -o "$target.profdata"
  report="$(llvm-cov report "./${target}_fuzz" -instr-profile="$target.profdata" "$root/src")"
  total="$(echo "$report" | awk '$1 == "TOTAL" { print $8, $9 }')"
  printf '| `%s_fuzz` | %s | %s |' "$target" "${total%% *}" "$(share $total)"
  for f in $files; do
    row="$(echo "$report" | awk -v f="$f" '$1 == f || $1 ~ ("/" f "$") { print $8, $9 }')"
    if [ -n "$row" ]; then printf ' %s |' "$(share $row)"; else printf ' - |'; fi
  done
  printf '\n'
done
