#!/usr/bin/python3
"""The web build's browser checks: headless chromium, driven through its remote-debugging
protocol, plays build/web served on 127.0.0.1; each case of the table below keeps a screenshot
beside the run's output. Usage:

  tests/web/browser_checks.py --page build/web --native build/debug/toyfactory --out DIR [-k NAME]

Ends with the line 'N passed, N failed'; exits 1 when a case failed."""
import argparse
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import webserve  # noqa: E402
from cdp import PHONE, Browser, CheckFailed, Page, expect, png_colours  # noqa: E402


def read_script(path):
    events = []
    for line in open(path, encoding="utf-8"):
        words = line.split("#", 1)[0].split()
        if words:
            events.append(words)
    return events


class Checks:
    def __init__(self, args):
        self.args = args
        self.server = None
        self.port = args.port
        self.profile = tempfile.mkdtemp(prefix="tf-chromium-")
        self.browser = Browser(self.profile)

    def start_server(self):
        self.server = webserve.make_server(self.args.page, port=self.port)
        self.port = self.server.server_address[1]
        self.base = f"http://127.0.0.1:{self.port}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop_server(self):
        self.server.shutdown()
        self.server.server_close()

    def shot(self, page, name):
        return page.screenshot(os.path.join(self.args.out, name + ".png"))

    def native(self, *args):
        save = tempfile.mkdtemp(prefix="tf-save-")
        try:
            run = subprocess.run([self.args.native, "--headless", "--trace", "--data",
                                  os.path.join(ROOT, "data"), "--save-dir", save, *args],
                                 capture_output=True, text=True, timeout=300)
        finally:
            shutil.rmtree(save, ignore_errors=True)
        expect(run.returncode == 0, f"native run exited {run.returncode}: {run.stderr[-400:]}")
        return run.stdout

    def started(self, query="", size=PHONE, timeout=30):
        page = Page(self.browser, size)
        page.open(self.base + query)
        page.wait_for("window.tf && (tf.started || tf.ended !== null)", timeout, "the game to start")
        expect(page.js("tf.ended") is None, "the game ended at start: " + "\n".join(page.js("tf.errors")))
        return page

    def compare(self, name, web, native):
        if web == native:
            return
        with open(os.path.join(self.args.out, name + ".web.txt"), "w") as f:
            f.write(web)
        with open(os.path.join(self.args.out, name + ".native.txt"), "w") as f:
            f.write(native)
        w, n = web.splitlines(), native.splitlines()
        at = next((i for i in range(min(len(w), len(n))) if w[i] != n[i]), min(len(w), len(n)))
        raise CheckFailed(f"traces differ at line {at + 1} (web {len(w)} lines, native {len(n)}):"
                          f" web {w[at] if at < len(w) else '<end>'!r},"
                          f" native {n[at] if at < len(n) else '<end>'!r}")

    # The cases -----------------------------------------------------------------------------

    def case_boot(self):
        page = self.started()
        page.wait_for("tf.timing.firstFrame !== undefined", 20, "the first frame")
        page.browser.pump(1.0)
        path = self.shot(page, "boot")
        expect(png_colours(path) >= 12, "the first screen is nearly blank")
        errors = page.console_errors()
        expect(not errors, "console errors: " + "; ".join(errors)[:400])
        page.close()

    def case_autoplay_trace(self):
        page = self.started("?autoplay&trace&step")
        while page.advance(600):
            pass
        expect(page.js("tf.ended") == 0, "the autoplay run did not end well")
        self.shot(page, "autoplay-end")
        self.compare("autoplay", page.trace(), self.native("--autoplay"))
        page.close()

    def play_script(self, page, script):
        width, height = PHONE["width"], PHONE["height"]
        down = {}
        for words in script:
            frame = int(words[0])
            if words[1] == "quit":
                page.advance(frame - page.frame())
                return
            page.advance(frame - 1 - page.frame())
            x, y, finger = float(words[2]), float(words[3]), int(words[4])
            if words[1] == "down":
                down[finger] = (round(x * width), round(y * height))
                page.touch("touchStart", [(f, px, py) for f, (px, py) in down.items()])
            else:
                del down[finger]
                page.touch("touchEnd", [(f, px, py) for f, (px, py) in down.items()])

    def case_touch_session(self):
        script_file = os.path.join(ROOT, "tests", "web", "touch-session.txt")
        page = self.started("?trace&step")
        self.play_script(page, read_script(script_file))
        self.shot(page, "touch-session")
        web = page.trace()
        self.compare("touch-session", web, self.native("--input", script_file))
        # What the session shows: one tap, one level; the corner pauses; the pause screen
        # takes the hold meant for the drill.
        expect(web.count("raise LevelStart\n") == 1, "the start tap did not start exactly one level")
        expect("61 raise GamePaused true\n" in web, "the pause button did not pause")
        lines = [l for l in web.splitlines() if 61 <= int(l.split()[0]) < 100]
        expect(not any("Drill" in l for l in lines), "the drill got a touch under the pause screen")
        page.close()

    def case_start_tap_real_time(self):
        page = self.started("?trace")
        page.wait_for("Module._tf_frame() > 45", 20, "the start prompt")
        page.touch("touchStart", [(1, 270, 576)])
        page.touch("touchEnd", [])
        page.browser.pump(1.0)
        trace = page.trace()
        expect(trace.count("raise LevelStart\n") == 1,
               f"a tap started {trace.count('raise LevelStart')} levels")
        expect(page.js("tf.audio.length > 0 && tf.audio.every(c => c.state === 'running')"),
               "the audio context is not running after the first tap: "
               + str(page.js("tf.audio.map(c => c.state)")))
        self.shot(page, "start-tap")
        page.close()

    def case_hidden_page_pauses(self):
        page = self.started("?trace")
        page.wait_for("Module._tf_frame() > 45", 20, "the start prompt")
        page.touch("touchStart", [(1, 270, 576)])
        page.touch("touchEnd", [])
        page.browser.pump(0.5)
        # The page as a switched-away tab shows it: hidden, then the event.
        page.js("Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
                "Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                "document.dispatchEvent(new Event('visibilitychange'))")
        page.browser.pump(0.5)
        trace = page.trace()
        expect("raise GamePaused true\n" in trace, "a hidden page did not pause the game")
        self.shot(page, "hidden-paused")
        page.close()

    def case_pixel_ratio(self):
        page = self.started(size={"width": 390, "height": 844, "ratio": 3})
        # Past the intro's fade, so that the picture shows the screen drawn at the full ratio.
        page.wait_for("Module._tf_frame() > 45", 20, "the start prompt")
        size = page.js("[Module.canvas.width, Module.canvas.height]")
        path = self.shot(page, "pixel-ratio-3")
        expect(size == [1170, 2532], f"canvas is {size[0]}x{size[1]}, not 1170x2532")
        expect(png_colours(path) >= 12, "the start screen at pixel ratio 3 is nearly blank")
        # A turn to landscape and back: the canvas follows.
        page.send("Emulation.setDeviceMetricsOverride", {"width": 844, "height": 390,
                  "deviceScaleFactor": 3, "mobile": True})
        page.browser.pump(0.5)
        turned = page.js("[Module.canvas.width, Module.canvas.height]")
        expect(turned[1] == 1170, f"after turning the canvas is {turned[0]}x{turned[1]}")
        page.close()

    def case_progress_after_reload(self):
        page = self.started("?autoplay&trace&step")
        for _ in range(40):
            page.advance(60)
            if "Drill2 is loaded" in page.trace():
                break
        expect("Drill2 is loaded" in page.trace(), "the autoplay did not pass the first level")
        page.wait_for("tf.saves > 0", 10, "the progress to be stored")
        page.open(self.base + "?trace&step")
        page.wait_for("window.tf && tf.started", 30, "the game to start again")
        page.advance(10)
        trace = page.trace()
        self.shot(page, "after-reload")
        expect("Drill2 is loaded" in trace, "after a reload the game did not resume at the next level")
        page.close()

    def case_offline_reload(self):
        page = self.started()
        page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", 20, "the service worker")
        self.stop_server()
        try:
            page.open(self.base)
            page.wait_for("window.tf && tf.started", 30, "the game to start offline")
            page.wait_for("tf.timing.firstFrame !== undefined", 20, "the first frame offline")
            page.browser.pump(0.5)
            self.shot(page, "offline")
        finally:
            self.start_server()
        page.close()

    def case_bad_data(self):
        work = tempfile.mkdtemp(prefix="tf-bad-data-")
        try:
            data = os.path.join(work, "data")
            shutil.copytree(os.path.join(ROOT, "data"), data)
            boot = os.path.join(data, "scenes", "Boot.json")
            with open(boot) as f:
                text = f.read()
            with open(boot, "w") as f:
                f.write(text.replace('"components": [', '"components": [{"type": "NoSuchType"}, ', 1))
            out = os.path.join(work, "page")
            subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "web-page.py"),
                            "--data", data, "--font", self.args.font, "--page", os.path.join(ROOT, "web"),
                            "--out", out, "--work", os.path.join(work, "work"), "--data-only"],
                           check=True)
            files = {name: open(os.path.join(out, name), "rb").read()
                     for name in ("game.data", "game-data.js")}
            page = Page(self.browser)
            page.send("Fetch.enable", {"patterns": [{"urlPattern": "*game.data*"},
                                                    {"urlPattern": "*game-data.js*"}]})
            page.open(self.base)
            end = time.time() + 30
            served = set()
            while time.time() < end and len(served) < 2:
                page.browser.pump(0.1)
                for e in list(page.browser.events):
                    if e.get("method") == "Fetch.requestPaused" and e.get("sessionId") == page.session:
                        page.browser.events.remove(e)
                        name = "game.data" if "game.data" in e["params"]["request"]["url"] else "game-data.js"
                        page.send("Fetch.fulfillRequest", {
                            "requestId": e["params"]["requestId"], "responseCode": 200,
                            "body": base64.b64encode(files[name]).decode()})
                        served.add(name)
            page.wait_for("window.tf && tf.ended !== null", 30, "the game to stop")
            page.browser.pump(0.3)
            path = self.shot(page, "bad-data")
            expect(page.js("tf.ended") == 3, f"exit {page.js('tf.ended')}, not 3")
            shown = page.js("document.getElementById('problem').hidden ? '' : document.body.innerText")
            expect("Boot.json" in shown and "NoSuchType" in shown,
                   "the page does not show the data error: " + shown[:300])
            expect(png_colours(path) >= 3, "the error page is blank")
            page.close()
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def case_no_webgl2(self):
        page = Page(self.browser)
        # A browser without WebGL2 as the page sees it.
        page.send("Page.addScriptToEvaluateOnNewDocument",
                  {"source": "delete window.WebGL2RenderingContext;"})
        page.open(self.base)
        page.wait_for("window.tf && !document.getElementById('problem').hidden", 20, "the message")
        page.browser.pump(0.3)
        path = self.shot(page, "no-webgl2")
        shown = page.js("document.body.innerText")
        expect("WebGL2" in shown, "the page does not say it needs WebGL2: " + shown[:300])
        expect(page.js("!document.querySelector('script[src=\"toyfactory.js\"]')"),
               "the module's loader was fetched anyway")
        expect(png_colours(path) >= 3, "the message page is blank")
        page.close()

    def run(self, only):
        cases = [
            ("boot", self.case_boot),
            ("autoplay trace equals the native one", self.case_autoplay_trace),
            ("touch session trace equals the native one", self.case_touch_session),
            ("start tap starts one level, audio runs", self.case_start_tap_real_time),
            ("hidden page pauses", self.case_hidden_page_pauses),
            ("390x844 at pixel ratio 3", self.case_pixel_ratio),
            ("progress after reload", self.case_progress_after_reload),
            ("offline reload", self.case_offline_reload),
            ("bad data package shows the error", self.case_bad_data),
            ("no WebGL2: the page says so", self.case_no_webgl2),
        ]
        passed = failed = 0
        self.start_server()
        try:
            for name, case in cases:
                if only and only not in name:
                    continue
                began = time.time()
                try:
                    case()
                    passed += 1
                    print(f"PASS {name} ({time.time() - began:.1f} s)", flush=True)
                except Exception as e:  # a case's failure is reported and the next one runs
                    failed += 1
                    detail = str(e) if isinstance(e, CheckFailed) else traceback.format_exc()
                    print(f"FAIL {name} ({time.time() - began:.1f} s): {detail}", flush=True)
        finally:
            self.browser.close()
            self.stop_server()
            shutil.rmtree(self.profile, ignore_errors=True)
        print(f"screenshots in {self.args.out}")
        print(f"web: {passed} passed, {failed} failed")
        return 0 if failed == 0 else 1


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--page", default=os.path.join(ROOT, "build", "web"))
    ap.add_argument("--native", default=os.path.join(ROOT, "build", "debug", "toyfactory"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "web-checks"))
    ap.add_argument("--font", default="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
    ap.add_argument("--port", type=int, default=0, help="the page's port (0: a free one)")
    ap.add_argument("-k", dest="only", default="", help="run the cases whose name holds this")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    return Checks(args).run(args.only)


if __name__ == "__main__":
    sys.exit(main())
