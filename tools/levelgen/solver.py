"""Counts the full-cover solutions of a line puzzle, stopping at a limit.

A solution joins every pair of end points by a path of orthogonal steps so
that every normal cell is used exactly once. The search works on the links
between neighbouring cells (on, off or open) and on the set of colours each
cell may still take, and after every decision it runs these rules to a fixed
point:
  * degree: an end point takes one link, any other cell exactly two, so a
    cell with just enough open links takes them all (dead ends fail here);
  * colour: linked cells share a colour, and a link between cells with no
    colour in common is off;
  * no loops: a link that would join the two ends of one chain is off;
  * reach: a colour survives only on cells that its first end point reaches
    through open links and cells allowing it, and its second end point must
    be among them (pairs that cannot meet fail, and pockets no pair can fill
    lose every colour and fail).
It then branches on the open links of the cell with the least slack.
Colour sets and the open links are bit masks over cells, so a reach test is a
handful of big-integer shifts per step rather than a walk in Python.
"""

import sys

UNK, ON, OFF = 0, 1, 2


class _Fail(Exception):
    pass


class _LimitReached(Exception):
    pass


class _BudgetExceeded(Exception):
    pass


def neighbours(rows, cols, passable):
    """Passable orthogonal neighbours of every cell (empty for walls)."""
    out = []
    for i in range(rows * cols):
        r, c = divmod(i, cols)
        adj = []
        if r > 0:
            adj.append(i - cols)
        if r < rows - 1:
            adj.append(i + cols)
        if c > 0:
            adj.append(i - 1)
        if c < cols - 1:
            adj.append(i + 1)
        out.append([j for j in adj if passable[j]] if passable[i] else [])
    return out


def count_solutions(rows, cols, cells, pairs, limit=2, max_nodes=None,
                    want_solutions=False):
    """Returns (count, nodes, solutions).

    count is min(number of solutions, limit), or None when max_nodes search
    nodes were spent first. pairs holds the (a, b) end points as flat indices
    r * cols + c; cells holds the kinds, 0 being the only passable one.
    solutions has, for each solution found (only with want_solutions), the
    paths from a to b as lists of flat indices.
    """
    n = rows * cols
    passable = [cells[i // cols][i % cols] == 0 for i in range(n)]
    edges = []
    cell_nb = [[] for _ in range(n)]  # (link, neighbour) per cell
    for i in range(n):
        if not passable[i]:
            continue
        r, c = divmod(i, cols)
        for j in ((i + 1) if c < cols - 1 else -1, (i + cols) if r < rows - 1 else -1):
            if j >= 0 and passable[j]:
                e = len(edges)
                edges.append((i, j))
                cell_nb[i].append((e, j))
                cell_nb[j].append((e, i))
    npairs = len(pairs)
    need = [2 if passable[i] else 0 for i in range(n)]
    full = (1 << npairs) - 1
    dom = [full if passable[i] else 0 for i in range(n)]
    for p, (a, b) in enumerate(pairs):
        if a == b or not passable[a] or not passable[b] or need[a] == 1 or need[b] == 1:
            return 0, 0, []
        need[a] = need[b] = 1
        dom[a] = dom[b] = 1 << p
    state = [UNK] * len(edges)
    deg_on = [0] * n
    deg_open = [len(cell_nb[i]) for i in range(n)]
    chain_end = list(range(n))  # for a chain end: the cell at its far end
    colmask = [0] * npairs
    for i in range(n):
        for p in range(npairs):
            if dom[i] >> p & 1:
                colmask[p] |= 1 << i
    # open links as two masks: bit i of the first is the link i -> i+1,
    # bit i of the second the link i -> i+cols
    edge_bit = []
    open_mask = [0, 0]
    for i, j in edges:
        k = 0 if j == i + 1 else 1
        edge_bit.append((k, 1 << i))
        open_mask[k] |= 1 << i
    trail = []
    queue = []
    queued = [False] * n
    nodes = 0
    count = 0
    found = []

    def push(i):
        if not queued[i]:
            queued[i] = True
            queue.append(i)

    def set_dom(i, nd):
        if nd == 0:
            raise _Fail
        old = dom[i]
        trail.append((1, i, old))
        dom[i] = nd
        gone = old & ~nd
        clear = ~(1 << i)
        while gone:
            low = gone & -gone
            gone ^= low
            colmask[low.bit_length() - 1] &= clear
        push(i)

    def set_link(e, v):
        s = state[e]
        if s != UNK:
            if s != v:
                raise _Fail
            return
        i, j = edges[e]
        trail.append((0, e, v))
        state[e] = v
        deg_open[i] -= 1
        deg_open[j] -= 1
        if v == OFF:
            k, bit = edge_bit[e]
            open_mask[k] &= ~bit
        else:
            deg_on[i] += 1
            deg_on[j] += 1
            if deg_on[i] > need[i] or deg_on[j] > need[j]:
                raise _Fail
            a = chain_end[i]
            b = chain_end[j]
            if a == j:
                raise _Fail
            trail.append((2, a, chain_end[a]))
            trail.append((2, b, chain_end[b]))
            chain_end[a] = b
            chain_end[b] = a
            nd = dom[i] & dom[j]
            if nd != dom[i]:
                set_dom(i, nd)
            if nd != dom[j]:
                set_dom(j, nd)
            for f, k in cell_nb[a]:
                if k == b:
                    if state[f] == UNK:
                        set_link(f, OFF)
                    break
        push(i)
        push(j)

    def propagate():
        while queue:
            i = queue.pop()
            queued[i] = False
            di = dom[i]
            for e, j in cell_nb[i]:
                s = state[e]
                if s == ON:
                    nd = dom[j] & di
                    if nd != dom[j]:
                        set_dom(j, nd)
                elif s == UNK and not (di & dom[j]):
                    set_link(e, OFF)
            on = deg_on[i]
            opn = deg_open[i]
            nd = need[i]
            if on + opn < nd:
                raise _Fail
            if opn:
                if on == nd:
                    for e, j in cell_nb[i]:
                        if state[e] == UNK:
                            set_link(e, OFF)
                elif on + opn == nd:
                    for e, j in cell_nb[i]:
                        if state[e] == UNK:
                            set_link(e, ON)

    def prune_unreachable():
        changed = False
        east, south = open_mask
        for p in range(npairs):
            a, b = pairs[p]
            if chain_end[a] == b:
                continue
            allowed = colmask[p]
            reach = 1 << a
            while True:
                grow = (reach | ((reach & east) << 1) | ((reach >> 1) & east)
                        | ((reach & south) << cols) | ((reach >> cols) & south)) & allowed
                if grow == reach:
                    break
                reach = grow
            if not (reach >> b) & 1:
                raise _Fail
            rest = allowed & ~reach
            if rest:
                keep = ~(1 << p)
                while rest:
                    low = rest & -rest
                    rest ^= low
                    i = low.bit_length() - 1
                    set_dom(i, dom[i] & keep)
                changed = True
        return changed

    def settle():
        propagate()
        while prune_unreachable():
            propagate()

    def undo(mark):
        while len(trail) > mark:
            t = trail.pop()
            kind = t[0]
            if kind == 0:
                e = t[1]
                i, j = edges[e]
                state[e] = UNK
                deg_open[i] += 1
                deg_open[j] += 1
                if t[2] == ON:
                    deg_on[i] -= 1
                    deg_on[j] -= 1
                else:
                    k, bit = edge_bit[e]
                    open_mask[k] |= bit
            elif kind == 1:
                i = t[1]
                back = t[2] & ~dom[i]
                dom[i] = t[2]
                bit = 1 << i
                while back:
                    low = back & -back
                    back ^= low
                    colmask[low.bit_length() - 1] |= bit
            else:
                chain_end[t[1]] = t[2]

    def record():
        sol = []
        for a, b in pairs:
            path = [a]
            prev, cur = -1, a
            while cur != b:
                for e, j in cell_nb[cur]:
                    if state[e] == ON and j != prev:
                        prev, cur = cur, j
                        break
                path.append(cur)
            sol.append(path)
        found.append(sol)

    def try_branch(off, on):
        mark = len(trail)
        try:
            for f in off:
                set_link(f, OFF)
            set_link(on, ON)
            settle()
        except _Fail:
            queue.clear()
            for q in range(n):
                queued[q] = False
            undo(mark)
            return
        search()
        undo(mark)

    def search():
        nonlocal nodes, count
        nodes += 1
        if max_nodes is not None and nodes > max_nodes:
            raise _BudgetExceeded
        # The first cell (row by row) with the least slack keeps the decided
        # part of the board compact, which finds contradictions early.
        best = -1
        best_k = 99
        for i in range(n):
            if deg_open[i] and deg_on[i] < need[i]:
                k = deg_open[i] - (need[i] - deg_on[i])
                if k < best_k:
                    best_k = k
                    best = i
                    if k == 0:
                        break
        if best < 0:
            # every cell has its degree and no loop was made: a solution
            count += 1
            if want_solutions:
                record()
            if count >= limit:
                raise _LimitReached
            return
        opts = [e for e, j in cell_nb[best] if state[e] == UNK]
        for idx, e in enumerate(opts):
            try_branch(opts[:idx], e)

    old_limit = sys.getrecursionlimit()
    sys.setrecursionlimit(max(old_limit, 8 * n + 200))
    try:
        for i in range(n):
            if passable[i]:
                push(i)
        settle()
        search()
    except _Fail:
        return 0, nodes, found
    except _LimitReached:
        pass
    except _BudgetExceeded:
        return None, nodes, found
    finally:
        sys.setrecursionlimit(old_limit)
    return count, nodes, found


def level_pairs(level):
    cols = level["cols"]
    return [(ln[0] * cols + ln[1], ln[-2] * cols + ln[-1]) for ln in level["line_coords"]]


def count_level(level, limit=2, max_nodes=None):
    """Counts solutions of a level's JSON object; returns (count, nodes)."""
    count, nodes, _ = count_solutions(level["rows"], level["cols"], level["cells"],
                                      level_pairs(level), limit, max_nodes)
    return count, nodes
