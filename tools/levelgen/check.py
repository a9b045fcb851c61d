#!/usr/bin/env python3
"""Validates assets/catalogue.json and every level file it lists.

Checks the catalogue's shape, then for each level: the id line, the compact
JSON body, the grid, and that the solution lines are orthogonal paths of at
least three cells which cover every normal cell exactly once, no other cell,
and end on distinct normal cells. Exits with 1 when anything is wrong.

Usage: python3 tools/levelgen/check.py [--assets DIR] [--solve] [--show LEVEL_ID]
  --solve   also counts solutions (up to two) and reports levels without
            exactly one
  --show    prints one level as text (digits and letters mark the lines)
"""

import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

PACK_ID = re.compile(r"^[a-z]+(_[a-z]+)*$")
STYLES = {"classic", "bright", "shaped"}
BUNDLE_KEYS = {"name", "item_style", "packs"}
PACK_KEYS = {"id", "name", "description", "unlock_type", "unlock_stars", "levels"}
LEVEL_KEYS = {"rows", "cols", "cells", "line_coords"}


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def check_level_text(text, expected_id):
    """Returns (problems, parsed JSON body or None)."""
    problems = []
    nl = text.find("\n")
    if nl < 0:
        return ["no line feed after the id"], None
    level_id = text[:nl]
    if level_id != expected_id:
        problems.append(f"id {level_id!r}, expected {expected_id!r}")
    body_text = text[nl + 1:]
    try:
        body = json.loads(body_text)
    except ValueError as e:
        return problems + [f"body is not JSON: {e}"], None
    if not isinstance(body, dict):
        return problems + ["body is not a JSON object"], None
    if body_text.rstrip("\n") != json.dumps(body, separators=(",", ":")):
        problems.append("body is not one compact JSON object")
    if set(body) != LEVEL_KEYS:
        problems.append(f"keys {sorted(body)}, expected {sorted(LEVEL_KEYS)}")
        return problems, None
    rows, cols, cells, lines = body["rows"], body["cols"], body["cells"], body["line_coords"]
    if not (is_int(rows) and is_int(cols) and rows > 0 and cols > 0):
        return problems + ["rows and cols must be positive integers"], None
    if (not isinstance(cells, list) or len(cells) != rows
            or any(not isinstance(r, list) or len(r) != cols for r in cells)):
        return problems + [f"cells is not {rows} rows of {cols}"], None
    if any(v not in (0, 1, 2) or not is_int(v) for r in cells for v in r):
        problems.append("cells hold a kind other than 0, 1 or 2")
    if not isinstance(lines, list) or not lines:
        return problems + ["line_coords is not a non-empty list"], None
    covered = {}
    ends = set()
    for k, line in enumerate(lines):
        name = f"line {k}"
        if not isinstance(line, list) or len(line) % 2 or not all(is_int(v) for v in line):
            problems.append(f"{name} is not a flat list of row, column pairs")
            continue
        pts = [(line[i], line[i + 1]) for i in range(0, len(line), 2)]
        if len(pts) < 3:
            problems.append(f"{name} has {len(pts)} cells, fewer than three")
        for r, c in pts:
            if not (0 <= r < rows and 0 <= c < cols):
                problems.append(f"{name} leaves the grid at {r}_{c}")
            elif cells[r][c] != 0:
                problems.append(f"{name} enters a cell of kind {cells[r][c]} at {r}_{c}")
            if (r, c) in covered:
                problems.append(f"{name} reuses {r}_{c} (also line {covered[(r, c)]})")
            covered[(r, c)] = k
        for (r0, c0), (r1, c1) in zip(pts, pts[1:]):
            if abs(r0 - r1) + abs(c0 - c1) != 1:
                problems.append(f"{name} jumps from {r0}_{c0} to {r1}_{c1}")
        for p in (pts[0], pts[-1]):
            if p in ends:
                problems.append(f"{name} shares the end point {p[0]}_{p[1]}")
            ends.add(p)
    missing = [(r, c) for r in range(rows) for c in range(cols)
               if cells[r][c] == 0 and (r, c) not in covered]
    if missing:
        problems.append(f"{len(missing)} normal cells uncovered, first {missing[0][0]}_{missing[0][1]}")
    return problems, body


def check_catalogue(assets):
    """Returns the (where, problem) list and the (level id, file) list."""
    problems = []
    levels = []
    path = os.path.join(assets, "catalogue.json")
    try:
        with open(path) as f:
            cat = json.load(f)
    except (OSError, ValueError) as e:
        return [("catalogue.json", str(e))], []
    if not isinstance(cat, dict) or set(cat) != {"bundles"} or not isinstance(cat["bundles"], list):
        return [("catalogue.json", 'expected {"bundles": [...]}')], []
    seen_ids = set()
    for b, bundle in enumerate(cat["bundles"]):
        where = f"bundle {b}"
        if not isinstance(bundle, dict) or set(bundle) != BUNDLE_KEYS:
            problems.append((where, f"keys must be {sorted(BUNDLE_KEYS)}"))
            continue
        if not isinstance(bundle["name"], str) or not bundle["name"]:
            problems.append((where, "name must be a non-empty string"))
        if bundle["item_style"] not in STYLES:
            problems.append((where, f"item_style {bundle['item_style']!r} is not one of {sorted(STYLES)}"))
        for pack in bundle["packs"]:
            if not isinstance(pack, dict) or set(pack) != PACK_KEYS:
                problems.append((where, f"pack keys must be {sorted(PACK_KEYS)}"))
                continue
            pid = pack["id"]
            where = f"pack {pid}"
            if not isinstance(pid, str) or not PACK_ID.match(pid):
                problems.append((where, "id must be lower-case words joined by _"))
                continue
            if pid in seen_ids:
                problems.append((where, "id used twice"))
            seen_ids.add(pid)
            for key in ("name", "description"):
                if not isinstance(pack[key], str) or not pack[key] or '"' in pack[key] or "\\" in pack[key]:
                    problems.append((where, f"{key} must be a non-empty string without quotes or backslashes"))
            if pack["unlock_type"] not in (0, 1) or not is_int(pack["unlock_type"]):
                problems.append((where, "unlock_type must be 0 or 1"))
            if not is_int(pack["unlock_stars"]) or pack["unlock_stars"] < 0:
                problems.append((where, "unlock_stars must be a non-negative integer"))
            if not isinstance(pack["levels"], list) or not pack["levels"]:
                problems.append((where, "levels must be a non-empty list"))
                continue
            for k, rel in enumerate(pack["levels"]):
                expected = f"levels/{pid}/{k + 1:03d}.txt"
                if rel != expected:
                    problems.append((where, f"level {k} is {rel!r}, expected {expected!r}"))
                levels.append((f"{pid}_{k + 1:03d}", rel))
    first = cat["bundles"][0]["packs"][0] if cat["bundles"] and cat["bundles"][0].get("packs") else None
    if first and first.get("unlock_type") != 0:
        problems.append((f"pack {first.get('id')}", "the first pack of the game must be open"))
    return problems, levels


def show(body):
    """The level as text: one mark per line, end points in brackets."""
    marks = "0123456789abcdefghijklmnopqrstuvwxyz"
    out = [["#" if v == 1 else " " if v == 2 else "." for v in row] for row in body["cells"]]
    ends = set()
    for k, line in enumerate(body["line_coords"]):
        pts = [(line[i], line[i + 1]) for i in range(0, len(line), 2)]
        for r, c in pts:
            out[r][c] = marks[k % len(marks)]
        ends.update((pts[0], pts[-1]))
    rows = ["".join(f"({ch})" if (r, c) in ends else f" {ch} " for c, ch in enumerate(row))
            for r, row in enumerate(out)]
    return "\n".join(rows) + f"\n{body['rows']}x{body['cols']}, {len(body['line_coords'])} lines"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets")))
    ap.add_argument("--solve", action="store_true")
    ap.add_argument("--budget", type=int, default=200000, help="solver nodes per level with --solve")
    ap.add_argument("--show")
    args = ap.parse_args()

    problems, levels = check_catalogue(args.assets)
    bodies = {}
    for level_id, rel in levels:
        try:
            with open(os.path.join(args.assets, rel), encoding="utf-8", newline="") as f:
                text = f.read()
        except OSError as e:
            problems.append((rel, str(e)))
            continue
        found, body = check_level_text(text, level_id)
        problems.extend((rel, p) for p in found)
        if body is not None and not found:
            bodies[level_id] = body
    if args.show:
        if args.show not in bodies:
            print(f"no valid level {args.show}")
            return 1
        print(show(bodies[args.show]))
        return 0
    not_unique = 0
    if args.solve:
        from solver import count_level
        for level_id, body in bodies.items():
            count, nodes = count_level(body, 2, args.budget)
            if count != 1:
                not_unique += 1
                state = "unproven" if count is None else f"{count} solutions" if count else "no solution"
                print(f"{level_id}: {state} ({nodes} nodes)")
                if count == 0:
                    problems.append((level_id, "the solver finds no solution"))
    for where, p in problems:
        print(f"{where}: {p}")
    print(f"{len(levels)} levels checked, {len(problems)} problems"
          + (f", {len(bodies) - not_unique} of {len(bodies)} with exactly one solution" if args.solve else ""))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
