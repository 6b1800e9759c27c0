#!/usr/bin/env python3
"""Serves build/web (or another folder) on 127.0.0.1 for ./play web and the browser checks:
the page's files with the types browsers insist on, and nothing from outside the folder."""
import argparse
import functools
import http.server
import os
import sys
import time

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".html": "text/html"}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

    def do_GET(self):
        # The checks can see what the page asked for and hold a file back (a slow network).
        name = self.path.split("?", 1)[0].rsplit("/", 1)[-1]
        self.server.requested.append(name)
        time.sleep(self.server.hold.get(name, 0))
        super().do_GET()

    def end_headers(self):
        # The service worker decides what is kept; the browser's own cache must not hide a build.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def make_server(folder, host="127.0.0.1", port=8080, verbose=False):
    handler = functools.partial(PageHandler, directory=os.path.abspath(folder))
    server = http.server.ThreadingHTTPServer((host, port), handler)
    server.verbose = verbose
    server.requested = []
    server.hold = {}
    server.daemon_threads = True
    return server


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("folder", nargs="?", default="build/web")
    ap.add_argument("--host", default="127.0.0.1",
                    help="address to listen on (0.0.0.0 lets a phone on the same network in)")
    ap.add_argument("--port", type=int, default=8080)
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        print(f"webserve: no page in {args.folder}; build it with ./play web", file=sys.stderr)
        return 1
    server = make_server(args.folder, args.host, args.port, verbose=True)
    shown = "127.0.0.1" if args.host in ("0.0.0.0", "") else args.host
    print(f"Toy Factory is served on http://{shown}:{args.port}/ (Ctrl-C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
