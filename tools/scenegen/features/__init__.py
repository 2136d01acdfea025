"""Feature modules that add their content to the gameplay scenes.

Every module in this folder (other than this file) is imported by gameplay.py in file-name order;
see tools/scenegen/README.md for the hooks a module may define. The committed scene files are
always written from all of them, so what is committed is what the modules make.
"""
import importlib
import os


def load():
    here = os.path.dirname(os.path.abspath(__file__))
    names = sorted(f[:-3] for f in os.listdir(here) if f.endswith(".py") and not f.startswith("_"))
    return [importlib.import_module(f"features.{n}") for n in names]
