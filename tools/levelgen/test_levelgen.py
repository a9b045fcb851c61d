#!/usr/bin/env python3
"""Tests of the solver, the level checker and the generator's output."""

import json
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check  # noqa: E402
import generate  # noqa: E402
from solver import count_solutions, neighbours  # noqa: E402


def brute_force(rows, cols, cells, pairs):
    """Every way to route the pairs one after another, kept when all normal
    cells end up used."""
    n = rows * cols
    passable = [cells[i // cols][i % cols] == 0 for i in range(n)]
    nbrs = neighbours(rows, cols, passable)
    used = [not p for p in passable]
    for a, b in pairs:
        used[a] = used[b] = True
    total = 0

    def walk(k, cur):
        nonlocal total
        if k == len(pairs):
            total += all(used)
            return
        for j in nbrs[cur]:
            if j == pairs[k][1]:
                walk(k + 1, pairs[k + 1][0] if k + 1 < len(pairs) else None)
            elif not used[j]:
                used[j] = True
                walk(k, j)
                used[j] = False

    walk(0, pairs[0][0])
    return total


EXAMPLE = ('{"rows":3,"cols":3,"cells":[[0,0,0],[0,0,0],[0,0,0]],'
           '"line_coords":[[0,0,0,1,0,2,1,2,2,2],[1,1,1,0,2,0,2,1]]}')


class SolverTest(unittest.TestCase):
    def test_counts_match_brute_force_on_small_boards(self):
        rng = random.Random(7)
        seen = set()
        for _ in range(600):
            rows, cols = rng.randint(2, 4), rng.randint(2, 5)
            cells = [[0 if rng.random() > 0.15 else rng.choice([1, 2]) for _ in range(cols)]
                     for _ in range(rows)]
            free = [i for i in range(rows * cols) if cells[i // cols][i % cols] == 0]
            if len(free) < 2:
                continue
            k = rng.randint(1, min(4, len(free) // 2))
            pts = rng.sample(free, 2 * k)
            pairs = [(pts[2 * i], pts[2 * i + 1]) for i in range(k)]
            want = brute_force(rows, cols, cells, pairs)
            got, _, _ = count_solutions(rows, cols, cells, pairs, limit=1000)
            self.assertEqual(got, want, (rows, cols, cells, pairs))
            seen.add(min(want, 2))
        self.assertEqual(seen, {0, 1, 2}, "the sample should hold all three outcomes")

    def test_limit_budget_and_returned_solution(self):
        open_board = [[0] * 4 for _ in range(4)]
        # one pair at the two ends of the top row of an open 4x4 has many routes
        self.assertEqual(count_solutions(4, 4, open_board, [(0, 3)], limit=2)[0], 2)
        self.assertIsNone(count_solutions(4, 4, open_board, [(0, 3)], limit=10 ** 6, max_nodes=3)[0])
        body = json.loads(EXAMPLE)
        pairs = [(0, 8), (4, 7)]
        count, _, sols = count_solutions(3, 3, body["cells"], pairs, want_solutions=True)
        self.assertEqual(count, 1)
        self.assertEqual(sols, [[[0, 1, 2, 5, 8], [4, 3, 6, 7]]])


class CheckTest(unittest.TestCase):
    def test_example_level_is_valid(self):
        problems, body = check.check_level_text("p_001\n" + EXAMPLE + "\n", "p_001")
        self.assertEqual(problems, [])
        self.assertEqual(body["rows"], 3)

    def test_broken_levels_are_reported(self):
        def text(body):
            return "p_001\n" + body

        cases = [
            ("wrong id", "p_002\n" + EXAMPLE, "id"),
            ("no line feed", EXAMPLE, "line feed"),
            ("spaced JSON", text(json.dumps(json.loads(EXAMPLE))), "compact"),
            ("jump", text(EXAMPLE.replace("[0,0,0,1,0,2,1,2,2,2]", "[0,0,0,1,0,2,2,2]")), "jumps"),
            ("uncovered", text(EXAMPLE.replace(",2,0,2,1]", ",2,0]")), "uncovered"),
            ("two-cell line", text(EXAMPLE.replace("[1,1,1,0,2,0,2,1]", "[1,1,1,0],[2,0,2,1]")),
             "fewer than three"),
            ("block entered", text(EXAMPLE.replace("[0,0,0]]", "[0,1,0]]")), "kind 1"),
            ("reused cell", text(EXAMPLE.replace("[1,1,1,0,2,0,2,1]", "[1,1,1,0,2,0,2,1,2,2]")), "reuses"),
            ("missing key", text('{"rows":3,"cols":3,"cells":[[0,0,0],[0,0,0],[0,0,0]]}'), "keys"),
        ]
        for name, level, needle in cases:
            with self.subTest(name):
                problems, _ = check.check_level_text(level, "p_001")
                self.assertTrue(any(needle in p for p in problems), problems)


class GeneratorTest(unittest.TestCase):
    def test_generated_levels_are_valid_and_unique(self):
        for pack, index in ((generate.BUNDLES[0]["packs"][1], 29), (generate.BUNDLES[2]["packs"][0], 3)):
            with self.subTest(pack["id"]):
                n, shape, cells, lines = generate.level_plan(pack, index)
                res = generate.make_level((pack["id"], index, n, shape, cells, lines))
                text = generate.level_text("x_001", n, cells, res["paths"])
                problems, body = check.check_level_text(text, "x_001")
                self.assertEqual(problems, [])
                self.assertEqual(res["status"], "unique")
                pairs = [(p[0], p[-1]) for p in res["paths"]]
                self.assertEqual(count_solutions(n, n, cells, pairs)[0], 1)

    def test_same_seed_same_level(self):
        pack = generate.BUNDLES[1]["packs"][0]
        task = (pack["id"], 5) + generate.level_plan(pack, 5)
        self.assertEqual(generate.make_level(task)["paths"], generate.make_level(task)["paths"])


if __name__ == "__main__":
    unittest.main()
