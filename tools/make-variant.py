#!/usr/bin/env python3
"""Rewrites a level as a variant of another: only what differs, by object path and setting.

  tools/make-variant.py [--data DIR] BASE LEVEL...

For each LEVEL (a scene of DIR/scenes, default data/), writes DIR/scenes/LEVEL.json as
{"variantOf": BASE, "overrides": {...}} that the game loads as exactly the whole scene the file
held before (checked here before writing). A LEVEL that is already a variant is made again from
the whole scene it stands for, so the tool can be run again after either file changes.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datajson  # noqa: E402


def labels(items, field):
    """"Name" or "Name[n]" for each entry, as an override key names it."""
    counts, out = {}, []
    for entry in items:
        name = entry.get(field) if isinstance(entry, dict) else None
        if not isinstance(name, str):
            return None
        n = counts.get(name, 0)
        counts[name] = n + 1
        out.append(name if n == 0 else "%s[%d]" % (name, n))
    return out


def diff_value(base, full, path, out):
    if base == full and type(base) == type(full):
        return
    if isinstance(base, dict) and isinstance(full, dict):
        for k in base:
            if k not in full:
                out[path + "/" + k] = None
        for k, v in full.items():
            if k in base:
                diff_value(base[k], v, path + "/" + k, out)
            else:
                out[path + "/" + k] = v
        return
    if (isinstance(base, list) and isinstance(full, list) and len(base) == len(full)
            and not all(datajson._plain(v) for v in full)):
        for i, (b, f) in enumerate(zip(base, full)):
            diff_value(b, f, "%s/%d" % (path, i), out)
        return
    out[path] = full


def diff_list(base, full, field, path, out, recurse, whole_key):
    """Entries matched by name (or type); a list that changed otherwise is written whole."""
    b_labels, f_labels = labels(base, field), labels(full, field)
    if b_labels is None or f_labels is None:
        out[whole_key] = full
        return
    kept = [l for l in b_labels if l in f_labels]
    if kept != f_labels:
        # Something added or reordered: the whole list.
        out[whole_key] = full
        return
    removed = [l for l in b_labels if l not in f_labels]
    if removed and any("[" in l for l in b_labels):
        # Removing one of several of a name renumbers the others.
        out[whole_key] = full
        return
    for l in removed:
        out[path + "/" + l] = None
    for l, f in zip(f_labels, full):
        recurse(base[b_labels.index(l)], f, path + "/" + l, out)


def diff_component(base, full, path, out):
    diff_value(base, full, path, out)


def diff_object(base, full, path, out):
    for k in base:
        if k not in full and k not in ("children", "components"):
            out[path + "/" + k] = None
    for k, v in full.items():
        if k in ("name", "children", "components"):
            continue
        if k in base:
            diff_value(base[k], v, path + "/" + k, out)
        else:
            out[path + "/" + k] = v
    for key, field, recurse in (("components", "type", diff_component),
                                ("children", "name", diff_object)):
        b, f = base.get(key, []), full.get(key, [])
        if b == f:
            continue
        if key not in full:
            out[path + "/" + key] = None
            continue
        diff_list(b, f, field, path, out, recurse, path + "/" + key)


def make_variant(base_scene, full_scene, base_name):
    if set(full_scene) - {"objects"} or set(base_scene) - {"objects"}:
        raise datajson.VariantError("only scenes of objects alone can be varied")
    b, f = base_scene["objects"], full_scene["objects"]
    if labels(b, "name") != labels(f, "name"):
        raise datajson.VariantError("the top-level objects differ from those of " + base_name)
    out = {}
    for label, bo, fo in zip(labels(b, "name"), b, f):
        diff_object(bo, fo, label, out)
    variant = {"variantOf": base_name, "overrides": dict(sorted(out.items()))}
    if datajson.apply(base_scene, variant) != full_scene:
        raise datajson.VariantError("the overrides do not give back the whole scene")
    return variant


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(os.path.dirname(__file__), "..", "data"))
    parser.add_argument("base")
    parser.add_argument("levels", nargs="+")
    args = parser.parse_args()
    scenes = os.path.join(args.data, "scenes")
    try:
        base = datajson.resolve_file(scenes, args.base)
        for level in args.levels:
            if level == args.base:
                raise datajson.VariantError("a scene cannot vary itself")
            full = datajson.resolve_file(scenes, level)
            variant = make_variant(base, full, args.base)
            datajson.write(os.path.join(scenes, level + ".json"), variant)
            print("%s: %d overrides of %s" % (level, len(variant["overrides"]), args.base))
    except (OSError, ValueError, datajson.VariantError) as e:
        print("make-variant: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
