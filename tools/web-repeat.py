#!/usr/bin/python3
"""Plays the page's autoplay again and again in one engine, each run on an origin of its own as
the browser checks do, and tells every run that ends badly with the module's own stack at the
fault: for a fault that comes once in many runs. Best on a page built with -DTF_WEB_DIAGNOSTICS=ON
(docs/web.md), whose stacks name the functions. Not a test.

  tools/web-repeat.py [--page build/web] [--engine webkit] [--runs 50] [--query ?autoplay&step]

Each run prints one line ("ok" and its time, or what went wrong, the page's complaints and the
stacks the page caught); the last line is 'N passed, N failed'. Engine options go in the
environment as the engine reads them (WebKit's JavaScriptCore: JSC_name=value)."""
import argparse
import os
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webserve  # noqa: E402
from browsers import ENGINES, WEBKIT_CHECK_OPTIONS, Engines  # noqa: E402

# Run before the page's own script: the stacks of uncaught errors and of the module's abort, which
# the page itself keeps only as a message.
CATCH_STACKS = """<script>
window.tfStacks = [];
window.addEventListener('error', (e) => tfStacks.push(String(e.error && e.error.stack || e.message)));
window.addEventListener('unhandledrejection', (e) => tfStacks.push(String(e.reason && e.reason.stack || e.reason)));
</script>"""
ABORT = "onAbort: (what) => {"


def page_copy(page, work):
    """The page with the stack catcher, in a folder of its own so that a rebuild does not change
    it under a run."""
    folder = os.path.join(work, "page")
    shutil.copytree(page, folder)
    path = os.path.join(folder, "index.html")
    with open(path, encoding="utf-8") as f:
        html = f.read()
    if ABORT not in html:
        raise SystemExit(f"web-repeat: {path} has no {ABORT!r} to catch the abort's stack at")
    html = html.replace("<head>", "<head>\n" + CATCH_STACKS, 1)
    html = html.replace(ABORT, ABORT + " tfStacks.push('abort ' + what + ': ' + new Error().stack);", 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(html)
    return folder


def play(page, base, query, timeout):
    """One run to its end: None when it ended well, else what went wrong."""
    try:
        page.open(base + query)
        page.wait_for("window.tf && (tf.started || tf.ended !== null)", timeout, "the game to start")
        if page.js("tf.ended") is None:
            while page.js("Module._tf_advance(600)"):
                pass
        ended = page.js("tf.ended")
        return None if ended == 0 else f"the run ended with {ended}"
    except Exception as e:  # the page's own failure is what is reported
        return str(e)[:400]


def report(page):
    try:
        errors = page.js("tf.errors")
        stacks = page.js("window.tfStacks || []")
    except Exception as e:
        return f"  (the page did not answer: {e})"
    lines = [f"  complaints ({len(errors)}): " + " | ".join(errors[:3])[:600]]
    for stack in stacks[:2]:
        frames = [line for line in stack.splitlines() if "wasm-function" in line or "abort" in line]
        lines.append("  stack: " + "\n         ".join(frames[:16]))
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--page", default="build/web")
    ap.add_argument("--engine", default="webkit", choices=ENGINES)
    ap.add_argument("--runs", type=int, default=50)
    ap.add_argument("--query", default="?autoplay&trace&step")
    ap.add_argument("--timeout", type=float, default=60, help="seconds for the game to start")
    ap.add_argument("--as-checked", action="store_true",
                    help="WebKit as the browser checks run it (WEBKIT_CHECK_OPTIONS), not as it ships")
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="tf-repeat-")
    engines = Engines(webkit_options=WEBKIT_CHECK_OPTIONS if args.as_checked else None)
    passed = failed = 0
    try:
        folder = page_copy(args.page, work)
        engine = engines.start(args.engine)
        print(f"{args.engine}: {engine.version}", flush=True)
        for run in range(args.runs):
            server = webserve.make_server(folder, port=0)
            threading.Thread(target=server.serve_forever, daemon=True).start()
            began = time.time()
            page = engine.page()
            problem = play(page, f"http://127.0.0.1:{server.server_address[1]}/", args.query, args.timeout)
            if problem is None:
                passed += 1
                print(f"run {run}: ok ({time.time() - began:.1f} s)", flush=True)
            else:
                failed += 1
                print(f"run {run}: {problem} ({time.time() - began:.1f} s)\n{report(page)}", flush=True)
            page.close()
            server.shutdown()
            server.server_close()
    finally:
        engines.close()
        shutil.rmtree(work, ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
