#!/usr/bin/python3
# Checks JSON files against a JSON Schema (draft 2020-12) with Debian's python3-jsonschema.
# Usage: validate_profiles.py SCHEMA FOLDER
# Prints one line per FOLDER/*.json, in name order: "NAME valid" or "NAME invalid: why".
import json
import pathlib
import sys

import jsonschema

schema = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
for path in sorted(pathlib.Path(sys.argv[2]).glob("*.json")):
    instance = json.loads(path.read_text(encoding="utf-8"))
    errors = sorted(validator.iter_errors(instance), key=lambda e: e.message)
    print(path.name, "valid" if not errors else "invalid: " + errors[0].message)
