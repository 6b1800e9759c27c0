#!/usr/bin/env python3
"""Validates JSON files against a JSON Schema (draft-07) with Debian's python3-jsonschema.

usage: validate_json.py SCHEMA FILE...
Checks the schema itself first. Prints "<file>: <JSON path>: <message>" for every error and
"<file>: ok" for a file without any; exits 0 when every file is valid, 1 when one is not, 2 when
the schema is not a valid schema or a file cannot be read.
"""
import json
import sys

import jsonschema


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[0]) as f:
        schema = json.load(f)
    try:
        jsonschema.Draft7Validator.check_schema(schema)
    except jsonschema.SchemaError as e:
        print(f"{argv[0]}: not a valid schema: {e.message}", file=sys.stderr)
        return 2
    validator = jsonschema.Draft7Validator(schema)
    invalid = False
    for path in argv[1:]:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print(f"{path}: cannot be read: {e}", file=sys.stderr)
            return 2
        errors = list(validator.iter_errors(data))
        for e in errors:
            where = "".join(f"/{p}" for p in e.absolute_path) or "/"
            print(f"{path}: {where}: {e.message}")
        if not errors:
            print(f"{path}: ok")
        invalid = invalid or bool(errors)
    return 1 if invalid else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
