#!/usr/bin/env bash
# Soak run: the autoplayer plays every level over and over for FRAMES frames (default 100000)
# under the sanitizers, then again for half as long. Fails on an error line, a sanitizer report
# or leak, or live objects or memory that grow between the half and the full run.
# Usage: tools/soak.sh [FRAMES] [BINARY]   (BINARY defaults to the asan preset's build, built here)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
frames="${1:-100000}"
binary="${2:-}"
if [ -z "$binary" ]; then
  cd "$root"
  cmake --preset asan >/dev/null
  cmake --build --preset asan -j"$(nproc 2>/dev/null || echo 2)" --target toyfactory
  binary="$root/build/asan/toyfactory"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A small quarantine keeps the sanitizer's own memory from hiding the game's.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=8}"

run() {  # run NAME FRAMES: trace to NAME.out, stats line to NAME.err
  local name="$1" count="$2"
  mkdir -p "$work/$name-save"
  if ! "$binary" --headless --autoplay --stats --data "$root/data" --save-dir "$work/$name-save" \
      --frames "$count" >"$work/$name.out" 2>"$work/$name.err"; then
    echo "soak: the $count-frame run failed:" >&2
    tail -n 30 "$work/$name.err" >&2
    exit 1
  fi
  if grep -q '^[0-9]* error ' "$work/$name.out"; then
    echo "soak: error lines in the $count-frame run:" >&2
    grep -m 10 '^[0-9]* error ' "$work/$name.out" >&2
    exit 1
  fi
  grep '^stats:' "$work/$name.err"
}
stat() {  # stat NAME FIELD: the number after FIELD in the stats line
  sed -n "s/.*$2 \([0-9.]*\).*/\1/p" "$work/$1.err"
}

run half $((frames / 2))
run full "$frames"
objectsHalf="$(stat half 'peak live objects')"
objectsFull="$(stat full 'peak live objects')"
memoryHalf="$(stat half 'peak resident memory')"
memoryFull="$(stat full 'peak resident memory')"
echo "soak: $frames frames; peak live objects $objectsHalf -> $objectsFull;" \
  "peak resident memory $memoryHalf -> $memoryFull MB"
if [ "$objectsFull" != "$objectsHalf" ]; then
  echo "soak: live objects grew in the second half" >&2
  exit 1
fi
# Memory may settle a little; more than 10% (and 2 MB) in the second half is growth.
if awk -v a="$memoryHalf" -v b="$memoryFull" 'BEGIN { exit !(b > a * 1.10 && b - a > 2) }'; then
  echo "soak: resident memory grew in the second half" >&2
  exit 1
fi
echo "soak: passed"
