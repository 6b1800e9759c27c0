"""The data directory's JSON as the project writes it, and scene variants as the game loads them.

Written JSON: one space of indent a level, and a list of numbers (a vector, a colour, a curve's
key) on one line, "position": [0, 3.7, -11]; so is any other list of plain values that fits in
100 columns.

A variant scene is {"variantOf": "<scene>", "overrides": {"<path>": value}}; apply() mirrors the
game's loader (src/platform/data/SceneVariant.cpp) so that a tool can check what it writes.
"""

import json
import re


def _plain(v):
    return not isinstance(v, (dict, list))


WIDTH = 100


def _number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def one_line(values, column):
    """Whether a list of plain values starting at `column` goes on one line."""
    if all(_number(v) for v in values):
        return True
    text = "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in values) + "],"
    return column + len(text) <= WIDTH


def dumps(value, level=0, column=0):
    pad = " " * (level + 1)
    end = " " * level
    if isinstance(value, dict):
        if not value:
            return "{}"
        items = []
        for k, v in value.items():
            head = pad + json.dumps(k, ensure_ascii=False) + ": "
            items.append(head + dumps(v, level + 1, len(head)))
        return "{\n" + ",\n".join(items) + "\n" + end + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(_plain(v) for v in value) and one_line(value, column):
            return "[" + ", ".join(json.dumps(v, ensure_ascii=False) for v in value) + "]"
        return ("[\n" + ",\n".join(pad + dumps(v, level + 1, len(pad)) for v in value) + "\n" +
                end + "]")
    return json.dumps(value, ensure_ascii=False)


_VALUE = r'(?:-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?|"(?:[^"\\\n]|\\.)*"|true|false|null)'
_SPREAD_LIST = re.compile(r"\[\s*(" + _VALUE + r"(?:\s*,\s*" + _VALUE + r")*)\s*\]")


def one_line_lists(text):
    """`text` with every list of plain values spread over lines that dumps() writes on one
    line put on one line; nothing else of its layout changes."""
    def join(m):
        if "\n" not in m.group(0):
            return m.group(0)
        values = [json.loads(v) for v in re.findall(_VALUE, m.group(1))]
        column = m.start() - (text.rfind("\n", 0, m.start()) + 1)
        if not one_line(values, column):
            return m.group(0)
        return "[" + ", ".join(re.findall(_VALUE, m.group(1))) + "]"
    return _SPREAD_LIST.sub(join, text)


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
