/*
 * Counts solutions by backtracking. NextColour marks a colour's first end, and WalkColour extends
 * the path cell by cell until it meets the second end, then hands over to NextColour for the
 * following colour. When no colour is left, the combination counts if no open cell is unused. The
 * calls share one used grid, so each must undo its own marks before returning.
 */
#pragma once
// An independent counter for tiny boards: it walks every simple path of each colour in turn and
// counts the combinations that cover every normal cell. Slow and obviously right.
#include <vector>

#include "puzzle/Puzzle.h"

namespace puzzletest {

inline void WalkColour(const Larkspur::Tanglewire::Puzzle& p, std::vector<bool>& used, size_t colour, int at,
                       int& count, int cap);

inline void NextColour(const Larkspur::Tanglewire::Puzzle& p, std::vector<bool>& used, size_t colour,
                       int& count, int cap) {
    // The cap limits the result: with a cap of 1 the answer is 0 or 1, and once it is reached no
    // further colour is begun.
    if (count >= cap) return;
    if (colour == p.ends.size()) {
        for (int i = 0; i < p.CellCount(); ++i)
            if (p.IsOpen(i) && !used[static_cast<size_t>(i)]) return;
        ++count;
        return;
    }
    const int a = p.ends[colour].first;
    used[static_cast<size_t>(a)] = true;
    WalkColour(p, used, colour, a, count, cap);
    used[static_cast<size_t>(a)] = false;
}

inline void WalkColour(const Larkspur::Tanglewire::Puzzle& p, std::vector<bool>& used, size_t colour, int at,
                       int& count, int cap) {
    if (at == p.ends[colour].second) {
        NextColour(p, used, colour + 1, count, cap);
        return;
    }
    // Cells are numbered row by row: with 3 columns, cell 5 is row 1, column 2.
    const int r = at / p.cols;
    const int c = at % p.cols;
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& s : steps) {
        const int rr = r + s[0];
        const int cc = c + s[1];
        if (rr < 0 || rr >= p.rows || cc < 0 || cc >= p.cols) continue;
        const int next = rr * p.cols + cc;
        if (!p.IsOpen(next) || used[static_cast<size_t>(next)]) continue;
        // Other colours' end points are never entered.
        bool otherEnd = false;
        // The colour's own second end is let through, since entering it is how its path finishes.
        for (size_t k = 0; k < p.ends.size(); ++k)
            if (k != colour && (p.ends[k].first == next || p.ends[k].second == next)) otherEnd = true;
        if (otherEnd) continue;
        used[static_cast<size_t>(next)] = true;
        WalkColour(p, used, colour, next, count, cap);
        used[static_cast<size_t>(next)] = false;
    }
}

inline int BruteForceCount(const Larkspur::Tanglewire::Puzzle& p, int cap) {
    std::vector<bool> used(static_cast<size_t>(p.CellCount()), false);
    int count = 0;
    NextColour(p, used, 0, count, cap);
    return count;
}

}  // namespace puzzletest
