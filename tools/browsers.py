"""The three browser engines phones run, driven the same way for the web page's checks and its
budget measurement: chromium through its remote-debugging protocol (tools/cdp.py), Firefox
through WebDriver BiDi and WebKitGTK's MiniBrowser through W3C WebDriver, all from Debian's
packages. Firefox and WebKit draw WebGL only in a window, so they run on a virtual X display.

Every engine gives pages with the same few calls: open, js, wait_for, pump, screenshot,
finger (touch, where the engine has touch events), mouse, set_size, console_errors, close."""
import atexit
import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request

import cdp
import websocket
from cdp import PHONE, CheckFailed  # noqa: F401  (the checks take them from here)

ENGINES = ("chromium", "firefox", "webkit")
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

# WebKitGTK's JavaScript engine as the checks run it: every WebAssembly function compiled once,
# by its baseline compiler, before the module starts, and never replaced while it runs. As
# shipped, the engine first interprets each function and later swaps in code it compiled on
# other threads (baseline, then optimised) while the module runs; now and then that leaves the
# running module with wild values, and it faults at a random place ("Out of bounds memory
# access") in a run that nothing else tells apart from a sound one. The page cannot avoid it,
# so the checks do not let it decide them (docs/web.md, "A fault inside the module"). The
# environment still sets any of these.
WEBKIT_CHECK_OPTIONS = {"JSC_useWasmIPInt": "false", "JSC_useWasmLLInt": "false",
                        "JSC_useOMGJIT": "false"}

# Runs a page expression in the page, a promise awaited, its value back as JSON text; a value
# that has none comes back as null. Indirect eval, so statements work as in a console.
EVALUATE = """async function (expression) {
  const value = await (0, eval)(expression);
  return JSON.stringify(value === undefined ? null : value);
}"""


class PageCalls(cdp.GamePage):
    """The calls every engine's page has on top of its own."""

    def tap(self, x, y):
        """A tap where the engine has touch events, a click where it has not."""
        if self.engine.touch:
            self.finger("down", 1, x, y)
            self.finger("up", 1, x, y)
        else:
            self.mouse("down", x, y)
            self.mouse("up", x, y)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class VirtualDisplay:
    """One Xvfb screen for the engines that need a window."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1400x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def close(self):
        self.process.terminate()
        cdp.stop(self.process, 10)


# chromium ------------------------------------------------------------------------------------


class ChromiumPage(cdp.Page, PageCalls):
    def __init__(self, engine, size, touch):
        self.engine = engine
        self.down = {}
        super().__init__(engine.browser, size, touch)

    def finger(self, kind, finger, x, y):
        if kind == "down":
            self.down[finger] = (x, y)
            self.touch("touchStart", [(f, px, py) for f, (px, py) in self.down.items()])
        else:
            del self.down[finger]
            self.touch("touchEnd", [(f, px, py) for f, (px, py) in self.down.items()])

    def mouse(self, kind, x, y):
        self.send("Input.dispatchMouseEvent", {"type": "mousePressed" if kind == "down" else "mouseReleased",
                                               "x": x, "y": y, "button": "left", "clickCount": 1})

    def set_quota(self, origin, size):
        """The origin's storage quota in bytes; None for the browser's own."""
        params = {"origin": origin.rstrip("/")}
        if size is not None:
            params["quotaSize"] = size
        self.send("Storage.overrideQuotaForOrigin", params)

    def set_size(self, size):
        self.send("Emulation.setDeviceMetricsOverride", {
            "width": size["width"], "height": size["height"], "deviceScaleFactor": size["ratio"],
            "mobile": True})


class Chromium:
    name = "chromium"
    touch = True
    pixel_ratio = True

    def __init__(self, work):
        self.browser = cdp.Browser(os.path.join(work, "chromium"))
        self.version = self.browser.send("Browser.getVersion")["product"].replace("/", " ")

    def page(self, size=PHONE, touch=True):
        return ChromiumPage(self, size, touch)

    def close(self):
        self.browser.close()


# Firefox ---------------------------------------------------------------------------------------

FIREFOX_PREFS = {
    # Touch events as a phone's browser has them, on a desktop without a touch screen.
    "dom.w3c_touch_events.enabled": 1,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.tabs.warnOnClose": False,
    "media.autoplay.default": 0,
    # No sound device on a build machine: a silent output, as chromium's headless one is.
    "media.cubeb.force_mock_context": True,
    "webgl.force-enabled": True,
}


class FirefoxPage(PageCalls):
    def __init__(self, engine, size, touch):
        self.engine = engine
        self.context = engine.send("browsingContext.create", {"type": "tab"})["context"]
        self.errors = []
        engine.pages[self.context] = self
        self.set_size(size)

    def set_size(self, size):
        self.engine.send("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": size["width"], "height": size["height"]},
            "devicePixelRatio": size["ratio"]})

    def open(self, url):
        self.engine.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "none"})

    def js(self, expression, timeout=120):
        result = self.engine.send("script.callFunction", {
            "functionDeclaration": EVALUATE, "awaitPromise": True,
            "arguments": [{"type": "string", "value": expression}],
            "target": {"context": self.context}}, timeout=timeout, fail=False)
        if "error" in result:
            message = result.get("message", result["error"])
            # A page on its way to another address has no realm for a moment.
            if "no such frame" in result["error"] or "realm" in message.lower():
                time.sleep(0.05)
                return self.js(expression, timeout)
            raise CheckFailed(f"page script failed: {message}"[:400])
        if result.get("type") == "exception":
            raise CheckFailed("page script failed: " + json.dumps(result.get("exceptionDetails"))[:400])
        value = result["result"]
        return json.loads(value["value"]) if value.get("type") == "string" else None

    def pump(self, seconds):
        self.engine.pump(seconds)

    def screenshot(self, path):
        data = self.engine.send("browsingContext.captureScreenshot", {"context": self.context})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def actions(self, source, kind, steps):
        self.engine.send("input.performActions", {"context": self.context, "actions": [
            {"type": "pointer", "id": source, "parameters": {"pointerType": kind}, "actions": steps}]})

    def finger(self, kind, finger, x, y):
        steps = ([{"type": "pointerMove", "x": round(x), "y": round(y)}, {"type": "pointerDown", "button": 0}]
                 if kind == "down" else [{"type": "pointerUp", "button": 0}])
        self.actions(f"finger{finger}", "touch", steps)

    def mouse(self, kind, x, y):
        steps = ([{"type": "pointerMove", "x": round(x), "y": round(y)}, {"type": "pointerDown", "button": 0}]
                 if kind == "down" else [{"type": "pointerUp", "button": 0}])
        self.actions("mouse", "mouse", steps)

    def console_errors(self):
        return list(self.errors)

    def close(self):
        self.engine.pages.pop(self.context, None)
        try:
            self.engine.send("browsingContext.close", {"context": self.context}, timeout=10)
        except Exception:
            pass


class Firefox:
    name = "firefox"
    touch = True
    pixel_ratio = True

    def __init__(self, work, display):
        profile = os.path.join(work, "firefox")
        os.makedirs(profile, exist_ok=True)
        with open(os.path.join(profile, "user.js"), "w") as f:
            for key, value in FIREFOX_PREFS.items():
                f.write(f"user_pref({json.dumps(key)}, {json.dumps(value)});\n")
        port = free_port()
        env = dict(os.environ, DISPLAY=display, MOZ_CRASHREPORTER_DISABLE="1")
        self.process = subprocess.Popen(
            ["firefox-esr", "--remote-debugging-port", str(port), "--profile", profile, "--no-remote",
             "--new-instance", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
        url = None
        deadline = time.time() + 60
        while time.time() < deadline:
            line = self.process.stderr.readline()
            if not line and self.process.poll() is not None:
                break
            if "WebDriver BiDi listening on" in line:
                url = line.split("listening on", 1)[1].strip()
                break
        if not url:
            self.process.kill()
            raise RuntimeError("firefox did not start its remote agent")
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        self.ws = websocket.create_connection(url.rstrip("/") + "/session", timeout=120,
                                              suppress_origin=True)
        self.next_id = 0
        self.pages = {}
        session = self.send("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": True}}})
        caps = session["capabilities"]
        self.version = f"{caps.get('browserName', 'firefox')} {caps.get('browserVersion', '?')}"
        self.send("session.subscribe", {"events": ["log.entryAdded"]})

    def handle(self, message):
        if message.get("method") == "log.entryAdded":
            entry = message["params"]
            page = self.pages.get(entry.get("source", {}).get("context"))
            if page and entry.get("level") == "error":
                page.errors.append(entry.get("text") or "error")

    def send(self, method, params=None, timeout=120, fail=True):
        self.next_id += 1
        ask = self.next_id
        self.ws.send(json.dumps({"id": ask, "method": method, "params": params or {}}))
        self.ws.settimeout(timeout)
        while True:
            reply = json.loads(self.ws.recv())
            if reply.get("id") == ask:
                if reply.get("type") == "error":
                    if not fail:
                        return reply
                    raise RuntimeError(f"{method}: {reply.get('error')}: {reply.get('message')}")
                return reply.get("result", {})
            self.handle(reply)

    def pump(self, seconds):
        cdp.receive_for(self.ws, seconds, self.handle)

    def page(self, size=PHONE, touch=True):
        return FirefoxPage(self, size, touch)

    def close(self):
        try:
            self.send("session.end", timeout=10)
        except Exception:
            pass
        self.process.terminate()
        cdp.stop(self.process)


# WebKit ----------------------------------------------------------------------------------------


class WebKitPage(PageCalls):
    """The session's one window; a page's storage is its origin's, so every check keeps its own by
    an origin of its own."""

    def __init__(self, engine, size, touch):
        self.engine = engine
        self.set_size(size)

    def set_size(self, size):
        # The window's frame is what can be set: grow it until the page's viewport is the size.
        want = (size["width"], size["height"])
        width, height = want
        for _ in range(4):
            self.engine.call("POST", "/window/rect", {"width": width, "height": height})
            inner = self.js("[innerWidth, innerHeight]")
            if tuple(inner) == want:
                return
            width += want[0] - inner[0]
            height += want[1] - inner[1]

    def open(self, url):
        # Navigating waits for the page to load; the checks wait for what they need themselves.
        self.js(f"location.href = {json.dumps(url)}; true")
        time.sleep(0.05)

    def js(self, expression, timeout=120):
        script = ("const done = arguments[arguments.length - 1];"
                  f"({EVALUATE})(arguments[0]).then(done, (e) => done(JSON.stringify({{tfError: String(e)}})));")
        for _ in range(100):
            try:
                value = self.engine.call("POST", "/execute/async", {"script": script, "args": [expression]},
                                         timeout=timeout)
                break
            except WebDriverError as e:
                # A page on its way to another address answers nothing for a moment.
                if "javascript error" in str(e) and "eval" not in str(e):
                    raise CheckFailed(f"page script failed: {e}"[:400])
                time.sleep(0.05)
        else:
            raise CheckFailed(f"the page did not answer {expression[:80]!r}")
        value = json.loads(value) if isinstance(value, str) else value
        if isinstance(value, dict) and "tfError" in value:
            raise CheckFailed("page script failed: " + value["tfError"][:400])
        return value

    def pump(self, seconds):
        time.sleep(seconds)

    def screenshot(self, path):
        data = self.engine.call("GET", "/screenshot")
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def mouse(self, kind, x, y):
        steps = ([{"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport"},
                  {"type": "pointerDown", "button": 0}] if kind == "down" else [{"type": "pointerUp", "button": 0}])
        self.engine.call("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": steps}]})

    def finger(self, kind, finger, x, y):
        raise CheckFailed("WebKitGTK has no touch events")

    def console_errors(self):
        # No console over this protocol: the page's own record of uncaught errors.
        return self.js("tf.pageErrors || []")

    def close(self):
        try:
            self.open("about:blank")
        except Exception:
            pass


class WebDriverError(Exception):
    pass


class WebKit:
    name = "webkit"
    touch = False
    pixel_ratio = False
    engine_options = True

    def __init__(self, work, display, options=None):
        port = free_port()
        env = dict(options or {}, **os.environ)
        # What its pages' engine is to run with: the options, as the environment leaves them.
        self.options = {name: env[name] for name in options or {}}
        env["DISPLAY"] = display
        self.process = subprocess.Popen(["WebKitWebDriver", f"--port={port}"], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{port}"
        deadline = time.time() + 30
        while True:
            try:
                urllib.request.urlopen(self.base + "/status", timeout=5).read()
                break
            except (urllib.error.URLError, ConnectionError):
                if time.time() > deadline:
                    self.process.kill()
                    raise RuntimeError("WebKitWebDriver did not start")
                time.sleep(0.1)
        self.session = ""
        reply = self.call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": MINIBROWSER, "args": ["--automation"]}}}}, absolute=True)
        self.session = reply["sessionId"]
        caps = reply["capabilities"]
        self.version = f"{caps.get('browserName', 'MiniBrowser')} {caps.get('browserVersion', '?')}"
        self.call("POST", "/timeouts", {"script": 600000, "pageLoad": 60000})

    def content_environments(self):
        """The environment of each of the session's web content processes, the ones that run the
        pages' scripts and modules: what the engine there was started with."""
        children = {}
        for entry in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    command = f.read().split(b"\0")[0].decode(errors="replace")
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(int(fields[1]), []).append((int(entry), command))
        found, check = [], [self.process.pid]
        while check:
            for pid, command in children.get(check.pop(), []):
                check.append(pid)
                if os.path.basename(command) == "WebKitWebProcess":
                    with open(f"/proc/{pid}/environ", "rb") as f:
                        found.append(dict(line.decode(errors="replace").split("=", 1)
                                          for line in f.read().split(b"\0") if b"=" in line))
        return found

    def call(self, method, path, body=None, timeout=120, absolute=False):
        url = self.base + (path if absolute else f"/session/{self.session}{path}")
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(url, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as reply:
                return json.loads(reply.read()).get("value")
        except urllib.error.HTTPError as e:
            try:
                value = json.loads(e.read()).get("value", {})
            except ValueError:
                value = {}
            raise WebDriverError(f"{value.get('error', e.code)}: {value.get('message', '')}")

    def page(self, size=PHONE, touch=True):
        return WebKitPage(self, size, touch)

    def close(self):
        try:
            self.call("DELETE", "", timeout=20)
        except Exception:
            pass
        self.process.terminate()
        cdp.stop(self.process)


class Engines:
    """Starts engines on demand, with one virtual display for those that need a window. WebKit
    takes `webkit_options` (JSC_name: value) unless the environment sets them."""

    def __init__(self, webkit_options=None):
        self.webkit_options = webkit_options
        self.work = tempfile.mkdtemp(prefix="tf-browsers-")
        self.display = None
        self.running = []
        # A script that fails half-way leaves no browser behind.
        atexit.register(self.close)

    def start(self, name):
        if name == "chromium":
            engine = Chromium(self.work)
        else:
            if self.display is None:
                self.display = VirtualDisplay()
            if name == "firefox":
                engine = Firefox(self.work, self.display.display)
            elif name == "webkit":
                engine = WebKit(self.work, self.display.display, self.webkit_options)
            else:
                raise ValueError(f"no engine {name!r}; there are {', '.join(ENGINES)}")
        self.running.append(engine)
        return engine

    def stop(self, engine):
        if engine in self.running:
            self.running.remove(engine)
            engine.close()

    def close(self):
        while self.running:
            self.stop(self.running[-1])
        if self.display:
            self.display.close()
            self.display = None
        shutil.rmtree(self.work, ignore_errors=True)
