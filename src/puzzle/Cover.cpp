#include "puzzle/Cover.h"

#include <algorithm>
#include <cstdlib>

namespace Larkspur::Tanglewire {

namespace {

size_t Index(int i) {
    return static_cast<size_t>(i);
}

class CoverBuilder {
public:
    CoverBuilder(int rows, int cols, const std::vector<std::int32_t>& kinds, PuzzleRandom& random,
                 int minLength)
        : rows_(rows), cols_(cols), kinds_(kinds), random_(random), minLength_(minLength) {
        pathOf_.assign(Index(rows * cols), -1);
        posOf_.assign(Index(rows * cols), -1);
    }

    std::optional<Solution> Build(int lines) {
        if (!Snake()) return std::nullopt;
        const int moves = 12 * openCells_ + 200;
        // First shuffle while letting paths merge, so the pieces of the snake join up.
        for (int m = 0; m < moves; ++m) Backbite(true);
        for (int tries = 0; static_cast<int>(paths_.size()) > lines && tries < moves; ++tries) Backbite(true);
        if (static_cast<int>(paths_.size()) > lines) return std::nullopt;
        for (int tries = 0; static_cast<int>(paths_.size()) < lines && tries < 50 * lines; ++tries)
            SplitAtRandom();
        if (static_cast<int>(paths_.size()) != lines) return std::nullopt;
        // Then shuffle with the count fixed, so the cuts do not stay where they were made, and
        // go on keeping only moves that leave no more places where a line runs beside itself:
        // such places are where second solutions hide.
        for (int m = 0; m < moves; ++m) Backbite(false);
        // A move changes at most its own path and the one it takes cells from, and touches
        // never span two paths, so only those two are counted and kept aside for undoing.
        int touches = TouchCount();
        for (int m = 0; m < 4 * moves && touches > 0; ++m) {
            const int p = static_cast<int>(random_.Below(static_cast<std::uint32_t>(paths_.size())));
            beforeOwn_ = paths_[Index(p)];  // reuses its buffer from the last round
            const int ownBefore = TouchesOf(p);
            other_ = -1;
            Backbite(false, p);
            const int q = other_;
            const int now = touches - ownBefore + TouchesOf(p) + (q >= 0 ? TouchesOf(q) - otherTouches_ : 0);
            if (now > touches) {
                paths_[Index(p)].swap(beforeOwn_);
                Reindex(p);
                if (q >= 0) {
                    paths_[Index(q)].swap(beforeOther_);
                    Reindex(q);
                }
            } else {
                touches = now;
            }
        }
        for (const Path& path : paths_)
            if (static_cast<int>(path.size()) < minLength_) return std::nullopt;
        return paths_;
    }

private:
    bool Open(int r, int c) const {
        return r >= 0 && r < rows_ && c >= 0 && c < cols_ && kinds_[Index(r * cols_ + c)] == 0;
    }

    // Positions change only from `from` on after a move, so only those are written again.
    void Reindex(int p, size_t from = 0) {
        for (size_t k = from; k < paths_[Index(p)].size(); ++k) {
            pathOf_[Index(paths_[Index(p)][k])] = p;
            posOf_[Index(paths_[Index(p)][k])] = static_cast<int>(k);
        }
    }

    void RemovePath(int p) {
        const int last = static_cast<int>(paths_.size()) - 1;
        if (p != last) {
            paths_[Index(p)] = std::move(paths_[Index(last)]);
            Reindex(p);
        }
        paths_.pop_back();
    }

    // A boustrophedon through the open cells, broken wherever the next cell is not a neighbour.
    bool Snake() {
        Path current;
        for (int r = 0; r < rows_; ++r) {
            for (int k = 0; k < cols_; ++k) {
                const int c = (r % 2 == 0) ? k : cols_ - 1 - k;
                if (!Open(r, c)) continue;
                const int cell = r * cols_ + c;
                ++openCells_;
                if (!current.empty()) {
                    const int last = current.back();
                    if (std::abs(last / cols_ - r) + std::abs(last % cols_ - c) != 1) {
                        paths_.push_back(std::move(current));
                        current.clear();
                    }
                }
                current.push_back(cell);
            }
        }
        if (!current.empty()) paths_.push_back(std::move(current));
        for (int p = 0; p < static_cast<int>(paths_.size()); ++p) Reindex(p);
        // A cell with no open neighbour can never be on a line.
        for (int i = 0; i < rows_ * cols_; ++i) {
            if (kinds_[Index(i)] != 0) continue;
            const int r = i / cols_;
            const int c = i % cols_;
            if (!Open(r - 1, c) && !Open(r + 1, c) && !Open(r, c - 1) && !Open(r, c + 1)) return false;
        }
        return openCells_ >= 2;
    }

    // Pairs of neighbouring cells of one line that are not next to each other along it.
    int TouchCount() const {
        int touches = 0;
        for (int i = 0; i < rows_ * cols_; ++i) {
            const int p = pathOf_[Index(i)];
            if (p < 0) continue;
            const int right = (i % cols_ < cols_ - 1) ? i + 1 : -1;
            const int down = i + cols_ < rows_ * cols_ ? i + cols_ : -1;
            for (int j : {right, down})
                if (j >= 0 && pathOf_[Index(j)] == p && std::abs(posOf_[Index(i)] - posOf_[Index(j)]) != 1)
                    ++touches;
        }
        return touches;
    }

    // TouchCount's share of one path.
    int TouchesOf(int p) const {
        int touches = 0;
        for (int i : paths_[Index(p)]) {
            const int right = (i % cols_ < cols_ - 1) ? i + 1 : -1;
            const int down = i + cols_ < rows_ * cols_ ? i + cols_ : -1;
            for (int j : {right, down})
                if (j >= 0 && pathOf_[Index(j)] == p && std::abs(posOf_[Index(i)] - posOf_[Index(j)]) != 1)
                    ++touches;
        }
        return touches;
    }

    void Backbite(bool mayMerge) {
        Backbite(mayMerge, static_cast<int>(random_.Below(static_cast<std::uint32_t>(paths_.size()))));
    }

    void Backbite(bool mayMerge, int p) {
        Path& path = paths_[Index(p)];
        if (random_.Below(2) == 1) {
            std::reverse(path.begin(), path.end());
            Reindex(p);
        }
        // The moving end is the path's last cell.
        const int end = path.back();
        const int r = end / cols_;
        const int c = end % cols_;
        const int dr[4] = {-1, 1, 0, 0};
        const int dc[4] = {0, 0, -1, 1};
        const int d = static_cast<int>(random_.Below(4));
        if (!Open(r + dr[d], c + dc[d])) return;
        const int next = (r + dr[d]) * cols_ + c + dc[d];
        const int q = pathOf_[Index(next)];
        const int k = posOf_[Index(next)];
        if (q == p) {
            const int last = static_cast<int>(path.size()) - 1;
            if (k == last - 1) return;
            // Link end to next and drop the link next -> next+1: the tail after next turns round.
            std::reverse(path.begin() + k + 1, path.end());
            Reindex(p, Index(k + 1));
            return;
        }
        Path& other = paths_[Index(q)];
        const int otherLast = static_cast<int>(other.size()) - 1;
        if (k == 0 || k == otherLast) {
            if (!mayMerge) return;
            if (k == otherLast) std::reverse(other.begin(), other.end());
            const size_t joined = path.size();
            path.insert(path.end(), other.begin(), other.end());
            Reindex(p, joined);
            RemovePath(q);
            return;
        }
        // Take over one side of the other path from `next` on; the rest stays a path of its own.
        other_ = q;
        beforeOther_ = other;
        otherTouches_ = TouchesOf(q);
        if (random_.Below(2) == 1) {
            std::reverse(other.begin(), other.end());
            Reindex(q);
        }
        const int at = posOf_[Index(next)];
        if (at < minLength_) return;
        const size_t joined = path.size();
        path.insert(path.end(), other.begin() + at, other.end());
        other.resize(Index(at));
        Reindex(p, joined);
    }

    void SplitAtRandom() {
        const int p = static_cast<int>(random_.Below(static_cast<std::uint32_t>(paths_.size())));
        Path& path = paths_[Index(p)];
        const int length = static_cast<int>(path.size());
        if (length < 2 * minLength_) return;
        const int at = random_.Between(minLength_, length - minLength_);
        Path tail(path.begin() + at, path.end());
        path.resize(Index(at));
        paths_.push_back(std::move(tail));
        Reindex(static_cast<int>(paths_.size()) - 1);
    }

    const int rows_;
    const int cols_;
    const std::vector<std::int32_t>& kinds_;
    PuzzleRandom& random_;
    const int minLength_;
    int openCells_ = 0;
    Solution paths_;
    // The last move's other path (-1: none), as it was and its touches then.
    int other_ = -1;
    Path beforeOwn_;
    Path beforeOther_;
    int otherTouches_ = 0;
    std::vector<int> pathOf_;
    std::vector<int> posOf_;
};

bool Adjacent(int cols, int a, int b) {
    return std::abs(a / cols - b / cols) + std::abs(a % cols - b % cols) == 1;
}

}  // namespace

std::optional<Solution> RandomCover(int rows, int cols, const std::vector<std::int32_t>& kinds, int lines,
                                    PuzzleRandom& random, int minLength) {
    if (rows <= 0 || cols <= 0 || lines < 1 || kinds.size() != Index(rows * cols)) return std::nullopt;
    return CoverBuilder(rows, cols, kinds, random, minLength).Build(lines);
}

bool HasSwappableSquare(const Puzzle& puzzle, const Solution& solution) {
    const int cols = puzzle.cols;
    std::vector<int> pathOf(Index(puzzle.CellCount()), -1);
    std::vector<int> posOf(Index(puzzle.CellCount()), -1);
    for (size_t p = 0; p < solution.size(); ++p)
        for (size_t k = 0; k < solution[p].size(); ++k) {
            pathOf[Index(solution[p][k])] = static_cast<int>(p);
            posOf[Index(solution[p][k])] = static_cast<int>(k);
        }
    // Two links i -> i+1 and j -> j+1 of one path (i < j) can be swapped for i -> j and
    // i+1 -> j+1 when those are neighbours: the stretch between them is then walked backwards.
    auto swappable = [&](int a, int b, int c, int d) {
        if (std::abs(posOf[Index(a)] - posOf[Index(b)]) != 1 ||
            std::abs(posOf[Index(c)] - posOf[Index(d)]) != 1)
            return false;
        int i = std::min(posOf[Index(a)], posOf[Index(b)]);
        int j = std::min(posOf[Index(c)], posOf[Index(d)]);
        if (i > j) std::swap(i, j);
        const Path& path = solution[Index(pathOf[Index(a)])];
        return Adjacent(cols, path[Index(i)], path[Index(j)]) &&
               Adjacent(cols, path[Index(i + 1)], path[Index(j + 1)]);
    };
    for (int r = 0; r + 1 < puzzle.rows; ++r) {
        for (int c = 0; c + 1 < cols; ++c) {
            const int a = r * cols + c;
            const int b = a + 1;
            const int x = a + cols;
            const int y = x + 1;
            const int p = pathOf[Index(a)];
            if (p < 0 || pathOf[Index(b)] != p || pathOf[Index(x)] != p || pathOf[Index(y)] != p) continue;
            if (swappable(a, b, x, y) || swappable(a, x, b, y)) return true;
        }
    }
    return false;
}

}  // namespace Larkspur::Tanglewire
