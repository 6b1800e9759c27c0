#!/usr/bin/python3
"""Measures the web page against its budgets: every file it loads at most 700 KB gzip; the
first frame within 300 ms of the page script starting (headless chromium on localhost, with
the split: download, data load, data check, context, renderer, audio, first frame); 60 frames
a second at 540x960 on chromium's software renderer. Prints a table; not a test.

  tools/web-budget.py [--page build/web] [--runs 5] [--seconds 10]"""
import argparse
import gzip
import os
import statistics
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webserve  # noqa: E402
from cdp import Browser, Page  # noqa: E402

LOADED = ["index.html", "game-data.js", "game.data", "toyfactory.js", "toyfactory.wasm",
          "manifest.webmanifest", "icon.svg", "sw.js"]

TIMELINE = """(() => {
  const mark = (name) => { const m = performance.getEntriesByName(name); return m.length ? m[0].startTime : null; };
  const fetched = performance.getEntriesByType('resource')
      .filter((r) => /(toyfactory\\.(js|wasm)|game\\.data|game-data\\.js)$/.test(r.name))
      .map((r) => r.responseEnd);
  return { script: tf.timing.script, downloaded: Math.max(...fetched), main: mark('tf main'),
           loaded: mark('tf data loaded'), checked: mark('tf data checked'),
           context: mark('tf context'), renderer: mark('tf renderer'), audio: mark('tf audio'),
           started: mark('tf started'), first: tf.timing.firstFrame };
})()"""


def sizes(page_dir):
    rows, total = [], 0
    for name in LOADED:
        with open(os.path.join(page_dir, name), "rb") as f:
            raw = f.read()
        packed = len(gzip.compress(raw, 9))
        total += packed
        rows.append((name, len(raw), packed))
    return rows, total


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--page", default="build/web")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10)
    args = ap.parse_args()

    rows, total = sizes(args.page)
    print("| file | bytes | gzip -9 |\n|---|---|---|")
    for name, raw, packed in rows:
        print(f"| {name} | {raw:,} | {packed:,} |")
    print(f"| **all** | | **{total:,}** ({total / 1024:.0f} KB; budget 700 KB) |\n")

    server = webserve.make_server(args.page, port=0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    profile = tempfile.mkdtemp(prefix="tf-budget-")
    browser = Browser(profile)
    try:
        phases = ["download", "module start", "data load", "data check", "context", "renderer",
                  "audio", "first frame", "total"]
        runs = {p: [] for p in phases}
        for _ in range(args.runs):
            page = Page(browser)
            page.open(base)
            page.wait_for("window.tf && tf.timing.firstFrame !== undefined", 30, "the first frame")
            t = page.js(TIMELINE)
            points = [("download", "downloaded"), ("module start", "main"), ("data load", "loaded"),
                      ("data check", "checked"), ("context", "context"),
                      ("renderer", "renderer"), ("audio", "audio"), ("first frame", "first")]
            previous = t["script"]
            for name, key in points:
                runs[name].append(t[key] - previous)
                previous = t[key]
            runs["total"].append(t["first"] - t["script"])
            page.close()
        print(f"First frame, ms from the page script's start (median of {args.runs} fresh loads):\n")
        print("| " + " | ".join(phases) + " |\n|" + "---|" * len(phases))
        print("| " + " | ".join(f"{statistics.median(runs[p]):.1f}" for p in phases) + " |\n")

        page = Page(browser)
        page.open(base + "?autoplay")
        page.wait_for("window.tf && tf.timing.firstFrame !== undefined", 30, "the first frame")
        browser.pump(2.0)
        first = page.js("[Module._tf_frame(), performance.now()]")
        browser.pump(args.seconds)
        last = page.js("[Module._tf_frame(), performance.now()]")
        fps = (last[0] - first[0]) / ((last[1] - first[1]) / 1000)
        size = page.js("[Module.canvas.width, Module.canvas.height]")
        print(f"Frame rate with autoplay at {size[0]}x{size[1]}, software renderer: "
              f"{fps:.1f} frames a second over {args.seconds:.0f} s (budget 60)")
        page.close()
    finally:
        browser.close()
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
