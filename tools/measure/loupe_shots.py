#!/usr/bin/env python3
"""Takes the screenshots of the loupe, mid-line on a 15 x 15 board, into docs/screenshots/.

usage: loupe_shots.py GAME_BINARY [--out DIR]

Each shot draws part of the first line of full_span 9 and is taken with the finger still down, at
720 x 1280, 1080 x 1920, 1920 x 1080 and the page's phone shape (360 x 640 CSS pixels at ratio 3:
1080 x 1920 at 480 dpi, saved as *_web_phone.png), in the dark theme, in the light one, and with
the finger near the top of the board (the loupe goes below it). At 1080 x 1920 and 320 dpi the
cells are 33 points, so that shot shows no loupe.
"""

import argparse
import json
import os
import sys
import tempfile

from shot_runs import ROOT, SHAPES, take

LEVEL = os.path.join(ROOT, "assets/levels/full_span/009.txt")


def line(index):
    level = open(LEVEL).read().split("\n", 1)[1]
    p = json.loads(level)["line_coords"][index]
    return [(p[i], p[i + 1]) for i in range(0, len(p), 2)]


def held(cells):
    """Press on the first cell and move through the rest; the finger stays down for the shot."""
    script = "frames 2\npress-cell %d %d\n" % cells[0]
    return script + "".join("move-cell %d %d\n" % c for c in cells[1:]) + "frames 12\n"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("game")
    p.add_argument("--out", default=os.path.join(ROOT, "docs/screenshots"))
    a = p.parse_args()
    shots = [
        # (name, preferences record or None, script)
        ("loupe", None, held(line(0)[:4])),
        ("loupe_light", {"theme": "light"}, held(line(0)[:4])),
        ("loupe_top", None, held(line(1)[:4])),
    ]
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for shape, shape_args in SHAPES:
            for name, prefs, script in shots:
                save = {"mobile_ads_manager": {"consent_status": 1}}
                if prefs is not None:
                    save["preferences"] = prefs
                png = os.path.join(a.out, f"{name}_{shape}.png")
                failed += not take(a.game, os.path.join(tmp, name), save, [*shape_args, "--level", LEVEL], script, png)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
