#!/usr/bin/env python3
"""Fails when a platform folder includes a folder above it in the layer order, or when the
platform's folders include each other in a cycle (docs/conventions.md, "Layers")."""
import os
import re
import sys

# Ground up: a folder includes its own headers and those of folders before it, never after.
ORDER = ["base", "object", "time", "data", "ui", "core", "physics", "animation", "render",
         "device", "services", "backends"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"platform/([a-z_]+)/')


def folder_edges(root):
    edges = {}
    for folder in sorted(os.listdir(root)):
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and m.group(1) != folder:
                            edges.setdefault((folder, m.group(1)), []).append(
                                f"{os.path.relpath(path, root)}:{number}")
    return edges


def find_cycle(edges):
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    state = {}

    def visit(node, stack):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt, stack)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "platform")
    edges = folder_edges(root)
    failures = []
    for folder in sorted({a for a, _ in edges} | {b for _, b in edges}):
        if folder not in ORDER:
            failures.append(f"src/platform/{folder}: not in the layer order (tools/check-includes.py)")
    for (a, b), where in sorted(edges.items()):
        if a in ORDER and b in ORDER and ORDER.index(b) > ORDER.index(a):
            for w in where:
                failures.append(f"src/platform/{w}: {a} includes {b}, which lies above it")
    cycle = find_cycle(edges)
    if cycle:
        failures.append("include cycle: " + " -> ".join(cycle))
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
