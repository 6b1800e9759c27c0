#!/usr/bin/env bash
# Start-up against its floor: builds the release game and a floor program that only parses the
# same JSON files with nlohmann-json (tools/floors/startup_floor.cpp, same compiler and flags),
# then runs the two interleaved, exec to exit of the game's first frame (--headless --frames 1)
# against the floor's, and prints the median CPU time (user + system) of each, the instructions
# of one run of each (callgrind; the processor's own counters where perf can read them), and
# their ratios beside the target. The game's record of sound data checks is kept in the script's
# own folder (XDG_CACHE_HOME) and made by one run of each kind first, so every counted start is
# one whose data this build already found sound, as a player's every start after the first is
# (under callgrind the build identity includes the tool's own libraries: its first run checks).
# Usage: tools/startup-budget.sh [RUNS]   (default 41; the median is taken)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-41}"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j3 --target toyfactory >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O3 -DNDEBUG -o "$work/startup_floor" tools/floors/startup_floor.cpp
game=(build/release/toyfactory --headless --frames 1 --data data --save-dir "$work/save")
floor=("$work/startup_floor" data)
export XDG_CACHE_HOME="$work/cache"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
python3 - "$runs" "$work" "${#game[@]}" "${game[@]}" "${floor[@]}" <<'PY'
import os, re, statistics, subprocess, sys

runs, work, n = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
game, floor = sys.argv[4:4 + n], sys.argv[4 + n:]

def cpu(cmd):
    pid = os.fork()
    if pid == 0:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)
        os.dup2(devnull, 2)
        os.execv(cmd[0], cmd)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{cmd[0]} failed")
    return usage.ru_utime + usage.ru_stime

def instructions(cmd):
    out = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={work}/cg"] + cmd,
                         capture_output=True, text=True).stderr
    m = re.search(r"Collected : (\d+)", out)
    return int(m.group(1)) if m else None

# The first run of each records its check and warms the file cache.
cpu(game)
cpu(floor)
instructions(game)
# Interleaved, so that a busy stretch of the machine falls on both alike.
times = {"game": [], "floor": []}
for _ in range(runs):
    times["game"].append(cpu(game))
    times["floor"].append(cpu(floor))
g, f = statistics.median(times["game"]), statistics.median(times["floor"])
gi, fi = instructions(game), instructions(floor)
print(f"| exec to first frame | game | floor (parse only) | ratio | target |")
print(f"|---|---|---|---|---|")
print(f"| CPU time, median of {runs} | {g * 1e3:.2f} ms | {f * 1e3:.2f} ms | {g / f:.2f}x | 1.3x: "
      f"{'met' if g / f <= 1.3 else 'not met'} |")
if gi and fi:
    print(f"| instructions (callgrind) | {gi / 1e6:.1f} M | {fi / 1e6:.1f} M | {gi / fi:.2f}x | "
          f"1.3x: {'met' if gi / fi <= 1.3 else 'not met'} |")
PY
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
