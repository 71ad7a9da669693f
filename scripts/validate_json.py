#!/usr/bin/python3
"""Validates JSON documents against one of the repository's schemas (schemas/*.schema.json).

Usage: validate_json.py SCHEMA [--lines] FILE...
Each FILE holds one JSON document, or with --lines one document per non-empty line (JSON lines).
Prints each failure as FILE:LINE: message and exits 1 when any document fails, 0 otherwise.
"""
import json
import sys

import jsonschema


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    schema_path, rest = argv[1], argv[2:]
    lines = rest and rest[0] == "--lines"
    if lines:
        rest = rest[1:]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    failed = False
    for path in rest:
        with open(path, "rb") as f:
            text = f.read().decode("utf-8")
        documents = []
        if lines:
            for n, line in enumerate(text.split("\n"), 1):
                if line.strip():
                    documents.append((n, line))
        else:
            documents.append((1, text))
        for n, doc in documents:
            try:
                value = json.loads(doc)
            except ValueError as e:
                print(f"{path}:{n}: not JSON: {e}")
                failed = True
                continue
            for error in sorted(validator.iter_errors(value), key=lambda e: list(e.path)):
                where = "/".join(str(p) for p in error.path)
                print(f"{path}:{n}: {where or '(top)'}: {error.message}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
