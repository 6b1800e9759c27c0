#!/usr/bin/env python3
"""Writes the data directory's scene and template files in the project's form.

  tools/format-data.py [--data DIR] [--check]

One space of indent a level and every list of plain values (a vector, a colour, a list of
names) on one line: "position": [0, 3.7, -11]. The values are unchanged; only the layout is.
With --check, lists the files not in that form and exits 1 if there are any.
"""

import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datajson  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(os.path.dirname(__file__), "..", "data"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    files = sorted(glob.glob(os.path.join(args.data, "scenes", "*.json")) +
                   glob.glob(os.path.join(args.data, "templates", "*.json")))
    unformatted = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        formatted = datajson.dumps(datajson.load(path)) + "\n"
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
