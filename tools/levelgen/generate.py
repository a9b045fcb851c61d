#!/usr/bin/env python3
"""Regenerates every level file, the catalogue and the summary in README.md.

Each level has its own seed (derived from SEED, the pack id and the level
number) and the search budgets are counted in solver nodes, never in seconds,
so the output is the same on every machine and with any number of workers.

Usage: python3 tools/levelgen/generate.py [--jobs N] [--only PACK_ID ...]
"""

import argparse
import json
import math
import multiprocessing
import os
import random
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from cover import Cover, is_straight  # noqa: E402
from solver import count_solutions  # noqa: E402
import shapes  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
SEED = "tanglewire-levels-1"
LEVELS_PER_PACK = 30
MAX_LINES = 16  # one colour each before the palette repeats
NODE_BUDGET = 20000  # per uniqueness check
MAX_ATTEMPTS = 80  # candidates per level before settling for the best one

ALL_SHAPES = ["ring", "stones", "cross", "pillars", "octagon", "walled_rooms",
              "notched", "corner_cut", "hourglass", "ring_with_stones",
              "cross_with_stones", "octagon_with_stones", "corner_cut_with_stones"]

# Square packs: "size" and the line count of the first and the last level.
# Shaped packs: two board sizes (first and second half of the pack) and the
# outlines to cycle through; their line counts follow the number of cells.
BUNDLES = [
    {
        "name": "First Threads",
        "item_style": "classic",
        "packs": [
            {"id": "warm_up", "name": "Warm Up",
             "description": "Small 5x5 boards to learn the ropes.",
             "size": 5, "lines": (7, 4), "stars": 0},
            {"id": "easy_going", "name": "Easy Going",
             "description": "Relaxed 6x6 puzzles with a little more room.",
             "size": 6, "lines": (8, 5), "stars": 10},
            {"id": "steady_hands", "name": "Steady Hands",
             "description": "7x7 boards where the lines begin to wind.",
             "size": 7, "lines": (9, 6), "stars": 20},
        ],
    },
    {
        "name": "Bright Knots",
        "item_style": "bright",
        "packs": [
            {"id": "open_fields", "name": "Open Fields",
             "description": "Roomy 8x8 boards for longer lines.",
             "size": 8, "lines": (10, 7), "stars": 35},
            {"id": "long_roads", "name": "Long Roads",
             "description": "9x9 puzzles with fewer, longer lines.",
             "size": 9, "lines": (11, 8), "stars": 50},
            {"id": "deep_weave", "name": "Deep Weave",
             "description": "10x10 boards that reward planning ahead.",
             "size": 10, "lines": (12, 9), "stars": 65},
        ],
    },
    {
        "name": "Odd Shapes",
        "item_style": "shaped",
        "packs": [
            {"id": "pebble_garden", "name": "Pebble Garden",
             "description": "7x7 and 8x8 boards with stones and cut-outs.",
             "sizes": (7, 8), "shapes": ALL_SHAPES, "stars": 80},
            {"id": "ring_road", "name": "Ring Road",
             "description": "Rings, crosses and walls on 9x9 and 10x10.",
             "sizes": (9, 10), "shapes": ALL_SHAPES[3:] + ALL_SHAPES[:3], "stars": 100},
            {"id": "grand_tangle", "name": "Grand Tangle",
             "description": "The biggest shaped boards, up to 12x12.",
             "sizes": (11, 12), "shapes": ALL_SHAPES[6:] + ALL_SHAPES[:6], "stars": 120},
        ],
    },
]


def level_plan(pack, index):
    """Board and target line count of one level; later levels get fewer,
    longer lines."""
    t = index / (LEVELS_PER_PACK - 1)
    rng = random.Random(f"{SEED}:{pack['id']}:{index}:shape")
    if "size" in pack:
        n = pack["size"]
        cells = [[0] * n for _ in range(n)]
        hi, lo = pack["lines"]
        shape = "square"
    else:
        n = pack["sizes"][0] if index < LEVELS_PER_PACK // 2 else pack["sizes"][1]
        shape = pack["shapes"][index % len(pack["shapes"])]
        while True:
            cells = shapes.MAKERS[shape](n, rng)
            if shapes.usable(cells):
                break
        side = math.sqrt(sum(row.count(0) for row in cells))
        hi, lo = side + 2.5, side - 1
    lines = int(round(hi + (lo - hi) * t))
    normal = sum(row.count(0) for row in cells)
    lines = max(2, min(lines, MAX_LINES, normal // 3))
    return n, shape, cells, lines


def looks_good(paths, cols, target):
    """Turns away covers a player would find dull: long straight lines, or
    too many straight ones."""
    straight = [p for p in paths if is_straight(p, cols)]
    if any(len(p) > 3 for p in straight):
        return False
    return len(straight) <= max(1, target // 5)


def build_cover(rows, cols, cells, target, rng):
    cover = Cover(rows, cols, cells)
    m = len(cover.paths)
    min_steps, max_steps = 60 * m, 400 * m
    for step in range(max_steps):
        cover.step(rng, target)
        if (step >= min_steps and len(cover.paths) == target and cover.clean()
                and looks_good(cover.paths, cols, target)):
            return cover.lines()
    return None


def make_level(task):
    """Generates one level; returns its board, lines and how it was found."""
    pack_id, index, n, shape, cells, target = task
    started = time.time()
    rng = random.Random(f"{SEED}:{pack_id}:{index}")
    fallback = None
    attempts = 0
    result = None
    uniques = 0
    wanted = 1 + int(2 * index / (LEVELS_PER_PACK - 1) + 0.5)
    no_cover = 0
    while attempts < MAX_ATTEMPTS:
        attempts += 1
        paths = build_cover(n, n, cells, target, rng)
        if paths is None:
            no_cover += 1
            if no_cover % 10 == 0 and target < MAX_LINES:
                # some outlines will not take so few clean lines
                target += 1
            continue
        pairs = [(p[0], p[-1]) for p in paths]
        count, nodes, _ = count_solutions(n, n, cells, pairs, 2, NODE_BUDGET)
        if count == 1:
            # the harder of a few unique boards, as the pack goes on
            uniques += 1
            if result is None or nodes > result[2]:
                result = (paths, "unique", nodes)
            if uniques >= wanted:
                break
            continue
        if count == 0:
            raise RuntimeError(f"{pack_id} {index}: the solver rejects a generated cover")
        rank = 1 if count is None else 2
        if fallback is None or rank < fallback[0]:
            fallback = (rank, paths, "unproven" if count is None else "multiple", nodes)
    if result is None:
        if fallback is None:
            raise RuntimeError(f"{pack_id} {index}: no cover found")
        result = fallback[1:]
    paths, status, nodes = result
    # colours in a shuffled order, each line drawn from either end
    paths = [p if rng.random() < 0.5 else p[::-1] for p in paths]
    rng.shuffle(paths)
    return {
        "pack": pack_id, "index": index, "size": n, "shape": shape, "cells": cells,
        "paths": paths, "status": status, "nodes": nodes, "attempts": attempts,
        "seconds": time.time() - started,
    }


def level_text(level_id, n, cells, paths):
    body = {
        "rows": n,
        "cols": n,
        "cells": cells,
        "line_coords": [[v for x in p for v in divmod(x, n)] for p in paths],
    }
    return level_id + "\n" + json.dumps(body, separators=(",", ":")) + "\n"


def write_readme(summary_lines):
    text = """# Level generator

`python3 tools/levelgen/generate.py` rewrites `assets/levels/`, `assets/catalogue.json`
and the summary below from a fixed seed; the same command always gives the same files.
`python3 tools/levelgen/check.py` validates everything the catalogue lists (add `--solve`
to recount solutions). `python3 tools/levelgen/test_levelgen.py` runs the tool's tests.

Boards are random covers of the grid by paths (`cover.py`), kept only when no path is
shorter than three cells or touches itself and no line is a long straight run. Each
candidate goes to the solver (`solver.py`), which counts solutions up to two within a node
budget. A level keeps a candidate with exactly one solution (later in a pack, the one of up
to three that took the solver longest), otherwise the best one seen. Shaped boards come from
`shapes.py`. Later levels of a pack have fewer, longer lines. A full run takes about 2.5
minutes of CPU time, spread over all cores.

## Summary

""" + "\n".join(summary_lines) + "\n"
    with open(os.path.join(HERE, "README.md"), "w") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--only", nargs="*", help="generate these packs only and write nothing else")
    args = ap.parse_args()

    started = time.time()
    tasks = []
    for bundle in BUNDLES:
        for pack in bundle["packs"]:
            if args.only and pack["id"] not in args.only:
                continue
            for index in range(LEVELS_PER_PACK):
                n, shape, cells, lines = level_plan(pack, index)
                tasks.append((pack["id"], index, n, shape, cells, lines))
    # biggest boards first so the workers finish together
    order = sorted(tasks, key=lambda t: (-sum(r.count(0) for r in t[4]) / t[5], t[0], t[1]))
    results = {}
    with multiprocessing.Pool(max(1, args.jobs)) as pool:
        for res in pool.imap_unordered(make_level, order):
            results[(res["pack"], res["index"])] = res
            print(f"  {res['pack']}_{res['index'] + 1:03d} {res['size']}x{res['size']} "
                  f"{res['shape']:<22} lines {len(res['paths']):2d} {res['status']:<8} "
                  f"tries {res['attempts']:2d} nodes {res['nodes']:6d} {res['seconds']:6.1f}s",
                  flush=True)
    if args.only:
        return

    levels_dir = os.path.join(ASSETS, "levels")
    if os.path.isdir(levels_dir):
        shutil.rmtree(levels_dir)
    catalogue = {"bundles": []}
    summary = ["| pack | boards | lines | levels | exactly one solution | unproven | several |",
               "|---|---|---|---|---|---|---|"]
    totals = [0, 0, 0, 0]
    first = True
    for bundle in BUNDLES:
        packs = []
        for pack in bundle["packs"]:
            pid = pack["id"]
            os.makedirs(os.path.join(levels_dir, pid))
            files = []
            stats = {"unique": 0, "unproven": 0, "multiple": 0}
            counts = []
            sizes = set()
            # easier boards first: smaller, more lines, less search
            ordered = sorted((results[(pid, i)] for i in range(LEVELS_PER_PACK)),
                             key=lambda r: (r["size"], -len(r["paths"]), r["nodes"], r["index"]))
            for index, res in enumerate(ordered):
                name = f"{index + 1:03d}.txt"
                with open(os.path.join(levels_dir, pid, name), "w", newline="\n") as f:
                    f.write(level_text(f"{pid}_{index + 1:03d}", res["size"], res["cells"], res["paths"]))
                files.append(f"levels/{pid}/{name}")
                stats[res["status"]] += 1
                counts.append(len(res["paths"]))
                sizes.add(res["size"])
            packs.append({
                "id": pid,
                "name": pack["name"],
                "description": pack["description"],
                "unlock_type": 0 if first else 1,
                "unlock_stars": 0 if first else pack["stars"],
                "levels": files,
            })
            first = False
            size_text = " and ".join(f"{s}x{s}" for s in sorted(sizes))
            summary.append(f"| {pid} | {size_text} | {max(counts)} to {min(counts)} | {LEVELS_PER_PACK} "
                           f"| {stats['unique']} | {stats['unproven']} | {stats['multiple']} |")
            totals[0] += LEVELS_PER_PACK
            totals[1] += stats["unique"]
            totals[2] += stats["unproven"]
            totals[3] += stats["multiple"]
        catalogue["bundles"].append({"name": bundle["name"], "item_style": bundle["item_style"],
                                     "packs": packs})
    summary.append(f"| all | | | {totals[0]} | {totals[1]} | {totals[2]} | {totals[3]} |")
    summary.append("")
    summary.append(f"{totals[1]} of {totals[0]} levels have exactly one solution. \"Unproven\" "
                   f"levels ran out of the solver's budget of {NODE_BUDGET} nodes before the count "
                   "was settled; \"several\" have more than one solution.")
    with open(os.path.join(ASSETS, "catalogue.json"), "w") as f:
        json.dump(catalogue, f, indent=2)
        f.write("\n")
    write_readme(summary)
    print("\n".join(summary))
    print(f"generated {totals[0]} levels in {time.time() - started:.0f} s with {args.jobs} workers")


if __name__ == "__main__":
    main()
