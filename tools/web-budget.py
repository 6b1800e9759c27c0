#!/usr/bin/python3
"""Measures the web page against its budgets: every file it loads at most 600 KB gzip; the
first frame within 300 ms of the page script starting (on localhost, with the milestones on the
way: download, compile, data load, data check, context, renderer, audio) and at most 1.6x the
first frame of a floor page built with the same toolchain that only clears a WebGL2 canvas
(tools/floors/web_floor.c, built here; the two loaded alternately in one browser); no frame
after the first longer than 33 ms in the first seconds; 60 frames a second at 540x960 on the
engine's software renderer, with the page's own work a frame. Each figure comes with the
machine's load average. Prints tables; not a test. --targets prints only the lines
tools/perf-targets.py reads.

  tools/web-budget.py [--engine chromium|firefox|webkit] [--page build/web] [--runs 5] [--seconds 10]
                      [--targets]"""
import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webserve  # noqa: E402
from browsers import ENGINES, Engines  # noqa: E402

LOADED = ["index.html", "game-data.js", "game.data", "toyfactory.js", "toyfactory.wasm",
          "manifest.webmanifest", "icon.svg", "sw.js"]

# Milestones of the start-up, ms after the page script starts. They overlap: the module
# downloads and compiles on the browser's threads while the data arrives and the saves are read.
MILESTONES = [("files downloaded", "downloaded"), ("page made the WebGL2 context", "tf page context"),
              ("data package arrived", "tf data arrived"), ("saves read", "tf saves read"),
              ("module compiled", "tf compiled"), ("module instantiated", "tf instantiated"),
              ("saves and data package in place", "tf files in place"),
              ("main starts (after the static set-up)", "tf main"),
              ("data loaded", "tf data loaded"),
              ("renderer ready", "tf renderer"), ("audio ready", "tf audio"),
              ("first frame drawn", "first"),
              # Checked after the first frame, a part in each frame with room for it.
              ("data checked", "tf data checked"),
              # The page's preloads start before its script: this counts from the page's request.
              ("first frame drawn, after the page was asked for", "first from navigation")]

TIMELINE = """(() => {
  const at = {};
  for (const m of performance.getEntriesByType('mark')) at[m.name] = m.startTime - tf.timing.script;
  const fetched = performance.getEntriesByType('resource')
      .filter((r) => /(toyfactory\\.(js|wasm)|game\\.data|game-data\\.js)$/.test(r.name))
      .map((r) => r.responseEnd);
  at.downloaded = Math.max(...fetched) - tf.timing.script;
  at.first = tf.timing.firstFrame - tf.timing.script;
  at['first from navigation'] = tf.timing.firstFrame;
  return at;
})()"""

# The page's own work in each browser frame (the frame callback, game step and draw calls; the
# software renderer's rasterising runs in the GPU process and shows only in the frame rate).
FRAME_WORK = """(() => {
  tf.work = [];
  let began = 0;
  Module.preMainLoop = () => { began = performance.now(); };
  Module.postMainLoop = () => { tf.work.push(performance.now() - began); };
})()"""


# The gaps between the page's frames from the first one on, as the page records them.
GAPS = "tf.timing.gaps ? tf.timing.gaps.slice(1).map((t, i) => t - tf.timing.gaps[i]) : []"


def serve(folder):
    """The page on an origin of its own: a first visit each time, in every engine."""
    server = webserve.make_server(folder, port=0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/"


def load():
    return "load average %.1f %.1f %.1f" % os.getloadavg()


def sizes(page_dir):
    rows, total = [], 0
    for name in LOADED:
        with open(os.path.join(page_dir, name), "rb") as f:
            raw = f.read()
        packed = len(gzip.compress(raw, 9))
        total += packed
        rows.append((name, len(raw), packed))
    return rows, total


# What the page may weigh, gzip -9, every file it loads together; its first frame against the
# floor page's.
SIZE_BUDGET = 600 * 1024
FLOOR_RATIO = 1.6


def build_floor(work):
    """The floor page, built with the page's own toolchain, built for size, in `work`."""
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "floors")
    subprocess.run(["emcc", "-Oz", "-sENVIRONMENT=web", "-sMIN_WEBGL_VERSION=2",
                    "-sMAX_WEBGL_VERSION=2", os.path.join(here, "web_floor.c"), "-o",
                    os.path.join(work, "floor.js")], check=True,
                   env={**os.environ, "NODE_PATH": "/usr/share/nodejs"})
    shutil.copy(os.path.join(here, "web_floor.html"), os.path.join(work, "index.html"))


def first_frame(engine, folder, servers):
    """One first visit of the page in `folder`, on an origin of its own: ms from its script's
    start to its first frame."""
    server, base = serve(folder)
    servers.append(server)
    page = engine.page()
    page.open(base)
    page.wait_for("window.tf && tf.timing.firstFrame !== undefined", 60, "the first frame")
    at = page.js("tf.timing.firstFrame - tf.timing.script")
    page.close()
    return at


def against_floor(engine, page_dir, runs, servers):
    """Medians of the game's and the floor page's first frames, loaded alternately."""
    work = tempfile.mkdtemp(prefix="tf-floor-")
    try:
        build_floor(work)
        first_frame(engine, work, servers)
        game, floor = [], []
        for _ in range(runs):
            game.append(first_frame(engine, page_dir, servers))
            floor.append(first_frame(engine, work, servers))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return statistics.median(game), statistics.median(floor)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--engine", default="chromium", choices=ENGINES)
    ap.add_argument("--page", default="build/web")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--targets", action="store_true")
    args = ap.parse_args()

    rows, total = sizes(args.page)
    if args.targets:
        print(f"target|the page, every file it loads, gzip -9: at most {SIZE_BUDGET // 1024} KB|"
              f"{total / 1024:.0f} KB|{'met' if total <= SIZE_BUDGET else 'not met'}")
        engines = Engines()
        engine = engines.start(args.engine)
        servers = []
        try:
            first_frame(engine, args.page, servers)
            game, floor = against_floor(engine, args.page, args.runs, servers)
        finally:
            engines.close()
            for server in servers:
                server.shutdown()
        print(f"target|the page's first frame against a floor page's: at most {FLOOR_RATIO}x|"
              f"{game / floor:.2f}x ({game:.0f} against {floor:.0f} ms, medians of {args.runs})|"
              f"{'met' if game / floor <= FLOOR_RATIO else 'not met'}")
        return 0
    print("| file | bytes | gzip -9 |\n|---|---|---|")
    for name, raw, packed in rows:
        print(f"| {name} | {raw:,} | {packed:,} |")
    print(f"| **all** | | **{total:,}** ({total / 1024:.0f} KB; budget {SIZE_BUDGET // 1024} KB) |\n")

    engines = Engines()
    engine = engines.start(args.engine)
    servers = []
    try:
        print(f"{engine.version}\n")
        # The first page of a fresh browser also waits for its GPU process to start; a phone's
        # browser has one running already, so that load is not counted.
        server, base = serve(args.page)
        servers.append(server)
        page = engine.page()
        page.open(base)
        page.wait_for("window.tf && tf.timing.firstFrame !== undefined", 60, "the first frame")
        page.close()
        print(f"({load()} before the loads)")
        first_visit = {key: [] for _, key in MILESTONES}
        again = {key: [] for _, key in MILESTONES}
        worst = {"first visit": [], "again": []}
        parts = {"first visit": [], "again": []}
        for _ in range(args.runs):
            server, base = serve(args.page)
            servers.append(server)
            page = engine.page()
            for runs, kind in ((first_visit, "first visit"), (again, "again")):
                page.open(base)
                page.wait_for("window.tf && tf.timing.firstFrame !== undefined", 30, "the first frame")
                page.wait_for("tf.timing.gaps && tf.timing.gaps.length >= tf.timing.gapsKept", 30,
                              "the first seconds' frames")
                at = page.js(TIMELINE)
                for _, key in MILESTONES:
                    runs[key].append(at[key])
                worst[kind].append(max(page.js(GAPS)))
                parts[kind].append(page.js("Math.max(0, ...(tf.timing.checks || []).map((c) => c[1]))"))
                # A returning player's start: the page and its module from the service worker.
                page.wait_for("navigator.serviceWorker.ready.then((r) => !!r.active)", 30,
                              "the service worker")
            page.close()
        print(f"First frame, ms after the page script starts (median and fastest of {args.runs} "
              f"loads, each on an origin of its own, then again from its service worker; "
              f"{load()}; budget 300 ms):\n")
        print("| milestone | first visit | fastest | again | fastest |\n|---|---|---|---|---|")
        for name, key in MILESTONES:
            print(f"| {name} | {statistics.median(first_visit[key]):.0f} | {min(first_visit[key]):.0f} "
                  f"| {statistics.median(again[key]):.0f} | {min(again[key]):.0f} |")
        print(f"| longest frame after the first, first seconds (median, worst; budget 33) "
              f"| {statistics.median(worst['first visit']):.0f} | {max(worst['first visit']):.0f} "
              f"| {statistics.median(worst['again']):.0f} | {max(worst['again']):.0f} |")
        print(f"| longest part of the data check, in a frame after the first (median, worst) "
              f"| {statistics.median(parts['first visit']):.0f} | {max(parts['first visit']):.0f} "
              f"| {statistics.median(parts['again']):.0f} | {max(parts['again']):.0f} |")
        print()

        game, floor = against_floor(engine, args.page, args.runs, servers)
        print(f"First frame against a floor page that only clears a WebGL2 canvas (same toolchain, "
              f"medians of {args.runs} loads of each, alternated; {load()}): {game:.0f} against "
              f"{floor:.0f} ms, {game / floor:.2f}x (budget {FLOOR_RATIO}x)\n")

        page = engine.page()
        page.open(base + "?autoplay")
        page.wait_for("window.tf && tf.timing.firstFrame !== undefined", 30, "the first frame")
        page.pump(2.0)
        page.js(FRAME_WORK)
        first = page.js("[Module._tf_frame(), performance.now()]")
        page.pump(args.seconds)
        last = page.js("[Module._tf_frame(), performance.now()]")
        work = sorted(page.js("tf.work"))
        fps = (last[0] - first[0]) / ((last[1] - first[1]) / 1000)
        size = page.js("[Module.canvas.width, Module.canvas.height]")
        print(f"Frame rate with autoplay at {size[0]}x{size[1]}, software renderer: "
              f"{fps:.1f} frames a second over {args.seconds:.0f} s (budget 60; {load()}); the "
              f"page's work a frame: median {statistics.median(work):.1f} ms, 95th percentile "
              f"{work[int(len(work) * 0.95)]:.1f} ms, longest {work[-1]:.1f} ms")
        page.close()
    finally:
        engines.close()
        for server in servers:
            server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
