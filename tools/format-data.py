#!/usr/bin/env python3
"""Writes every list of plain values in the data directory's JSON files on one line.

  tools/format-data.py [--data DIR] [--check]

A vector, a colour or a list of names spread over lines becomes "position": [0, 3.7, -11];
nothing else of a file's layout changes, nor any value. With --check, lists the files that
still spread such a list over lines and exits 1 if there are any.
"""

import argparse
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datajson  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(os.path.dirname(__file__), "..", "data"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    files = sorted(glob.glob(os.path.join(args.data, "**", "*.json"), recursive=True))
    unformatted = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        formatted = datajson.one_line_lists(text)
        if json.loads(formatted) != json.loads(text):
            raise SystemExit("format-data: %s would read differently" % path)
        if text == formatted:
            continue
        unformatted.append(path)
        if not args.check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(formatted)
    if args.check and unformatted:
        print("format-data: not in the project's form:\n  " + "\n  ".join(unformatted),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
