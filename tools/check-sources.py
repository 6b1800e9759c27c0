#!/usr/bin/env python3
"""Fails, naming the file, when a source file of src/, tests/ or bench/ is in no list of
cmake/Sources.cmake (nor one of the programs' own files, which their targets name)."""
import glob
import os
import re
import sys

# Named by their own targets (the binary, the page, the probes, the wiring, the fuzz targets'
# and the tests' support).
OWN_TARGETS = {"src/app/main.cpp", "src/app/WebMain.cpp", "src/app/ProcessProbes.cpp",
               "src/app/Wiring.cpp", "tests/support/TestSupport.cpp",
               "tests/support/TestMain.cpp", "tests/app/OtherVersionModule.cpp",
               "bench/BenchMain.cpp"}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    os.chdir(root)
    text = open("cmake/Sources.cmake", encoding="utf-8").read()
    listed = set()
    for name, body in re.findall(r"set\((\w+)\n(.*?)\)", text, re.S):
        prefix = {"TF_TEST_SOURCES": "tests/", "TF_BENCH_SOURCES": "bench/"}.get(name, "")
        listed |= {prefix + line.strip() for line in body.splitlines() if line.strip()}
    missing = []
    for path in sorted(glob.glob("src/**/*.cpp", recursive=True) +
                       glob.glob("tests/**/*.cpp", recursive=True) + glob.glob("bench/*.cpp")):
        if path not in listed and path not in OWN_TARGETS:
            missing.append(path)
    gone = sorted(p for p in listed if not os.path.exists(p))
    for p in missing:
        print(f"{p}: not in cmake/Sources.cmake", file=sys.stderr)
    for p in gone:
        print(f"cmake/Sources.cmake lists {p}, which is not there", file=sys.stderr)
    return 1 if missing or gone else 0


if __name__ == "__main__":
    sys.exit(main())
