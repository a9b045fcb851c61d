"""Random covers of a board by paths, the raw material of a level.

The cover is walked by a Markov chain of local moves that keep it a set of
vertex-disjoint paths over every normal cell:
  * bite: a path end steps onto a cell of its own path and the loop it closes
    is flipped, which moves the end (keeps the path count);
  * steal: a path end steps onto another path, which is cut there; the end
    takes one side and the other side stays a path of its own (keeps the
    count, or merges two paths when the cell was an end).
Starting from single cells, merges bring the count down to the target and the
chain then keeps stirring until the cover passes the shape rules.
"""

import math

from solver import neighbours


class Cover:
    def __init__(self, rows, cols, cells):
        self.rows, self.cols = rows, cols
        n = rows * cols
        self.passable = [cells[i // cols][i % cols] == 0 for i in range(n)]
        self.nbrs = neighbours(rows, cols, self.passable)
        self.paths = [[i] for i in range(n) if self.passable[i]]
        self.owner = {}
        for k, p in enumerate(self.paths):
            self.owner[p[0]] = k
        # summed energy of all paths; zero means every path is clean
        self.total = sum(self.energy(p) for p in self.paths)

    def _reindex(self, k):
        for x in self.paths[k]:
            self.owner[x] = k

    def _drop(self, k):
        last = len(self.paths) - 1
        if k != last:
            self.paths[k] = self.paths[last]
            self._reindex(k)
        self.paths.pop()

    def energy(self, path):
        e = self_touches(path, self.nbrs) * 4
        if len(path) < 3:
            e += 3
        return e

    def step(self, rng, target, beta=0.75, short_bias=0.3):
        """One proposed move, kept with the Metropolis rule on the energy
        (self-touching paths and paths under three cells cost)."""
        paths = self.paths
        if short_bias and rng.random() < short_bias:
            shorts = [k for k, p in enumerate(paths) if len(p) < 3]
            k = rng.choice(shorts) if shorts else rng.randrange(len(paths))
        else:
            k = rng.randrange(len(paths))
        P = paths[k]
        flip = len(P) > 1 and rng.random() < 0.5
        e = P[0] if flip else P[-1]
        if not self.nbrs[e]:
            return
        n = rng.choice(self.nbrs[e])
        q = self.owner[n]
        if q == k:
            newP = P[::-1] if flip else list(P)
            if len(newP) >= 2 and n == newP[-2]:
                return
            i = newP.index(n)
            newP[i + 1:] = newP[:i:-1]
            dE = self.energy(newP) - self.energy(P)
            if dE > 0 and rng.random() >= math.exp(-beta * dE):
                return
            paths[k] = newP
            self.total += dE
            return
        Q = paths[q]
        i = Q.index(n)
        if rng.random() < 0.5:
            taken, rest = Q[i:], Q[:i]
        else:
            taken, rest = Q[i::-1], Q[i + 1:]
        if not rest and len(paths) <= target:
            return
        newP = (P[::-1] if flip else list(P)) + taken
        dE = self.energy(newP) - self.energy(P) - self.energy(Q)
        if rest:
            dE += self.energy(rest)
        # merging is how the count comes down, so it is never refused
        if rest and dE > 0 and rng.random() >= math.exp(-beta * dE):
            return
        paths[k] = newP
        self.total += dE
        for x in taken:
            self.owner[x] = k
        if rest:
            paths[q] = rest
        else:
            self._drop(q)

    def clean(self):
        """No path under three cells and none touching itself."""
        return self.total == 0

    def lines(self):
        return [list(p) for p in self.paths]


def self_touches(path, nbrs):
    """Pairs of cells of one path that are neighbours without being consecutive."""
    pos = {x: i for i, x in enumerate(path)}
    hits = 0
    for i, x in enumerate(path):
        for y in nbrs[x]:
            j = pos.get(y)
            if j is not None and j > i + 1:
                hits += 1
    return hits


def is_straight(path, cols):
    return len({x // cols for x in path}) == 1 or len({x % cols for x in path}) == 1
