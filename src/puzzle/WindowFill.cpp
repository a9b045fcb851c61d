#include "puzzle/WindowFill.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>

#include "puzzle/LinkFirst.h"
#include "puzzle/Random.h"

namespace Larkspur::Tanglewire {

namespace {

size_t At(int i) {
    return static_cast<size_t>(i);
}

// The open neighbours of a cell; returns how many.
int OpenNeighbours(const Puzzle& p, int cell, int out[4]) {
    const int r = cell / p.cols;
    const int c = cell % p.cols;
    int count = 0;
    if (r > 0 && p.IsOpen(cell - p.cols)) out[count++] = cell - p.cols;
    if (r + 1 < p.rows && p.IsOpen(cell + p.cols)) out[count++] = cell + p.cols;
    if (c > 0 && p.IsOpen(cell - 1)) out[count++] = cell - 1;
    if (c + 1 < p.cols && p.IsOpen(cell + 1)) out[count++] = cell + 1;
    return count;
}

// Negotiated routing: each round every line takes its cheapest way given the others, a cell's
// price rising with the lines on it now and with every round it was fought over. Lines that must
// go round each other's end points can keep fighting over a few cells for a long time, so the
// routing stops after a few rounds and leaves what is still shared to the windows.
class Router {
public:
    Router(const Puzzle& p, PuzzleRandom& random)
        : p_(p),
          random_(random),
          endOf_(At(p.CellCount()), -1),
          history_(At(p.CellCount()), 0.0),
          usage_(At(p.CellCount()), 0) {
        for (size_t c = 0; c < p.ends.size(); ++c)
            endOf_[At(p.ends[c].first)] = endOf_[At(p.ends[c].second)] = static_cast<int>(c);
    }

    // False when some pair cannot be joined even through other lines.
    bool Route(Solution& paths, int rounds) {
        const int lines = static_cast<int>(p_.ends.size());
        std::vector<int> order(At(lines));
        for (int c = 0; c < lines; ++c) order[At(c)] = c;
        // Short lines first, give or take: each try lays them in a slightly different order.
        std::vector<int> key(At(lines));
        for (int c = 0; c < lines; ++c) key[At(c)] = Span(c) + static_cast<int>(random_.Below(4));
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key[At(a)] < key[At(b)]; });
        paths.assign(At(lines), {});
        for (int round = 0; round < rounds; ++round) {
            for (int c : order) {
                for (int cell : paths[At(c)]) --usage_[At(cell)];
                paths[At(c)] = Cheapest(c);
                if (paths[At(c)].empty()) return false;
                for (int cell : paths[At(c)]) ++usage_[At(cell)];
            }
            bool shared = false;
            for (int cell = 0; cell < p_.CellCount(); ++cell) {
                if (usage_[At(cell)] > 1) {
                    shared = true;
                    history_[At(cell)] += usage_[At(cell)] - 1;
                }
            }
            if (!shared) break;
            pressure_ *= 1.5;
        }
        return true;
    }

    // Two lines still sharing a cell usually cross: one of them has to go round an end point of
    // the other, which a negotiation of short ways is slow to find. Both are taken up and laid
    // again one after the other through free cells only, in either order, and kept when both fit.
    // True when no cell is shared any more.
    bool Untangle(Solution& paths) {
        for (bool moved = true; moved;) {
            moved = false;
            for (size_t x = 0; x < paths.size(); ++x) {
                for (size_t y = 0; y < paths.size(); ++y) {
                    if (x == y || !Share(paths[x], paths[y])) continue;
                    if (Relay(paths, static_cast<int>(x), static_cast<int>(y)) ||
                        Relay(paths, static_cast<int>(y), static_cast<int>(x)))
                        moved = true;
                }
            }
        }
        for (int cell = 0; cell < p_.CellCount(); ++cell)
            if (usage_[At(cell)] > 1) return false;
        return true;
    }

private:
    bool Share(const Path& a, const Path& b) const {
        for (int cell : a)
            if (usage_[At(cell)] > 1 && std::find(b.begin(), b.end(), cell) != b.end()) return true;
        return false;
    }

    // Lays `first` then `second` again through cells no other line holds; keeps the old ways
    // when either does not fit.
    bool Relay(Solution& paths, int first, int second) {
        for (int c : {first, second})
            for (int cell : paths[At(c)]) --usage_[At(cell)];
        closed_ = true;
        Path a = Cheapest(first);
        for (int cell : a) ++usage_[At(cell)];
        Path b = a.empty() ? Path{} : Cheapest(second);
        closed_ = false;
        for (int cell : a) --usage_[At(cell)];
        const bool fits = !a.empty() && !b.empty();
        if (fits) {
            paths[At(first)] = std::move(a);
            paths[At(second)] = std::move(b);
        }
        for (int c : {first, second})
            for (int cell : paths[At(c)]) ++usage_[At(cell)];
        return fits;
    }

    int Span(int c) const {
        const auto [a, b] = p_.ends[At(c)];
        return std::abs(a / p_.cols - b / p_.cols) + std::abs(a % p_.cols - b % p_.cols);
    }

    Path Cheapest(int c) {
        const auto [from, to] = p_.ends[At(c)];
        const int n = p_.CellCount();
        std::vector<double> cost(At(n), std::numeric_limits<double>::infinity());
        std::vector<int> back(At(n), -1);
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        cost[At(from)] = 0;
        open.push({0.0, from});
        while (!open.empty()) {
            const auto [d, cell] = open.top();
            open.pop();
            if (d > cost[At(cell)]) continue;
            if (cell == to) break;
            int next[4];
            const int count = OpenNeighbours(p_, cell, next);
            for (int k = 0; k < count; ++k) {
                const int v = next[k];
                if (endOf_[At(v)] >= 0 && endOf_[At(v)] != c) continue;
                if (closed_ && usage_[At(v)] > 0) continue;
                const double step = (1.0 + history_[At(v)]) * (1.0 + pressure_ * usage_[At(v)]);
                if (d + step < cost[At(v)]) {
                    cost[At(v)] = d + step;
                    back[At(v)] = cell;
                    open.push({d + step, v});
                }
            }
        }
        if (cost[At(to)] == std::numeric_limits<double>::infinity()) return {};
        Path path{to};
        while (path.back() != from) path.push_back(back[At(path.back())]);
        std::reverse(path.begin(), path.end());
        return path;
    }

    const Puzzle& p_;
    PuzzleRandom& random_;
    std::vector<int> endOf_;
    std::vector<double> history_;
    std::vector<int> usage_;
    double pressure_ = 0.5;
    bool closed_ = false;
};

// A rectangle of the board posed as a board of its own: its empty cells must be covered, each
// stretch of a line inside it becomes a pair joined again inside it, and a line's single cells
// there (a corner it only clips) stay where they are as blocks.
struct Window {
    int row = 0;
    int col = 0;
    Puzzle puzzle;
    struct Stretch {
        int line;
        size_t first;
        size_t last;
    };
    std::vector<Stretch> stretches;

    // Cells of the board it takes in; none means the whole rectangle.
    const std::vector<bool>* mask = nullptr;

    bool Holds(const Puzzle& board, int cell) const {
        const int r = cell / board.cols - row;
        const int c = cell % board.cols - col;
        return r >= 0 && r < puzzle.rows && c >= 0 && c < puzzle.cols &&
               (mask == nullptr || (*mask)[At(cell)]);
    }
    int Local(const Puzzle& board, int cell) const {
        return (cell / board.cols - row) * puzzle.cols + cell % board.cols - col;
    }
    int Global(const Puzzle& board, int local) const {
        return (local / puzzle.cols + row) * board.cols + local % puzzle.cols + col;
    }
};

Window Cut(const Puzzle& board, const Solution& paths, int row, int col, int rows, int cols,
           const std::vector<bool>* mask = nullptr) {
    Window w;
    w.row = row;
    w.col = col;
    w.mask = mask;
    w.puzzle.rows = rows;
    w.puzzle.cols = cols;
    w.puzzle.kinds.resize(At(rows * cols));
    for (int local = 0; local < rows * cols; ++local) {
        const int cell = w.Global(board, local);
        w.puzzle.kinds[At(local)] = w.Holds(board, cell) ? board.kinds[At(cell)] : 1;
    }
    for (size_t line = 0; line < paths.size(); ++line) {
        const Path& path = paths[line];
        for (size_t i = 0; i < path.size();) {
            if (!w.Holds(board, path[i])) {
                ++i;
                continue;
            }
            size_t last = i;
            while (last + 1 < path.size() && w.Holds(board, path[last + 1])) ++last;
            if (last == i) {
                w.puzzle.kinds[At(w.Local(board, path[i]))] = 1;
            } else {
                w.stretches.push_back({static_cast<int>(line), i, last});
                w.puzzle.ends.push_back({w.Local(board, path[i]), w.Local(board, path[last])});
            }
            i = last + 1;
        }
    }
    return w;
}

// Puts the window's solution back into the lines, last stretch of a line first so the earlier
// stretches' places in it still hold.
void Splice(const Puzzle& board, const Window& w, const Solution& local, Solution& paths) {
    for (size_t s = w.stretches.size(); s-- > 0;) {
        const Window::Stretch& stretch = w.stretches[s];
        Path& path = paths[At(stretch.line)];
        Path middle;
        for (int cell : local[s]) middle.push_back(w.Global(board, cell));
        path.erase(path.begin() + static_cast<std::ptrdiff_t>(stretch.first),
                   path.begin() + static_cast<std::ptrdiff_t>(stretch.last + 1));
        path.insert(path.begin() + static_cast<std::ptrdiff_t>(stretch.first), middle.begin(), middle.end());
    }
}

// One try at covering the board from a fresh routing: windows round the cells that are empty or
// doubly used, small ones first, until none is left or every one left is hopeless.
class Filler {
public:
    Filler(const Puzzle& puzzle, PuzzleRandom& random, SolveResult& result, const SolveBudgets& budgets)
        : p_(puzzle),
          budgets_(budgets),
          random_(random),
          result_(result),
          usage_(At(puzzle.CellCount())),
          hopeless_(At(puzzle.CellCount())),
          mask_(At(puzzle.CellCount())) {}

    // Whether the board got covered, every line in `paths`; false when the routing failed, the
    // cells left are hopeless or maxNodes window nodes are spent.
    bool Fill(Solution& paths, std::uint64_t maxNodes) {
        Router router(p_, random_);
        if (!router.Route(paths, budgets_.routingRounds)) return false;
        router.Untangle(paths);
        start_ = result_.nodes;
        maxNodes_ = maxNodes;
        for (;;) {
            Count(paths);
            std::vector<int> shared;
            std::vector<int> empty;
            for (int cell = 0; cell < p_.CellCount(); ++cell)
                if (p_.IsOpen(cell) && usage_[At(cell)] != 1 && !hopeless_[At(cell)])
                    (usage_[At(cell)] > 1 ? shared : empty).push_back(cell);
            // Cells two lines share first: the routing left them, and they are the hard part.
            const std::vector<int>& todo = shared.empty() ? empty : shared;
            if (todo.empty()) {
                // Wide windows are dear while the board is still open; once small ones can do no
                // more the board is mostly covered, and a wide window is a dense board, quick to solve.
                if (wide_) break;
                wide_ = true;
                std::fill(hopeless_.begin(), hopeless_.end(), false);
                continue;
            }
            const int focus = todo[random_.Below(static_cast<std::uint32_t>(todo.size()))];
            const bool fixed =
                Rectangles(focus, paths, false) ||
                (wide_ && !Spent() && (Tube(focus, paths) || (!Spent() && Rectangles(focus, paths, true))));
            if (Spent()) return false;
            if (!fixed) hopeless_[At(focus)] = true;
        }
        for (int cell = 0; cell < p_.CellCount(); ++cell)
            if (p_.IsOpen(cell) && usage_[At(cell)] != 1) return false;
        return true;
    }

private:
    static constexpr int Sizes[] = {4, 6, 8, 10, 12, 14, 16, 20, 24, 28};
    static constexpr int WideFrom = 20;
    // How far a repaired window may change what the windows round a hopeless cell can do.
    static constexpr int Reach = 6;

    bool Spent() const { return result_.nodes - start_ >= maxNodes_; }

    void Count(const Solution& paths) {
        std::fill(usage_.begin(), usage_.end(), 0);
        for (const Path& path : paths)
            for (int cell : path) ++usage_[At(cell)];
    }

    // What a cell lacks on the chessboard: an empty cell is one too few of its shade, a doubly used
    // one one too many. A window can only be solved when what its cells lack sums to zero, since
    // each stretch's ends fix how many dark and light cells it covers.
    int Lack(int cell) const {
        if (!p_.IsOpen(cell)) return 0;
        const int shade = (cell / p_.cols + cell % p_.cols) % 2 == 0 ? 1 : -1;
        return shade * (1 - usage_[At(cell)]);
    }

    bool Solve(const Window& w, std::uint64_t budget, Solution& paths) {
        if (!w.puzzle.Problem().empty()) return false;
        const SolveResult local = FirstSolutionByLinks(w.puzzle, budget, budgets_);
        result_.nodes += local.nodes;
        result_.guesses += local.guesses;
        if (local.count != 1) return false;
        Splice(p_, w, local.solutions.front(), paths);
        for (int r = std::max(0, w.row - Reach); r < std::min(p_.rows, w.row + w.puzzle.rows + Reach); ++r)
            for (int c = std::max(0, w.col - Reach); c < std::min(p_.cols, w.col + w.puzzle.cols + Reach);
                 ++c)
                hopeless_[At(r * p_.cols + c)] = false;
        return true;
    }

    // Squares round the focus whose cells even out, a few places of each size, smallest first;
    // the wide sizes or the others.
    bool Rectangles(int focus, Solution& paths, bool wideOnes) {
        const int stride = p_.cols + 1;
        std::vector<int> sums(At((p_.rows + 1) * stride), 0);
        for (int r = 0; r < p_.rows; ++r)
            for (int c = 0; c < p_.cols; ++c)
                sums[At((r + 1) * stride + c + 1)] = Lack(r * p_.cols + c) + sums[At(r * stride + c + 1)] +
                                                     sums[At((r + 1) * stride + c)] -
                                                     sums[At(r * stride + c)];
        const auto evens = [&](int row, int col, int rows, int cols) {
            return sums[At((row + rows) * stride + col + cols)] - sums[At(row * stride + col + cols)] -
                       sums[At((row + rows) * stride + col)] + sums[At(row * stride + col)] ==
                   0;
        };
        const int fr = focus / p_.cols;
        const int fc = focus % p_.cols;
        for (int size : Sizes) {
            if ((size >= WideFrom) != wideOnes) continue;
            const int rows = std::min(size, p_.rows);
            const int cols = std::min(size, p_.cols);
            std::vector<std::pair<int, int>> places;
            for (int row = std::max(0, fr - rows + 1); row <= std::min(fr, p_.rows - rows); ++row)
                for (int col = std::max(0, fc - cols + 1); col <= std::min(fc, p_.cols - cols); ++col)
                    if (evens(row, col, rows, cols)) places.push_back({row, col});
            for (int attempt = 0; attempt < 3 && !places.empty(); ++attempt) {
                const size_t pick = random_.Below(static_cast<std::uint32_t>(places.size()));
                const auto [row, col] = places[pick];
                places.erase(places.begin() + static_cast<std::ptrdiff_t>(pick));
                if (Solve(Cut(p_, paths, row, col, rows, cols),
                          size >= WideFrom ? budgets_.wideWindowNodes : budgets_.smallWindowNodes, paths))
                    return true;
                if (Spent()) return false;
            }
        }
        return false;
    }

    // A cell no square round it can even out (what makes up for it lies too far away) is carried
    // along a tube: the cells near the shortest ways from it to the nearest cells that even it
    // out, one way after another while the tube still lacks something.
    bool Tube(int focus, Solution& paths) {
        for (int radius = 1; radius <= 3; ++radius) {
            std::fill(mask_.begin(), mask_.end(), false);
            box_ = {p_.rows, p_.cols, 0, 0};
            Widen(focus, radius);
            int lack = Lack(focus);
            for (int way = 0; way < 4 && lack != 0; ++way) {
                if (!Extend(lack, radius)) return false;
                lack = 0;
                for (int cell = 0; cell < p_.CellCount(); ++cell)
                    if (mask_[At(cell)]) lack += Lack(cell);
            }
            if (lack != 0) continue;
            const Window w =
                Cut(p_, paths, box_[0], box_[1], box_[2] - box_[0] + 1, box_[3] - box_[1] + 1, &mask_);
            if (Solve(w, budgets_.wideWindowNodes, paths)) return true;
            if (Spent()) return false;
        }
        return false;
    }

    // Adds the cells within `radius` of a cell to the tube.
    void Widen(int cell, int radius) {
        const int r0 = std::max(0, cell / p_.cols - radius),
                  r1 = std::min(p_.rows - 1, cell / p_.cols + radius);
        const int c0 = std::max(0, cell % p_.cols - radius),
                  c1 = std::min(p_.cols - 1, cell % p_.cols + radius);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) mask_[At(r * p_.cols + c)] = true;
        box_ = {std::min(box_[0], r0), std::min(box_[1], c0), std::max(box_[2], r1), std::max(box_[3], c1)};
    }

    // Extends the tube along the shortest way, through cells that lack nothing, to the nearest cell
    // outside it whose lack has the other sign; false when there is none.
    bool Extend(int lack, int radius) {
        const int n = p_.CellCount();
        std::vector<int> back(At(n), -2);
        std::vector<int> queue;
        for (int cell = 0; cell < n; ++cell) {
            if (!mask_[At(cell)] || !p_.IsOpen(cell)) continue;
            back[At(cell)] = -1;
            queue.push_back(cell);
        }
        for (size_t head = 0; head < queue.size(); ++head) {
            int next[4];
            const int count = OpenNeighbours(p_, queue[head], next);
            for (int k = 0; k < count; ++k) {
                const int v = next[k];
                if (back[At(v)] != -2) continue;
                back[At(v)] = queue[head];
                if (Lack(v) * lack < 0) {
                    for (int cell = v; cell >= 0; cell = back[At(cell)]) Widen(cell, radius);
                    return true;
                }
                if (Lack(v) == 0) queue.push_back(v);
            }
        }
        return false;
    }

    const Puzzle& p_;
    const SolveBudgets& budgets_;
    PuzzleRandom& random_;
    SolveResult& result_;
    std::vector<int> usage_;
    std::vector<bool> hopeless_;
    std::vector<bool> mask_;
    // The tube's bounding rows and columns: top, left, bottom, right.
    std::array<int, 4> box_{};
    bool wide_ = false;
    std::uint64_t start_ = 0;
    std::uint64_t maxNodes_ = 0;
};

}  // namespace

SolveResult FindSolutionByWindows(const Puzzle& puzzle, std::uint64_t seed, std::uint64_t maxNodes,
                                  const SolveBudgets& budgets) {
    SolveResult result;
    result.outOfBudget = true;
    if (!puzzle.Problem().empty() || puzzle.ends.empty()) return result;
    PuzzleRandom random(seed);
    // A try that gets stuck tends to stay stuck on the same few cells, so tries are cut short and
    // begun afresh from a routing laid in another order.
    const std::uint64_t perTry = std::max<std::uint64_t>(
        budgets.tryNodesAtLeast, budgets.tryNodesPerCell * static_cast<std::uint64_t>(puzzle.CellCount()));
    while (result.nodes < maxNodes) {
        const std::uint64_t before = result.nodes;
        Solution paths;
        if (Filler(puzzle, random, result, budgets).Fill(paths, std::min(perTry, maxNodes - result.nodes))) {
            result.outOfBudget = false;
            result.count = 1;
            result.solutions.push_back(std::move(paths));
            return result;
        }
        // A routing that fails, or windows that all fail at once, will not do better next time.
        if (result.nodes == before) break;
    }
    return result;
}

}  // namespace Larkspur::Tanglewire
