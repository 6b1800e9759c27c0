#!/usr/bin/env python3
"""Writes docs/settings-reference.md from the data format's schema (toyfactory --schema).

The schema's descriptions are declared beside each type's settings in the code, so the editor's
hover text and this page say the same. Usage:
  build/debug/toyfactory --schema > /tmp/schema.json
  python3 tools/settings-reference.py /tmp/schema.json > docs/settings-reference.md
"""
import json
import sys


def default_text(prop):
    if "default" not in prop:
        return ""
    return "`" + json.dumps(prop["default"], separators=(", ", ": ")) + "`"


def description(prop):
    text = prop.get("description", "")
    if not text and "allOf" in prop:
        ref = next((p.get("$ref", "") for p in prop["allOf"] if "$ref" in p), "")
        text = ref.rsplit("/", 1)[-1]
    return text.replace("|", "\\|")


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    out = ["# Settings reference", "",
           "Every setting of every component and shared asset type, as `--schema` describes it:",
           "what it does, its unit and its default, declared once beside the setting in the code.",
           "Made by `tools/settings-reference.py` (see its header); do not edit it by hand. How",
           "the types work together is in [scene-format.md](scene-format.md).", ""]
    defs = schema["definitions"]
    for kind, prefix in (("Components", "component."), ("Shared assets", "asset.")):
        out += ["## " + kind, ""]
        for key in sorted(k for k in defs if k.startswith(prefix)):
            d = defs[key]
            out += ["### `" + key[len(prefix):] + "`", "", d.get("description", ""), ""]
            props = [(n, p) for n, p in d["properties"].items() if n != "type"]
            if not props:
                out += ["No settings.", ""]
                continue
            out += ["| setting | default | what it is |", "|---|---|---|"]
            for name, prop in props:
                out.append("| `%s` | %s | %s |" % (name, default_text(prop), description(prop)))
            out.append("")
    sys.stdout.write("\n".join(out).rstrip("\n") + "\n")


if __name__ == "__main__":
    main()
