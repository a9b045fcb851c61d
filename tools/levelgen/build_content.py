"""Rewrites assets/levels/ and assets/catalogue.json from the plan below with the level tool.

    python3 tools/levelgen/build_content.py [path/to/tanglewire-levels]

Every pack is made from fixed seeds, so the same tool gives the same files. Each part of a pack
comes out sorted by the solver's difficulty score, and parts run from small boards to large,
so a pack grows harder as it goes. A new pack opens every 40 stars: a player who earns a
dozen or so stars a day meets one every few days.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "src", "puzzle", "tanglewire-levels")
STARS_PER_PACK = 40
# The board draws 16 line colours; more lines than that would repeat a colour on one board.
MAX_LINES = 16

# bundle name, item style, packs: (id, name, description, parts: (size, lines, shape, count))
PLAN = [
    ("First Threads", "classic", [
        ("warm_up", "Warm Up", "Small 5x5 boards to learn the ropes.", [(5, "4-6", "", 150)]),
        ("easy_going", "Easy Going", "Roomier 6x6 boards.", [(6, "5-7", "", 150)]),
        ("steady_hands", "Steady Hands", "7x7 boards with longer lines.", [(7, "6-9", "", 150)]),
    ]),
    ("Bright Knots", "bright", [
        ("open_fields", "Open Fields", "8x8 boards with room to wander.", [(8, "7-10", "", 150)]),
        ("long_roads", "Long Roads", "9x9 boards where lines run far.", [(9, "8-12", "", 150)]),
        ("deep_weave", "Deep Weave", "10x10 boards, tightly woven.", [(10, "10-14", "", 150)]),
    ]),
    ("Odd Shapes", "shaped", [
        ("pebble_garden", "Pebble Garden", "Stones to steer around on 7x7 and 8x8.",
         [(7, "6-9", "stones", 50), (8, "7-10", "stones", 50)]),
        ("ring_road", "Ring Road", "Boards with a hole in the middle.",
         [(9, "8-12", "ring", 50), (10, "10-14", "ring", 50)]),
        ("grand_tangle", "Grand Tangle", "Cut corners on 11x11 and 12x12.",
         [(11, "12-16", "octagon", 50), (12, "13-16", "octagon", 50)]),
    ]),
    ("Wide Weave", "classic", [
        ("broad_loom", "Broad Loom", "11x11 boards.", [(11, "12-16", "", 120)]),
        ("far_reach", "Far Reach", "12x12 boards.", [(12, "13-16", "", 120)]),
        ("thick_knit", "Thick Knit", "13x13 boards.", [(13, "14-16", "", 100)]),
    ]),
    ("Stone Paths", "shaped", [
        ("cross_roads", "Cross Roads", "Cross-shaped boards.", [(10, "10-14", "cross", 50), (12, "13-16", "cross", 50)]),
        ("rock_field", "Rock Field", "Stones scattered over 12x12 and 13x13.",
         [(12, "13-16", "stones", 50), (13, "14-16", "stones", 50)]),
        ("round_about", "Round About", "Rings on 13x13 and 14x14.", [(13, "14-16", "ring", 50), (14, "15-16", "ring", 50)]),
    ]),
    ("Grand Boards", "bright", [
        ("big_country", "Big Country", "14x14 boards with cut corners and a hole.",
         [(14, "15-16", "octagon", 40), (14, "15-16", "ring", 40)]),
        ("full_span", "Full Span", "15x15 boards with cut corners and arms.",
         [(15, "15-16", "octagon", 50), (15, "15-16", "cross", 50)]),
        ("last_light", "Last Light", "Stones on 15x15, the largest boards.", [(15, "15-16", "stones", 40)]),
    ]),
]


def make_part(pack_id, part_no, size, lines, shape, count, folder):
    assert int(lines.split("-")[1]) <= MAX_LINES, pack_id
    args = [TOOL, "generate", "--size", f"{size}x{size}", "--lines", lines, "--count", str(count),
            "--seed", str(1000 * (1 + [p[0] for b in PLAN for p in b[2]].index(pack_id)) + part_no),
            "--threads", str(min(4, os.cpu_count() or 1)), "--out", folder, "--id-prefix", pack_id,
            "--by-difficulty"]
    if shape:
        args += ["--shape", shape]
    subprocess.run(args, check=True)
    return [os.path.join(folder, name) for name in sorted(os.listdir(folder))]


def main():
    levels_root = os.path.join(ROOT, "assets", "levels")
    shutil.rmtree(levels_root, ignore_errors=True)
    catalogue = {"bundles": []}
    pack_no = 0
    with tempfile.TemporaryDirectory() as scratch:
        for bundle_name, style, packs in PLAN:
            bundle = {"name": bundle_name, "item_style": style, "packs": []}
            for pack_id, name, description, parts in packs:
                made = []
                for part_no, (size, lines, shape, count) in enumerate(parts):
                    folder = os.path.join(scratch, f"{pack_id}_{part_no}")
                    made += make_part(pack_id, part_no, size, lines, shape, count, folder)
                os.makedirs(os.path.join(levels_root, pack_id))
                files = []
                for number, source in enumerate(made, start=1):
                    with open(source) as f:
                        body = f.read().split("\n", 1)[1]
                    rel = f"levels/{pack_id}/{number:03d}.txt"
                    with open(os.path.join(ROOT, "assets", rel), "w") as f:
                        f.write(f"{pack_id}_{number:03d}\n{body}")
                    files.append(rel)
                bundle["packs"].append({
                    "id": pack_id, "name": name, "description": description,
                    "unlock_type": 0 if pack_no == 0 else 1, "unlock_stars": STARS_PER_PACK * pack_no,
                    "levels": files})
                pack_no += 1
            catalogue["bundles"].append(bundle)
    with open(os.path.join(ROOT, "assets", "catalogue.json"), "w") as f:
        json.dump(catalogue, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
