"""A small client of chromium's remote-debugging protocol for the web page's checks and budget
measurement: one headless chromium, tabs in browser contexts of their own, page scripts,
touches, screenshots."""
import base64
import json
import struct
import subprocess
import threading
import time
import zlib

import websocket

PHONE = {"width": 540, "height": 960, "ratio": 1}


class CheckFailed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def receive_for(ws, seconds, handle):
    """Hands every message that arrives on the socket within `seconds` to `handle`."""
    end = time.time() + seconds
    while True:
        left = end - time.time()
        if left <= 0:
            return
        ws.settimeout(left)
        try:
            message = json.loads(ws.recv())
        except websocket.WebSocketTimeoutException:
            return
        handle(message)


def stop(process, wait=15):
    """Ends a program that was asked to close: at once if it has not gone after `wait` s."""
    try:
        process.wait(timeout=wait)
    except subprocess.TimeoutExpired:
        process.kill()


class Browser:
    """One headless chromium and one protocol connection to it, sessions flattened."""

    def __init__(self, profile):
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
             "--enable-unsafe-swiftshader", "--remote-debugging-port=0",
             "--user-data-dir=" + profile, "--no-first-run", "--no-default-browser-check",
             "--disable-background-networking", "--disable-component-update",
             "--disable-features=Translate,MediaRouter,OptimizationHints", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        url = None
        deadline = time.time() + 30
        while time.time() < deadline:
            line = self.process.stderr.readline()
            if "DevTools listening on" in line:
                url = line.split("on", 1)[1].strip()
                break
        if not url:
            self.process.kill()
            raise RuntimeError("chromium did not start")
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        self.ws = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None, timeout=120):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        self.ws.settimeout(timeout)
        while True:
            reply = json.loads(self.ws.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def pump(self, seconds):
        """Takes the events that arrive within `seconds`."""
        receive_for(self.ws, seconds, lambda reply: self.events.append(reply) if "method" in reply else None)

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except Exception:
            pass
        stop(self.process, 10)


class GamePage:
    """What a page of the game is asked on top of an engine's own calls (js, pump)."""

    def wait_for(self, expression, timeout=30, what=None):
        end = time.time() + timeout
        while time.time() < end:
            if self.js(expression):
                return
            self.pump(0.05)
        raise CheckFailed(f"timed out waiting for {what or expression}")

    def trace(self):
        self.js("Module._tf_flush()")
        return "".join(line + "\n" for line in self.js("tf.output"))

    def advance(self, frames):
        """Runs frames one after another (drawing the last) in a page opened with ?step."""
        while frames > 0:
            n = min(frames, 600)
            if not self.js(f"Module._tf_advance({n})"):
                return False
            frames -= n
        return True

    def frame(self):
        return self.js("Module._tf_frame()")


class Page(GamePage):
    """A tab in a browser context of its own: its own storage and service workers."""

    def __init__(self, browser, size=PHONE, touch=True):
        self.browser = browser
        self.context = browser.send("Target.createBrowserContext")["browserContextId"]
        target = browser.send("Target.createTarget",
                              {"url": "about:blank", "browserContextId": self.context})["targetId"]
        self.session = browser.send("Target.attachToTarget",
                                    {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.send(domain + ".enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": size["width"], "height": size["height"],
                   "deviceScaleFactor": size["ratio"], "mobile": touch})
        if touch:
            self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def send(self, method, params=None, timeout=120):
        return self.browser.send(method, params, self.session, timeout)

    def js(self, expression, timeout=120):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                 "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise CheckFailed("page script failed: " + json.dumps(result["exceptionDetails"])[:400])
        return result["result"].get("value")

    def open(self, url):
        self.send("Page.navigate", {"url": url})

    def pump(self, seconds):
        self.browser.pump(seconds)

    def console_errors(self):
        errors = []
        for e in self.browser.events:
            if e.get("sessionId") != self.session:
                continue
            if e["method"] == "Runtime.exceptionThrown":
                errors.append(e["params"]["exceptionDetails"].get("text", "exception"))
            elif e["method"] == "Runtime.consoleAPICalled" and e["params"]["type"] == "error":
                errors.append(" ".join(str(a.get("value")) for a in e["params"]["args"]))
            elif e["method"] == "Log.entryAdded" and e["params"]["entry"]["level"] == "error":
                errors.append(e["params"]["entry"]["text"])
        return errors

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def touch(self, kind, points):
        """kind: touchStart, touchEnd, touchCancel; points: the fingers down after the event, as
        (id, x, y) in CSS pixels."""
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [
            {"x": x, "y": y, "id": i, "radiusX": 1, "radiusY": 1, "force": 1} for i, x, y in points]})

    def close(self):
        try:
            self.browser.send("Target.disposeBrowserContext", {"browserContextId": self.context})
        except Exception:
            pass


def png_colours(path, step=7):
    """How many distinct colours a sample of the picture's pixels has (8-bit RGB or RGBA)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if y % step == 0:
            for x in range(0, width, step):
                colours.add(bytes(line[x * channels:x * channels + 3]))
    return len(colours)
