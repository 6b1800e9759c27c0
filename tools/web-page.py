#!/usr/bin/env python3
"""Writes the web page's files: the data package (the game's data/ and a font cut down to the
glyphs the game can draw), the page's own files, and the service worker listing them all under
a version made from their contents."""
import argparse
import glob
import hashlib
import json
import os
import shutil
import subprocess
import sys

PAGE_FILES = ["index.html", "manifest.webmanifest", "icon.svg"]
MODULE_FILES = ["toyfactory.js", "toyfactory.wasm", "game-data.js", "game.data"]


def glyphs(data_dir):
    """Every character in the data's strings, and the printable ASCII that numbers, names and
    texts set by code are made of."""
    chars = {chr(c) for c in range(0x20, 0x7F)}

    def walk(value):
        if isinstance(value, str):
            chars.update(value)
        elif isinstance(value, list):
            for v in value:
                walk(v)
        elif isinstance(value, dict):
            for k, v in value.items():
                walk(v)

    for path in glob.glob(os.path.join(data_dir, "**", "*.json"), recursive=True):
        with open(path, encoding="utf-8") as f:
            try:
                walk(json.load(f))
            except ValueError:
                pass  # the game's own check reports a broken file, naming it
    return "".join(sorted(c for c in chars if c >= " "))


def without_layout(text):
    """The JSON text with the whitespace between its tokens left out, every token as written (the
    same numbers' text, the same keys, repeats and faults included), so the game reads it as it
    reads the file; the package is smaller and quicker to parse."""
    out, start, in_string, escaped = [], 0, False, False
    for i, ch in enumerate(text):
        if in_string:
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
        elif ch in " \t\r\n":
            out.append(text[start:i])
            start = i + 1
    out.append(text[start:])
    return "".join(out)


COMMENTS = {"<!--": "-->", "/*": "*/", "//": ""}


def without_comment_lines(page):
    """The page without its comments that stand on lines of their own (HTML, style and script
    comments): the browser never reads them. A comment beside code stays."""
    kept, closing = [], None
    for line in page.split("\n"):
        text = line.strip()
        if closing is None:
            opening = next((o for o in COMMENTS if text.startswith(o)), None)
            if opening is None:
                kept.append(line)
                continue
            closing = COMMENTS[opening]
            text = text[len(opening):]
        if not closing:
            closing = None
        elif text.endswith(closing):
            closing = None
        elif closing in text:
            raise SystemExit("web-page: a comment line of the page goes on past its end: " + line)
    return "\n".join(kept)


def packed_data(data_dir, work):
    """A copy of the data directory to pack, its JSON files without layout. A file that is not
    UTF-8 text is copied as it is, for the game to report."""
    copy = os.path.join(work, "data")
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(data_dir, copy)
    for path in glob.glob(os.path.join(copy, "**", "*.json"), recursive=True):
        try:
            with open(path, encoding="utf-8", newline="") as f:
                text = f.read()
        except (UnicodeDecodeError, OSError):
            continue
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(without_layout(text))
    return copy


def quiet(command, **options):
    """Runs a tool, showing what it said only when it failed."""
    run = subprocess.run(command, capture_output=True, text=True, **options)
    if run.returncode != 0:
        sys.stderr.write(run.stdout + run.stderr)
        raise SystemExit(f"web-page: {os.path.basename(command[0])} failed")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--data", required=True)
    ap.add_argument("--font", required=True)
    ap.add_argument("--page", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--data-only", action="store_true",
                    help="write only the data package (a test's own data)")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    os.makedirs(args.work, exist_ok=True)

    fonts = os.path.join(args.work, "fonts")
    os.makedirs(fonts, exist_ok=True)
    text_file = os.path.join(args.work, "glyphs.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(glyphs(args.data))
    own = os.path.join(args.data, "fonts", "Text.ttf")
    source = own if os.path.exists(own) else args.font
    quiet(["pyftsubset", source, "--text-file=" + text_file,
           "--output-file=" + os.path.join(fonts, "Text.ttf"), "--no-hinting",
           "--layout-features=kern", "--desubroutinize", "--drop-tables+=FFTM"])

    packager = "/usr/share/emscripten/tools/file_packager"
    env = dict(os.environ, NODE_PATH=os.environ.get("NODE_PATH", "/usr/share/nodejs"))
    quiet([packager, os.path.join(args.out, "game.data"),
           "--preload", packed_data(os.path.abspath(args.data), args.work) + "@/data", fonts + "@/fonts",
           "--js-output=" + os.path.join(args.out, "game-data.js")], env=env, cwd=args.work)
    if args.data_only:
        return 0

    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(args.page, name), os.path.join(args.out, name))
    with open(os.path.join(args.page, "index.html"), encoding="utf-8") as f:
        page = without_comment_lines(f.read())
    with open(os.path.join(args.out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    files = PAGE_FILES + MODULE_FILES
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(args.out, name), "rb") as f:
            digest.update(f.read())
    with open(os.path.join(args.page, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(args.out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
