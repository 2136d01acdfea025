"""Feature modules that add their content to the gameplay scenes.

Every module in this folder (other than this file) is imported by gameplay.py in file-name order;
see tools/scenegen/README.md for the hooks a module may define. SCENEGEN_FEATURES, when set, names
the modules to load (comma-separated, without ".py"; empty for none), e.g. to write the scenes from
the committed modules only while other modules are still being written.
"""
import importlib
import os


def load():
    here = os.path.dirname(os.path.abspath(__file__))
    names = sorted(f[:-3] for f in os.listdir(here) if f.endswith(".py") and not f.startswith("_"))
    only = os.environ.get("SCENEGEN_FEATURES")
    if only is not None:
        wanted = {n.strip() for n in only.split(",") if n.strip()}
        names = [n for n in names if n in wanted]
    return [importlib.import_module(f"features.{n}") for n in names]
