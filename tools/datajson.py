"""The data directory's JSON as the project writes it, and scene variants as the game loads them.

Written JSON: one space of indent a level, and a list of plain values (a vector, a colour, a
list of names) on one line: "position": [0, 3.7, -11].

A variant scene is {"variantOf": "<scene>", "overrides": {"<path>": value}}; apply() mirrors the
game's loader (src/platform/data/SceneVariant.cpp) so that a tool can check what it writes.
"""

import json
import re


def _plain(v):
    return not isinstance(v, (dict, list))


def dumps(value, level=0):
    pad = " " * (level + 1)
    end = " " * level
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, level + 1)
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + end + "}"
    if isinstance(value, list):
        if all(_plain(v) for v in value):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        return "[\n" + ",\n".join(pad + dumps(v, level + 1) for v in value) + "\n" + end + "]"
    return json.dumps(value, ensure_ascii=False)


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write(path, value):
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(value) + "\n")


class VariantError(Exception):
    pass


_SEGMENT = re.compile(r"^(.*)\[(\d+)\]$")


def _segment(text):
    if not text:
        raise VariantError("an empty name in the path")
    m = _SEGMENT.match(text)
    if m and m.group(1):
        return m.group(1), int(m.group(2))
    return text, 0


def _nth(items, field, name, nth):
    seen = 0
    for i, entry in enumerate(items if isinstance(items, list) else []):
        if isinstance(entry, dict) and entry.get(field) == name:
            if seen == nth:
                return i
            seen += 1
    return None


_OBJECT_KEYS = {"active", "position", "rotation", "scale", "components", "children"}


def _resolve(scene, path):
    """(holder, key or index, exists) of what an override key names."""
    parts = path.split("/")
    objects = scene.get("objects")
    name, nth = _segment(parts[0])
    i = _nth(objects, "name", name, nth)
    if i is None:
        raise VariantError("no object %r at the top of the scene" % parts[0])
    holder, key, exists, in_object = objects, i, True, True
    for p, part in enumerate(parts[1:], start=1):
        node = holder[key]
        last = p + 1 == len(parts)
        if in_object:
            name, nth = _segment(part)
            j = _nth(node.get("children", []), "name", name, nth)
            if j is not None:
                holder, key = node["children"], j
                continue
            j = _nth(node.get("components", []), "type", name, nth)
            if j is not None:
                holder, key, in_object = node["components"], j, False
                continue
            if nth == 0 and (name in node or (last and name in _OBJECT_KEYS)):
                holder, key, exists, in_object = node, name, name in node, False
                continue
            raise VariantError("no child, component or setting %r" % part)
        if not exists:
            raise VariantError("%r is not set" % parts[p - 1])
        if isinstance(node, dict):
            if part not in node and not (last and len(parts) >= 3):
                raise VariantError("no setting %r to override" % part)
            holder, key, exists = node, part, part in node
        elif isinstance(node, list) and part.isdigit() and int(part) < len(node):
            holder, key = node, int(part)
        else:
            raise VariantError("cannot step into %r" % part)
    return holder, key, exists


def apply(base, variant):
    """The whole scene a variant stands for, from the whole scene it varies."""
    scene = json.loads(json.dumps(base))
    for path in sorted(variant.get("overrides", {})):
        value = variant["overrides"][path]
        holder, key, exists = _resolve(scene, path)
        if value is None:
            if not exists:
                raise VariantError("%s: nothing there to remove" % path)
            del holder[key]
        else:
            holder[key] = json.loads(json.dumps(value))
    return scene


def resolve_file(scenes_dir, name, seen=()):
    """The whole scene of scenes/<name>.json, following variants."""
    if name in seen:
        raise VariantError("a loop of variants through %s" % name)
    data = load("%s/%s.json" % (scenes_dir, name))
    if isinstance(data, dict) and "variantOf" in data:
        return apply(resolve_file(scenes_dir, data["variantOf"], seen + (name,)), data)
    return data
