#!/usr/bin/python3
"""The web build's browser checks: the page in build/web, played in chromium, Firefox and
WebKitGTK (tools/browsers.py), each case on an origin of its own on 127.0.0.1 so that its
storage and service worker are its own; each case keeps a screenshot beside the run's output.
Usage:

  tests/web/browser_checks.py --page build/web --native build/debug/toyfactory --out DIR
                              [--engines chromium,firefox,webkit] [-k NAME]

A case runs in every engine that has what it needs (touch events, a settable pixel ratio).
Ends with one 'ENGINE: N passed, N failed' line an engine and the total, 'N passed, N failed',
on a line of its own; exits 1 when a case failed.

More cases come from the modules named in CHECK_MODULES (in tests/web/): each has
cases(checks) giving (name, function of no arguments, needs) rows, run per engine like these;
checks.engine, checks.origin(), checks.started() and checks.shot() are theirs to use."""
import argparse
import importlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, HERE)
import webserve  # noqa: E402
from browsers import ENGINES, PHONE, WEBKIT_CHECK_OPTIONS, CheckFailed, Engines  # noqa: E402
from cdp import expect, png_colours  # noqa: E402

CHECK_MODULES = ["layout_checks"]

# The IndexedDB the page mirrors its save folder to, as a page script sees it: seeded at the
# version the page has always made, read at whatever version it has now.
SEED_DB = "indexedDB.open('/save', 21)"
SAVE_DB = "indexedDB.open('/save')"
SAVE_FILE = "/save/Prog/SData.json"
RECORD_AFTER_LEVEL_ONE = '{"Level":0,"PassThrough":1}'

# Puts records into the page's store before the page first runs (it is asked in a document of
# the same origin that runs nothing of the game). `make` makes the object store.
SEED = """new Promise((resolve, reject) => {
  const text = (s) => new TextEncoder().encode(s);
  const request = %(db)s;
  request.onupgradeneeded = () => {
    if (%(make)s) request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
  };
  request.onerror = () => reject(String(request.error));
  request.onsuccess = () => {
    const db = request.result;
    if (!%(make)s) { db.close(); resolve(true); return; }
    const tx = db.transaction(['FILE_DATA'], 'readwrite');
    const store = tx.objectStore('FILE_DATA');
    store.put({timestamp: new Date(), mode: 16877}, '/save/Prog');
    const value = %(value)s;
    store.put(value, '%(file)s');
    tx.oncomplete = () => { db.close(); resolve(true); };
    tx.onabort = () => reject(String(tx.error));
  };
})"""

# What the store holds: each record as its kind and, for a file, its text.
STORE_DUMP = """new Promise((resolve, reject) => {
  const request = %s;
  request.onerror = () => reject(String(request.error));
  request.onsuccess = () => {
    const db = request.result, found = {};
    const tx = db.transaction(['FILE_DATA'], 'readonly');
    tx.objectStore('FILE_DATA').openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (!cursor) return;
      const v = cursor.value;
      const kind = v && typeof v.mode === 'number' ? (v.mode & 0xf000) : -1;
      found[cursor.key] = kind === 0x4000 ? 'folder'
          : kind === 0x8000 && v.contents instanceof Uint8Array ? 'file ' + new TextDecoder().decode(v.contents)
          : 'other ' + Object.prototype.toString.call(v);
      cursor.continue();
    };
    tx.oncomplete = () => { db.close(); resolve(found); };
  };
})""" % SAVE_DB

# Where the engine cannot shrink an origin's quota: every write to the store fails as a full
# quota makes it fail, the transaction aborting.
QUOTA_FULL = """(() => {
  if (!window.tfRealTransaction) window.tfRealTransaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode) {
    const tx = window.tfRealTransaction.call(this, names, mode);
    if (mode === 'readwrite') Promise.resolve().then(() => tx.abort());
    return tx;
  };
  return true;
})()"""
QUOTA_FREED = "IDBDatabase.prototype.transaction = window.tfRealTransaction; true"

# A returning visit fetches its files afresh: no service worker, no kept copies.
FORGET_WORKER = """Promise.all([
  navigator.serviceWorker ? navigator.serviceWorker.getRegistrations()
      .then((rs) => Promise.all(rs.map((r) => r.unregister()))) : null,
  window.caches ? caches.keys().then((ks) => Promise.all(ks.map((k) => caches.delete(k)))) : null,
]).then(() => true)"""


def first_level_loaded(trace):
    """The level a run loaded first: where it starts (Drill1 for a fresh player)."""
    found = re.search(r"Level with name: (\S+) is loaded", trace)
    return found.group(1) if found else None


def read_script(path):
    events = []
    for line in open(path, encoding="utf-8"):
        words = line.split("#", 1)[0].split()
        if words:
            events.append(words)
    return events


class Origin:
    """A folder served on a port of its own: the page's storage and worker belong to it. A port
    is never used twice in a run, since the browser keeps what an origin stored."""

    used = set()

    def __init__(self, folder, port=0):
        self.folder = folder
        self.server = webserve.make_server(folder, port=port)
        while not port and self.server.server_address[1] in Origin.used:
            self.server.server_close()
            self.server = webserve.make_server(folder, port=port)
        self.port = self.server.server_address[1]
        Origin.used.add(self.port)
        self.base = f"http://127.0.0.1:{self.port}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    @property
    def hold(self):
        return self.server.hold

    @property
    def requested(self):
        return self.server.requested

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def again(self):
        """The same origin served again after stop()."""
        return Origin(self.folder, self.port)


class Checks:
    def __init__(self, args, engine, work, restart):
        self.args = args
        self.engine = engine
        self.work = work
        self.origins = []
        # A fresh browser for the cases after a failed one: a page that hung keeps its session busy.
        self.restart = restart

    def origin(self, folder=None):
        origin = Origin(folder or self.args.page)
        self.origins.append(origin)
        return origin

    def variant(self, name, files):
        """A copy of the page with some of its files replaced ({name: bytes or text})."""
        folder = os.path.join(self.work, name)
        if not os.path.isdir(folder):
            shutil.copytree(self.args.page, folder, copy_function=os.link)
            for file, content in files.items():
                path = os.path.join(folder, file)
                os.remove(path)
                with open(path, "wb") as f:
                    f.write(content.encode() if isinstance(content, str) else content)
        return folder

    def page_with_script(self, name, script):
        """The page with a script run before its own: a browser that lacks something."""
        with open(os.path.join(self.args.page, "index.html"), encoding="utf-8") as f:
            html = f.read()
        html = html.replace("<head>", f"<head>\n<script>{script}</script>", 1)
        return self.variant(name, {"index.html": html})

    def end_case(self):
        for origin in self.origins:
            try:
                origin.stop()
            except Exception:
                pass
        self.origins = []

    def shot(self, page, name):
        return page.screenshot(os.path.join(self.args.out, f"{name}.{self.engine.name}.png"))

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

    def started(self, url, size=PHONE, timeout=30, page=None):
        page = page or self.engine.page(size)
        page.open(url)
        page.wait_for("window.tf && (tf.started || tf.ended !== null)", timeout, "the game to start")
        expect(page.js("tf.ended") is None, "the game ended at start: " + "\n".join(page.js("tf.errors")))
        return page

    def compare(self, name, web, native):
        if web == native:
            return
        for side, text in (("web", web), ("native", native)):
            with open(os.path.join(self.args.out, f"{name}.{self.engine.name}.{side}.txt"), "w") as f:
                f.write(text)
        w, n = web.splitlines(), native.splitlines()
        at = next((i for i in range(min(len(w), len(n))) if w[i] != n[i]), min(len(w), len(n)))
        raise CheckFailed(f"traces differ at line {at + 1} (web {len(w)} lines, native {len(n)}):"
                          f" web {w[at] if at < len(w) else '<end>'!r},"
                          f" native {n[at] if at < len(n) else '<end>'!r}")

    def play_past_first_level(self, page):
        for _ in range(40):
            page.advance(60)
            if "Drill2 is loaded" in page.trace():
                return
        raise CheckFailed("the autoplay did not pass the first level")

    # The cases -----------------------------------------------------------------------------

    def case_boot(self):
        page = self.started(self.origin().base)
        page.wait_for("tf.timing.firstFrame !== undefined", 20, "the first frame")
        page.pump(1.0)
        path = self.shot(page, "boot")
        expect(png_colours(path) >= 12, "the first screen is nearly blank")
        errors = page.console_errors()
        expect(not errors, "console errors: " + "; ".join(errors)[:400])
        page.close()

    def case_each_file_fetched_once(self):
        # Stepped by hand, the page registers no service worker, whose install fetches again.
        origin = self.origin()
        page = self.started(origin.base + "?step")
        page.advance(2)
        twice = sorted({name for name in origin.requested if origin.requested.count(name) > 1})
        expect(not twice, f"fetched more than once: {', '.join(twice)} (all: {origin.requested})")
        page.close()

    def case_autoplay_trace(self):
        page = self.started(self.origin().base + "?autoplay&trace&step")
        while page.advance(600):
            pass
        expect(page.js("tf.ended") == 0, "the autoplay run did not end well")
        self.shot(page, "autoplay-end")
        self.compare("autoplay", page.trace(), self.native("--autoplay"))
        page.close()

    def play_script(self, page, script, pointer):
        width, height = PHONE["width"], PHONE["height"]
        for words in script:
            frame = int(words[0])
            if words[1] == "quit":
                page.advance(frame - page.frame())
                return
            page.advance(frame - 1 - page.frame())
            x, y, finger = round(float(words[2]) * width), round(float(words[3]) * height), int(words[4])
            if pointer == "mouse":
                page.mouse(words[1], x, y)
            else:
                page.finger(words[1], finger, x, y)

    def session(self, name, pointer):
        script_file = os.path.join(HERE, f"{name}.txt")
        page = self.started(self.origin().base + "?trace&step")
        self.play_script(page, read_script(script_file), pointer)
        self.shot(page, name)
        web = page.trace()
        self.compare(name, web, self.native("--input", script_file))
        page.close()
        return web

    def case_touch_session(self):
        web = self.session("touch-session", "touch")
        # What the session shows: one tap, one level; the corner pauses; the pause screen
        # takes the hold meant for the drill.
        expect(web.count("raise LevelStart\n") == 1, "the start tap did not start exactly one level")
        expect("61 raise GamePaused true\n" in web, "the pause button did not pause")
        lines = [line for line in web.splitlines() if 61 <= int(line.split()[0]) < 100]
        expect(not any("Drill" in line for line in lines), "the drill got a touch under the pause screen")

    def case_mouse_session(self):
        web = self.session("mouse-session", "mouse")
        expect(web.count("raise LevelStart\n") == 1, "the start click did not start exactly one level")
        expect("61 raise GamePaused true\n" in web, "the pause button did not pause")

    def case_start_tap_real_time(self):
        page = self.started(self.origin().base + "?trace")
        page.wait_for("Module._tf_frame() > 45", 20, "the start prompt")
        page.tap(270, 576)
        page.pump(1.0)
        trace = page.trace()
        expect(trace.count("raise LevelStart\n") == 1,
               f"a tap started {trace.count('raise LevelStart')} levels")
        expect(page.js("tf.audio.length > 0 && tf.audio.every(c => c.state === 'running')"),
               "the audio context is not running after the first tap: "
               + str(page.js("tf.audio.map(c => c.state)")))
        self.shot(page, "start-tap")
        page.close()

    def case_hidden_page_pauses(self):
        page = self.started(self.origin().base + "?trace")
        page.wait_for("Module._tf_frame() > 45", 20, "the start prompt")
        page.tap(270, 576)
        page.pump(0.5)
        # The page as a switched-away tab shows it: hidden, then the event.
        page.js("Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
                "Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
                "document.dispatchEvent(new Event('visibilitychange'))")
        page.pump(0.5)
        trace = page.trace()
        expect("raise GamePaused true\n" in trace, "a hidden page did not pause the game")
        self.shot(page, "hidden-paused")
        page.close()

    def case_pixel_ratio(self):
        page = self.started(self.origin().base, size={"width": 390, "height": 844, "ratio": 3})
        # Past the intro's fade, so that the picture shows the screen drawn at the full ratio.
        page.wait_for("Module._tf_frame() > 45", 20, "the start prompt")
        size = page.js("[Module.canvas.width, Module.canvas.height]")
        path = self.shot(page, "pixel-ratio-3")
        expect(size == [1170, 2532], f"canvas is {size[0]}x{size[1]}, not 1170x2532")
        expect(png_colours(path) >= 12, "the start screen at pixel ratio 3 is nearly blank")
        # A turn to landscape and back: the canvas follows.
        page.set_size({"width": 844, "height": 390, "ratio": 3})
        page.pump(0.5)
        turned = page.js("[Module.canvas.width, Module.canvas.height]")
        expect(turned[1] == 1170, f"after turning the canvas is {turned[0]}x{turned[1]}")
        page.close()

    def case_progress_after_reload(self):
        base = self.origin().base
        page = self.started(base + "?autoplay&trace&step")
        self.play_past_first_level(page)
        page.wait_for("tf.saves > 0", 10, "the progress to be stored")
        page.open(base + "?trace&step")
        page.wait_for("window.tf && tf.started", 30, "the game to start again")
        page.advance(10)
        trace = page.trace()
        self.shot(page, "after-reload")
        expect("Drill2 is loaded" in trace, "after a reload the game did not resume at the next level")
        page.close()

    def case_returning_visit_module_held_back(self):
        # The stored saves arrive long before the module: they must still reach the game.
        origin = self.origin()
        page = self.started(origin.base + "?autoplay&trace&step")
        self.play_past_first_level(page)
        page.wait_for("tf.saves > 0", 10, "the progress to be stored")
        page.js(FORGET_WORKER)
        origin.hold["toyfactory.wasm"] = 1.5
        page.open(origin.base + "?trace&step")
        page.wait_for("window.tf && tf.started", 30, "the game to start again")
        page.advance(10)
        trace = page.trace()
        self.shot(page, "held-back-reload")
        expect("Drill2 is loaded" in trace,
               "with the module held back the game did not resume at the next level: "
               + "; ".join(page.js("tf.errors"))[:300])
        expect(trace.startswith("0 "), "the trace did not reach the page's output: " + trace[:200])
        store = page.js(STORE_DUMP)
        expect(store.get(SAVE_FILE) == "file " + RECORD_AFTER_LEVEL_ONE,
               f"the stored record is {store.get(SAVE_FILE)!r}")
        page.close()

    def case_offline_reload(self):
        origin = self.origin()
        page = self.started(origin.base)
        page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)", 20, "the service worker")
        origin.stop()
        self.origins.remove(origin)
        try:
            page.open(origin.base)
            page.wait_for("window.tf && tf.started", 30, "the game to start offline")
            page.wait_for("tf.timing.firstFrame !== undefined", 20, "the first frame offline")
            page.pump(0.5)
            self.shot(page, "offline")
        finally:
            self.origins.append(origin.again())
        page.close()

    def case_bad_data(self):
        work = os.path.join(self.work, "bad-data-build")
        if not os.path.isdir(work):
            data = os.path.join(work, "data")
            shutil.copytree(os.path.join(ROOT, "data"), data)
            boot = os.path.join(data, "scenes", "Boot.json")
            with open(boot) as f:
                text = f.read()
            with open(boot, "w") as f:
                f.write(text.replace('"components": [', '"components": [{"type": "NoSuchType"}, ', 1))
            subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "web-page.py"),
                            "--data", data, "--font", self.args.font, "--page", os.path.join(ROOT, "web"),
                            "--out", os.path.join(work, "page"), "--work", os.path.join(work, "work"),
                            "--data-only"], check=True)
        files = {name: open(os.path.join(work, "page", name), "rb").read() for name in ("game.data", "game-data.js")}
        page = self.engine.page()
        page.open(self.origin(self.variant("bad-data", files)).base)
        page.wait_for("window.tf && tf.ended !== null", 30, "the game to stop")
        page.pump(0.3)
        path = self.shot(page, "bad-data")
        expect(page.js("tf.ended") == 3, f"exit {page.js('tf.ended')}, not 3")
        shown = page.js("document.getElementById('problem').hidden ? '' : document.body.innerText")
        expect("Boot.json" in shown and "NoSuchType" in shown, "the page does not show the data error: " + shown[:300])
        expect(png_colours(path) >= 3, "the error page is blank")
        page.close()

    def told_without_module(self, folder, name):
        origin = self.origin(folder)
        page = self.engine.page()
        page.open(origin.base)
        page.wait_for("window.tf && !document.getElementById('problem').hidden", 20, "the message")
        page.pump(0.5)
        path = self.shot(page, name)
        shown = page.js("document.body.innerText")
        expect("WebGL2" in shown, "the page does not say it needs WebGL2: " + shown[:300])
        expect(page.js("!document.querySelector('script[src=\"toyfactory.js\"]')"),
               "the module's loader was asked for anyway")
        expect("toyfactory.wasm" not in origin.requested, "the module was fetched anyway")
        expect(png_colours(path) >= 3, "the message page is blank")
        page.close()

    def case_no_webgl2(self):
        self.told_without_module(self.page_with_script("no-webgl2", "delete window.WebGL2RenderingContext;"),
                                 "no-webgl2")

    def case_no_context(self):
        # WebGL2 is there, but no context can be made (a blocked or lost GPU).
        self.told_without_module(self.page_with_script(
            "no-context", "HTMLCanvasElement.prototype.getContext = function () { return null; };"), "no-context")

    def case_engine_options(self):
        # The options must reach the process that runs the module, through the driver and the
        # browser, or the checks run the engine as shipped without saying so.
        page = self.started(self.origin().base + "?step")
        found = self.engine.content_environments()
        expect(found, "no web content process of the session was found")
        for env in found:
            wrong = {name: env.get(name) for name, value in self.engine.options.items()
                     if env.get(name) != value}
            expect(not wrong, f"the page's engine runs without {sorted(self.engine.options)}: {wrong}")
        page.close()

    def case_no_vibration_before_a_touch(self):
        page = self.started(self.origin().base + "?autoplay&trace&step")
        page.js("tf.vibrations = 0; navigator.vibrate = () => { tf.vibrations++; return true; }; true")
        for _ in range(10):
            page.advance(60)
            if "haptic " in page.trace():
                break
        expect("haptic " in page.trace(), "the autoplay played no haptic")
        expect(page.js("tf.vibrations") == 0, "the page asked to vibrate before any touch")
        page.close()

    # The page's storage: what a damaged or full store does ---------------------------------------

    def seeded(self, value, make=True):
        """A fresh origin whose store holds the save folder and `value` where the file belongs."""
        origin = self.origin()
        page = self.engine.page()
        page.open(origin.base + "icon.svg")
        page.wait_for("document.readyState === 'complete'", 20, "a document of the origin")
        page.js(SEED % {"db": SEED_DB, "make": "true" if make else "false", "value": value, "file": SAVE_FILE})
        return origin, page

    def case_stored_entry_not_a_file(self):
        record = RECORD_AFTER_LEVEL_ONE.replace('"', '\\"')
        rows = [
            # (what is stored, progress read from it, the .bad copy kept)
            (f"text('{record}').buffer", True, None),
            (f"{{timestamp: new Date(), mode: 33206, contents: text('{record}').buffer}}", True, None),
            (f"{{timestamp: new Date(), mode: 33206, contents: '{record}'}}", True, None),
            ("42", False, "file 42"),
            ("{timestamp: new Date(), mode: 16877}", False, "folder"),
        ]
        problems = []
        for value, resumes, bad in rows:
            origin, page = self.seeded(value)
            page = self.started(origin.base + "?trace&step", page=page)
            page.advance(10)
            try:
                page.wait_for("tf.saves > 0 || tf.saveProblem", 5, "the store to be written")
            except CheckFailed as e:
                problems.append(f"{value}: {e}")
            trace, store = page.trace(), page.js(STORE_DUMP)
            saved = store.get(SAVE_FILE, "")
            if resumes and "Drill2 is loaded" not in trace:
                problems.append(f"{value}: the progress in it was not read")
            if not saved.startswith("file {"):
                problems.append(f"{value}: the save file is stored as {saved!r}")
            if resumes and saved != "file " + RECORD_AFTER_LEVEL_ONE:
                problems.append(f"{value}: the record was stored as {saved!r}")
            if bad and store.get(SAVE_FILE + ".bad") != bad:
                problems.append(f"{value}: no .bad copy ({sorted(store)})")
            if page.js("tf.saveProblem"):
                problems.append(f"{value}: {page.js('tf.saveProblem')}")
            self.shot(page, "stored-entry")
            page.close()
            origin.stop()
            self.origins.remove(origin)
        expect(not problems, "; ".join(problems))

    def case_missing_object_store(self):
        origin, page = self.seeded("null", make=False)
        page = self.started(origin.base + "?autoplay&trace&step", page=page)
        self.play_past_first_level(page)
        page.wait_for("tf.saves > 0 || tf.saveProblem", 10, "the progress to be stored")
        expect(not page.js("tf.saveProblem"), f"not stored: {page.js('tf.saveProblem')}")
        store = page.js(STORE_DUMP)
        expect(store.get(SAVE_FILE) == "file " + RECORD_AFTER_LEVEL_ONE, f"the store holds {store}")
        page.close()

    def case_quota_full(self):
        # Full from the first write on; the player plays past the first level meanwhile.
        base = self.origin().base
        page = self.engine.page()
        real = hasattr(page, "set_quota")
        if real:
            page.set_quota(base, 1)
        page = self.started(base + "?autoplay&trace&step", page=page)
        if not real:
            page.js(QUOTA_FULL)
        page.advance(5)
        page.wait_for("tf.saveProblem", 10, "the page to tell that progress is not kept")
        self.play_past_first_level(page)
        page.advance(60)
        path = self.shot(page, "quota-full")
        notice = page.js("document.getElementById('notice').hidden ? '' : document.getElementById('notice').innerText")
        expect("cannot be kept" in notice and (not real or "storage for the page is full" in notice),
               f"the page says {notice!r}")
        expect(png_colours(path) >= 12, "the game is not shown under the notice")
        expect(page.js("tf.saves") == 0, "a save was counted as stored")
        # Room again: the next save stores the progress, and the notice goes.
        if real:
            page.set_quota(base, None)
        else:
            page.js(QUOTA_FREED)
        for _ in range(40):
            page.advance(60)
            if page.js("tf.saves > 0"):
                break
        expect(page.js("tf.saves > 0"), "no save was stored once there was room")
        expect(page.js("document.getElementById('notice').hidden"), "the notice stayed")
        page.open(base + "?trace&step")
        page.wait_for("window.tf && tf.started", 30, "the game to start again")
        page.advance(10)
        level = first_level_loaded(page.trace())
        expect(level not in (None, "Drill1"), f"after a reload the game started at {level}")
        page.close()

    def cases(self):
        rows = [
            ("boot", self.case_boot, ()),
            ("each file is fetched once", self.case_each_file_fetched_once, ()),
            ("autoplay trace equals the native one", self.case_autoplay_trace, ()),
            ("touch session trace equals the native one", self.case_touch_session, ("touch",)),
            ("mouse session trace equals the native one", self.case_mouse_session, ()),
            ("start tap starts one level, audio runs", self.case_start_tap_real_time, ()),
            ("hidden page pauses", self.case_hidden_page_pauses, ()),
            ("390x844 at pixel ratio 3", self.case_pixel_ratio, ("pixel_ratio",)),
            ("progress after reload", self.case_progress_after_reload, ()),
            ("returning visit with the module held back resumes", self.case_returning_visit_module_held_back, ()),
            ("offline reload", self.case_offline_reload, ()),
            ("bad data package shows the error", self.case_bad_data, ()),
            ("no WebGL2: the page says so", self.case_no_webgl2, ()),
            ("no WebGL2 context: the page says so before fetching", self.case_no_context, ()),
            ("no vibration before a real touch", self.case_no_vibration_before_a_touch, ()),
            ("the page's engine runs with the checks' options", self.case_engine_options,
             ("engine_options",)),
            ("stored entry that is not a file's text", self.case_stored_entry_not_a_file, ()),
            ("missing object store is made again", self.case_missing_object_store, ()),
            ("full quota: the page tells, play goes on, the next save stores", self.case_quota_full, ()),
        ]
        for name in CHECK_MODULES:
            rows += importlib.import_module(name).cases(self)
        return rows

    def run(self, only):
        passed = failed = 0
        for name, case, needs in self.cases():
            if only and only not in name:
                continue
            lacking = [n for n in needs if not getattr(self.engine, n, False)]
            if lacking:
                print(f"SKIP {self.engine.name}: {name} (no {', '.join(lacking)})", flush=True)
                continue
            began = time.time()
            try:
                case()
                passed += 1
                print(f"PASS {self.engine.name}: {name} ({time.time() - began:.1f} s)", flush=True)
            except Exception as e:  # a case's failure is reported and the next one runs
                failed += 1
                detail = str(e) if isinstance(e, CheckFailed) else traceback.format_exc()
                print(f"FAIL {self.engine.name}: {name} ({time.time() - began:.1f} s): {detail}", flush=True)
                self.end_case()
                self.engine = self.restart(self.engine)
            finally:
                self.end_case()
        return passed, failed


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--page", default=os.path.join(ROOT, "build", "web"))
    ap.add_argument("--native", default=os.path.join(ROOT, "build", "debug", "toyfactory"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "web-checks"))
    ap.add_argument("--font", default="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
    ap.add_argument("--engines", default=",".join(ENGINES))
    ap.add_argument("-k", dest="only", default="", help="run the cases whose name holds this")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    engines = Engines(webkit_options=WEBKIT_CHECK_OPTIONS)
    work = tempfile.mkdtemp(prefix="tf-checks-")
    totals, lines = [0, 0], []
    try:
        for name in args.engines.split(","):
            try:
                engine = engines.start(name)
            except Exception as e:
                print(f"FAIL {name}: the engine did not start: {e}", flush=True)
                lines.append(f"{name}: 0 passed, 1 failed")
                totals[1] += 1
                continue
            print(f"{name}: {engine.version}", flush=True)
            checks = Checks(args, engine, work, lambda old: (engines.stop(old), engines.start(old.name))[1])
            try:
                passed, failed = checks.run(args.only)
            finally:
                engines.stop(checks.engine)
            lines.append(f"{name}: {passed} passed, {failed} failed")
            totals[0] += passed
            totals[1] += failed
    finally:
        engines.close()
        shutil.rmtree(work, ignore_errors=True)
    print(f"screenshots in {args.out}")
    for line in lines:
        print(line)
    print(f"{totals[0]} passed, {totals[1]} failed")
    return 0 if totals[1] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
