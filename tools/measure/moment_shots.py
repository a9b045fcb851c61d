#!/usr/bin/env python3
"""Takes the screenshots of the board's moments and the pack news into docs/screenshots/.

usage: moment_shots.py GAME_BINARY [--out DIR]

Each shot starts from a fresh data folder with the consent given (and a few stars where the shot
needs them), at 720 x 1280, 1080 x 1920, 1920 x 1080 and the page's phone shape (360 x 640 CSS
pixels at ratio 3: 1080 x 1920 at 480 dpi, saved as *_web_phone.png).
"""

import argparse
import json
import os
import sys
import tempfile

from shot_runs import ROOT, SHAPES, take

GAP = os.path.join(ROOT, "tests/game/levelplay/fixtures/gap.txt")


def draws(pack, number):
    level = open(os.path.join(ROOT, f"assets/levels/{pack}/{number:03d}.txt")).read().split("\n", 1)[1]
    paths = json.loads(level)["line_coords"]
    return ["draw " + " ".join(f"{p[i]},{p[i + 1]}" for i in range(0, len(p), 2)) + "\n" for p in paths]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("game")
    p.add_argument("--out", default=os.path.join(ROOT, "docs/screenshots"))
    a = p.parse_args()
    lines = draws("warm_up", 1)
    to_level = "wait 1\nclick play_button\nwait 1\nclick pack_warm_up\nwait 1\nclick level_1\nwait 1\n"
    game = {"star_amount": 0, "hint_amount": 3, "num_levels_till_ad": 99}
    shots = [
        # (name, stars, extra arguments, script)
        ("moment_pair_joined", 0, [], to_level + lines[0] + "frames 3\n"),
        ("moment_not_full", None, ["--level", GAP],
         "draw 0,1 1,1 1,2 0,2\nwait 1\ndraw 0,0 1,0 2,0 3,0 3,1 3,2 3,3 2,3 1,3 0,3\nwait 0.3\n"),
        ("moment_solved", 0, [], to_level + "".join(lines) + "frames 9\n"),
        ("moment_pack_opened", 39, [], to_level + "".join(lines) + "wait 1\n"),
        ("moment_pack_locked_stars", 12, [], "wait 1\nclick play_button\nwait 1\nclick pack_easy_going\nwait 1\n"),
    ]
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for shape, shape_args in SHAPES:
            for name, stars, extra, script in shots:
                save = {"mobile_ads_manager": {"consent_status": 1}}
                if stars is not None:
                    save["game"] = dict(game, star_amount=stars)
                    save["packs_opened"] = {"announced": []}
                png = os.path.join(a.out, f"{name}_{shape}.png")
                args = ["--seed", "3", *shape_args, *extra]
                failed += not take(a.game, os.path.join(tmp, name), save, args, script, png)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
