"""The levels that exist: the layout files under assets/levels/, by mode, in level order
(level1.json, level2.json, ...). The gameplay scenes hold one level root per file and the
menu's level grids one button per file, so adding a layout file adds the level everywhere."""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "levels"))
PREFIX = {"levels": "level", "difficult": "difficult", "race": "race", "freestunt": "freestunt"}


def names(mode):
    """Layout names of a mode in level order ("level1", "level2", ...)."""
    prefix = PREFIX[mode]
    found = []
    for f in os.listdir(LEVELS_DIR):
        m = re.fullmatch(prefix + r"(\d*)\.json", f)
        if m:
            found.append((int(m.group(1) or 1), f[:-5]))
    return [n for _, n in sorted(found)]


def count(mode):
    return len(names(mode))
