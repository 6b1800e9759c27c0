#!/usr/bin/python3
"""Where the page's start-up goes: samples the page's main thread with chromium's profiler from
the page's request to its first frame, over a few loads, and prints the functions by their own
time and by their time with what they call. Build the page with -DTF_WEB_PROFILING=ON so the
module keeps its functions' names. Not a test.

  tools/web-profile.py [--page build/web] [--runs 5] [--top 40] [--interval-us 100]"""
import argparse
import collections
import os
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webserve  # noqa: E402
from cdp import Browser, Page  # noqa: E402


def tally(profile, own, total):
    nodes = {n["id"]: n for n in profile["nodes"]}
    parent = {}
    for n in profile["nodes"]:
        for c in n.get("children", []):
            parent[c] = n["id"]
    samples, deltas = profile.get("samples", []), profile.get("timeDeltas", [])
    # A sample's time is the gap to the next one.
    for i, node_id in enumerate(samples):
        ms = (deltas[i + 1] if i + 1 < len(deltas) else 0) / 1000.0
        name = nodes[node_id]["callFrame"]["functionName"] or "(anonymous)"
        own[name] += ms
        seen, at = set(), node_id
        while at is not None:
            n = nodes[at]["callFrame"]["functionName"] or "(anonymous)"
            if n not in seen:
                seen.add(n)
                total[n] += ms
            at = parent.get(at)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--page", default="build/web")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--top", type=int, default=40)
    ap.add_argument("--interval-us", type=int, default=100)
    args = ap.parse_args()

    server = webserve.make_server(args.page, port=0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    browser = Browser(tempfile.mkdtemp(prefix="tf-profile-"))
    own, total = collections.Counter(), collections.Counter()
    try:
        page = Page(browser)  # the browser's GPU process starts with its first page
        page.open(base)
        page.wait_for("window.tf && tf.timing.firstFrame !== undefined", 60, "the first frame")
        page.close()
        for _ in range(args.runs):
            page = Page(browser)
            page.send("Profiler.enable")
            page.send("Profiler.setSamplingInterval", {"interval": args.interval_us})
            page.send("Profiler.start")
            page.open(base)
            page.wait_for("window.tf && tf.timing.firstFrame !== undefined", 30, "the first frame")
            tally(page.send("Profiler.stop")["profile"], own, total)
            page.close()
    finally:
        browser.close()
        server.shutdown()
    print(f"ms a load (mean of {args.runs}; load average {os.getloadavg()[0]:.1f})\n")
    print("| own | with callees | function |\n|---|---|---|")
    for name, ms in own.most_common(args.top):
        print(f"| {ms / args.runs:.1f} | {total[name] / args.runs:.1f} | {name[:100]} |")
    print("\n| with callees | function |\n|---|---|")
    for name, ms in total.most_common(args.top):
        print(f"| {ms / args.runs:.1f} | {name[:100]} |")


if __name__ == "__main__":
    main()
