"""Board outlines and obstacles for the shaped packs.

Each maker takes the board size and a seeded random source and returns the
cell kinds (0 normal, 1 block, 2 blank). Blanks carve the outline, blocks sit
inside it as stones the lines must go around.
"""

NORMAL, BLOCK, BLANK = 0, 1, 2


def _grid(n, kind=NORMAL):
    return [[kind] * n for _ in range(n)]


def ring(n, rng):
    g = _grid(n)
    h = max(2, n // 3)
    lo = (n - h) // 2
    for r in range(lo, lo + h):
        for c in range(lo, lo + h):
            g[r][c] = BLANK
    return g


def cross(n, rng):
    g = _grid(n)
    k = max(2, n // 4)
    for r in range(n):
        for c in range(n):
            if (r < k or r >= n - k) and (c < k or c >= n - k):
                g[r][c] = BLANK
    return g


def octagon(n, rng):
    g = _grid(n)
    k = max(2, n // 3)
    for r in range(n):
        for c in range(n):
            rr = min(r, n - 1 - r)
            cc = min(c, n - 1 - c)
            if rr + cc < k:
                g[r][c] = BLANK
    return g


def stones(n, rng):
    g = _grid(n)
    want = max(3, n * n // 14)
    tries = 0
    placed = 0
    while placed < want and tries < 1000:
        tries += 1
        r, c = rng.randrange(n), rng.randrange(n)
        if any(g[rr][cc] != NORMAL
               for rr in range(max(0, r - 1), min(n, r + 2))
               for cc in range(max(0, c - 1), min(n, c + 2))):
            continue
        g[r][c] = BLOCK
        placed += 1
    return g


def pillars(n, rng):
    g = _grid(n)
    off = 1 if n % 3 == 1 else 2 if n % 3 == 2 else 1
    for r in range(off, n - 1, 3):
        for c in range(off, n - 1, 3):
            if rng.random() < 0.8:
                g[r][c] = BLOCK
    return g


def walled_rooms(n, rng):
    # a wall of blocks down the middle with two doors in it
    g = _grid(n)
    mid = n // 2
    for r in range(n):
        g[r][mid] = BLOCK
    doors = rng.sample(range(1, n - 1), 2)
    for r in doors:
        g[r][mid] = NORMAL
    return g


def notched(n, rng):
    # bites out of the edges
    g = _grid(n)
    for side in range(4):
        w = rng.randint(2, max(2, n // 3))
        d = rng.randint(1, 2)
        start = rng.randint(2, max(2, n - 2 - w))
        for a in range(start, start + w):
            for b in range(d):
                if side == 0:
                    g[b][a] = BLANK
                elif side == 1:
                    g[n - 1 - b][a] = BLANK
                elif side == 2:
                    g[a][b] = BLANK
                else:
                    g[a][n - 1 - b] = BLANK
    return g


def corner_cut(n, rng):
    # an L-shaped board: one quadrant missing
    g = _grid(n)
    k = n // 2 - (1 if n >= 10 else 0)
    qr, qc = rng.choice([(0, 0), (0, 1), (1, 0), (1, 1)])
    for r in range(k):
        for c in range(k):
            g[r if qr == 0 else n - 1 - r][c if qc == 0 else n - 1 - c] = BLANK
    return g


def hourglass(n, rng):
    # the sides step in towards a narrow waist
    g = _grid(n)
    deepest = max(2, n // 3)
    for r in range(n):
        depth = max(0, min(deepest, min(r, n - 1 - r) - 1))
        for c in range(depth):
            g[r][c] = BLANK
            g[r][n - 1 - c] = BLANK
    return g


def _sprinkle(g, rng, count):
    """Adds a few lone blocks inside the outline."""
    n = len(g)
    tries = 0
    while count > 0 and tries < 500:
        tries += 1
        r, c = rng.randrange(n), rng.randrange(n)
        if any(g[rr][cc] != NORMAL
               for rr in range(max(0, r - 1), min(n, r + 2))
               for cc in range(max(0, c - 1), min(n, c + 2))):
            continue
        g[r][c] = BLOCK
        count -= 1
    return g


def ring_with_stones(n, rng):
    return _sprinkle(ring(n, rng), rng, max(1, n // 4))


def cross_with_stones(n, rng):
    return _sprinkle(cross(n, rng), rng, max(1, n // 4))


def octagon_with_stones(n, rng):
    return _sprinkle(octagon(n, rng), rng, max(1, n // 4))


def corner_cut_with_stones(n, rng):
    return _sprinkle(corner_cut(n, rng), rng, max(1, n // 5))


MAKERS = {
    "ring": ring,
    "cross": cross,
    "octagon": octagon,
    "stones": stones,
    "pillars": pillars,
    "walled_rooms": walled_rooms,
    "notched": notched,
    "corner_cut": corner_cut,
    "hourglass": hourglass,
    "ring_with_stones": ring_with_stones,
    "cross_with_stones": cross_with_stones,
    "octagon_with_stones": octagon_with_stones,
    "corner_cut_with_stones": corner_cut_with_stones,
}


def usable(g):
    """Normal cells form one piece and each has two normal neighbours (a cell
    with one would force an end point onto it)."""
    n_rows, n_cols = len(g), len(g[0])
    normal = [(r, c) for r in range(n_rows) for c in range(n_cols) if g[r][c] == NORMAL]
    if not normal:
        return False

    def around(r, c):
        for rr, cc in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)):
            if 0 <= rr < n_rows and 0 <= cc < n_cols and g[rr][cc] == NORMAL:
                yield rr, cc

    if any(sum(1 for _ in around(r, c)) < 2 for r, c in normal):
        return False
    seen = {normal[0]}
    stack = [normal[0]]
    while stack:
        for nb in around(*stack.pop()):
            if nb not in seen:
                seen.add(nb)
                stack.append(nb)
    return len(seen) == len(normal)


def show(g):
    return "\n".join("".join(".# "[k] for k in row) for row in g)
