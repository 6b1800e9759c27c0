#!/usr/bin/env bash
# Seeds the fuzz corpora from the shipped data: seed_corpus.sh OUT_DIR
# OUT_DIR/data_loader: one seed per data file ("<path>\n<text>"), every shipped scene among them;
# OUT_DIR/save_file: records; OUT_DIR/input_script: the scenarios' input files (recording reads
# them too); OUT_DIR/command_line: command lines, one word a line, of each tool; and each
# target's kept inputs from fuzz/seeds/<target>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: seed_corpus.sh OUT_DIR}"
mkdir -p "$out" && out="$(cd "$out" && pwd)"
mkdir -p "$out/data_loader" "$out/save_file" "$out/input_script" "$out/command_line"
for file in "$root"/tests/scenarios/*/input.txt "$root"/tests/scenarios/*/then/input.txt; do
  [ -f "$file" ] || continue
  name="${file#"$root"/tests/scenarios/}"
  cp "$file" "$out/input_script/$(echo "$name" | tr '/' '_')"
done
# Inputs kept from earlier runs (faults found and fixed, edges worth starting from), one folder a
# target; game_run reads the data_loader folder.
for file in "$root"/fuzz/seeds/*/*; do
  [ -f "$file" ] || continue
  target="$(basename "$(dirname "$file")")"
  mkdir -p "$out/$target" && cp "$file" "$out/$target/"
done
cd "$root/data"
for file in game.json scenes/*.json assets/*.json templates/*.json resources/*.json; do
  [ -f "$file" ] || continue
  { printf '%s\n' "$file"; cat "$file"; } > "$out/data_loader/$(echo "$file" | tr '/' '_')"
done
printf '%s' '{"Level":0,"PassThrough":0}' > "$out/save_file/fresh"
printf '%s' '{"Level":3,"PassThrough":5}' > "$out/save_file/progress"
printf '%s' '{"PassThrough":2,"Level":1,"Extra":[1,2,{"a":null}]}' > "$out/save_file/reordered"
printf '%s' '{"Level":2147483647,"PassThrough":-2147483648}' > "$out/save_file/limits"
printf '%s' '{"Level":1.5}' > "$out/save_file/fraction"
printf '%s' '[1,2]' > "$out/save_file/array"
: > "$out/save_file/empty"
n=0
while IFS= read -r line; do
  n=$((n + 1))
  printf '%s\n' $line > "$out/command_line/tool$n"
done <<'LINES'
--check
--schema
--help
--simulate 1 --scene Drill1 --reaction 0.3 --spread 0.1 --seed 4
--simulate 1 --scene Press1 --dt 0.02 --chart chart.svg
--headless --input in.txt --record rec2.txt --trace --seed 7 --platform ios
--headless --input rec.txt --trace --stats --frames 40
--headless --autoplay --trace --scene Drill1 --frames 90
--headless --screenshot shot.png@3 --frames 5
--record in.txt --input in.txt
--watch --frames 3
LINES
