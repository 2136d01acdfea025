"""Writes a set of object templates, one JSON file each, for the template generators."""
import json
import os


def write(argv, out, names, document):
    """Writes document(name) to <folder>/<name>.json for each name; argv[1] overrides the folder."""
    out = argv[1] if len(argv) > 1 else out
    os.makedirs(out, exist_ok=True)
    for name in names:
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(document(name), f, indent=1)
            f.write("\n")
