#pragma once
// The link search, behind the exact count (LinkCount.cpp) and the first-solution search
// (LinkFirst.cpp). Each of those files instantiates its own kinds of search, so each stays one
// compact unit the compiler inlines as a whole.
//
// It searches over the links between neighbouring cells (on, off or open) and the colours each
// cell may still take, and after every decision runs only sound rules to a fixed point, so no
// solution is ever cut away:
//   * degree: an end point takes one link, any other normal cell exactly two; a cell with just
//     enough open links takes them all, a cell with too few fails (dead ends);
//   * colour: linked cells share a colour; a link between cells with no colour in common is off;
//   * no loops: a link that would join the two ends of one chain is off;
//   * areas: the stretch of a line between two of its chain ends runs through one connected
//     area of empty cells, so a cell of such an area keeps only the colours that two different
//     chains beside the area may take (pockets no pair of line ends can fill, stranded colours
//     and bottlenecks that cut a pair apart all fail here).
// It then branches on the open links of the cell with the least slack, nearest the decided part
// of the board. A path may run beside itself: only links matter, never neighbouring cells.
#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <variant>

#include "puzzle/Crossings.h"
#include "puzzle/Puzzle.h"
#include "puzzle/SolveResult.h"

namespace Larkspur::Tanglewire::linksearch {

enum LinkState : std::uint8_t { Open = 0, On = 1, Off = 2 };

struct Neighbour {
    int link;
    int cell;
};

// A colour set of more than 64 colours, for the boards that need one; the 64-bit path stays a
// plain integer so the common boards pay nothing for the wide ones.
template <size_t Words>
struct WideMask {
    std::array<std::uint64_t, Words> words{};

    friend WideMask operator&(const WideMask& a, const WideMask& b) {
        WideMask out;
        for (size_t k = 0; k < Words; ++k) out.words[k] = a.words[k] & b.words[k];
        return out;
    }
    friend WideMask operator|(const WideMask& a, const WideMask& b) {
        WideMask out;
        for (size_t k = 0; k < Words; ++k) out.words[k] = a.words[k] | b.words[k];
        return out;
    }
    WideMask& operator|=(const WideMask& b) { return *this = *this | b; }
    friend bool operator==(const WideMask& a, const WideMask& b) = default;
};

inline std::uint64_t Without(std::uint64_t a, std::uint64_t b) {
    return a & ~b;
}

template <size_t Words>
WideMask<Words> Without(const WideMask<Words>& a, const WideMask<Words>& b) {
    WideMask<Words> out;
    for (size_t k = 0; k < Words; ++k) out.words[k] = a.words[k] & ~b.words[k];
    return out;
}

inline bool IsSingle(std::uint64_t mask) {
    return std::has_single_bit(mask);
}

template <size_t Words>
bool IsSingle(const WideMask<Words>& mask) {
    int bits = 0;
    for (std::uint64_t w : mask.words) bits += std::popcount(w);
    return bits == 1;
}

inline bool Any(std::uint64_t mask) {
    return mask != 0;
}

template <size_t Words>
bool Any(const WideMask<Words>& mask) {
    for (std::uint64_t w : mask.words)
        if (w != 0) return true;
    return false;
}

template <typename Mask>
Mask ColourBit(int colour) {
    if constexpr (std::is_same_v<Mask, std::uint64_t>) {
        return 1ULL << colour;
    } else {
        Mask mask;
        mask.words[static_cast<size_t>(colour / 64)] = 1ULL << (colour % 64);
        return mask;
    }
}

template <typename Mask>
Mask EndAsMask(int cell) {
    Mask mask{};
    if constexpr (std::is_same_v<Mask, std::uint64_t>)
        mask = static_cast<std::uint64_t>(cell);
    else
        mask.words[0] = static_cast<std::uint64_t>(cell);
    return mask;
}

inline int MaskAsEnd(std::uint64_t mask) {
    return static_cast<int>(mask);
}

template <size_t Words>
int MaskAsEnd(const WideMask<Words>& mask) {
    return static_cast<int>(mask.words[0]);
}

inline std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// A 128-bit fingerprint of a board state from two differently mixed hash chains; two different
// states share one by chance about once in 2^128.
struct Fingerprint {
    std::uint64_t a = 0x243f6a8885a308d3ULL;
    std::uint64_t b = 0x13198a2e03707344ULL;
    void Add(std::uint64_t x) {
        a = Mix(a ^ x);
        b = Mix(b + (x ^ 0xa4093822299f31d0ULL)) * 0x9fb21c651e98df25ULL;
    }
    void AddMask(std::uint64_t mask) { Add(mask); }
    template <size_t Words>
    void AddMask(const WideMask<Words>& mask) {
        for (std::uint64_t w : mask.words) Add(w);
    }
    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

struct FingerprintHash {
    size_t operator()(const Fingerprint& f) const { return static_cast<size_t>(f.a); }
};

template <typename Mask>
Mask FirstColours(int colours) {
    Mask mask{};
    for (int c = 0; c < colours; ++c) mask |= ColourBit<Mask>(c);
    return mask;
}

// What a search is for. Count is the exact count the prover and the generator rely on, and must
// visit exactly what it always has. The two first-solution kinds add the crossing rule, the
// probes next to the last decision and the table of refuted states, which cannot change whether
// a solution is found. FirstExact is exact; FirstNarrow also looks only for solutions where no
// line runs beside itself (two neighbouring cells of one line are always linked): a narrower
// search, so only what it finds counts.
enum class Kind { Count, FirstExact, FirstNarrow };

// One search over one board; every change is logged on a trail so a failed branch is undone
// exactly.
template <typename Mask, Kind kind>
class Search {
    static constexpr bool Narrow = kind == Kind::FirstNarrow;
    static constexpr bool FirstOnly = kind != Kind::Count;

public:
    Search(const Puzzle& puzzle, int limit, std::uint64_t maxNodes)
        : puzzle_(puzzle), limit_(limit), maxNodes_(maxNodes), n_(puzzle.CellCount()) {}

    SolveResult Run() {
        Start();
        Continue(kNoPause);
        return std::move(result_);
    }

    // The same search taken in steps: Start once, then Continue until it says the search is over.
    // A pause falls between two nodes, so the steps visit exactly what one Run does.
    void Start() {
        if (!puzzle_.Problem().empty()) return;
        Build();
        bool ok = true;
        for (int i = 0; i < n_ && ok; ++i)
            if (need_[Index(i)] > 0) Push(i);
        enter_ = ok && Settle();
    }
    // Goes on until the search is over (true) or `pauseAt` nodes have been visited in all (false).
    bool Continue(std::uint64_t pauseAt) {
        if (!enter_ && frames_.empty()) return true;  // over, or the start already failed
        // A node's answer to its parent: true stops the search.
        std::optional<bool> answer;
        for (;;) {
            if (enter_) {
                if (maxNodes_ != 0 && result_.nodes >= maxNodes_) {
                    result_.outOfBudget = true;
                    answer = true;
                } else if (result_.nodes >= pauseAt) {
                    return false;
                } else {
                    answer = Enter();
                }
                enter_ = false;
            }
            if (answer) {
                if (frames_.empty()) return true;
                Undo(frames_.back().mark);
                if (*answer) {
                    frames_.pop_back();
                    continue;
                }
                answer.reset();
            }
            if (TryNextOption(frames_.back())) {
                enter_ = true;
                continue;
            }
            if constexpr (FirstOnly)
                if (refuted_.size() < MaxRefuted) refuted_.insert(frames_.back().state);
            frames_.pop_back();
            answer = false;
        }
    }
    const SolveResult& Result() const { return result_; }
    SolveResult TakeResult() { return std::move(result_); }

    static constexpr std::uint64_t kNoPause = ~std::uint64_t{0};

private:
    static size_t Index(int i) { return static_cast<size_t>(i); }

    void Build() {
        const int cols = puzzle_.cols;
        need_.assign(Index(n_), 0);
        dom_.assign(Index(n_), Mask{});
        neighbours_.assign(Index(n_), {});
        neighbourCount_.assign(Index(n_), 0);
        if constexpr (FirstOnly) linkTo_.assign(Index(n_), {-1, -1, -1, -1});
        const int colours = static_cast<int>(puzzle_.ends.size());
        const Mask all = FirstColours<Mask>(colours);
        for (int i = 0; i < n_; ++i) {
            if (!puzzle_.IsOpen(i)) continue;
            need_[Index(i)] = 2;
            dom_[Index(i)] = all;
            const int right = (i % cols < cols - 1) ? i + 1 : -1;
            const int down = (i / cols < puzzle_.rows - 1) ? i + cols : -1;
            for (int j : {right, down}) {
                if (j < 0 || !puzzle_.IsOpen(j)) continue;
                const int link = static_cast<int>(links_.size());
                links_.push_back({i, j});
                AddNeighbour(i, link, j);
                AddNeighbour(j, link, i);
                if constexpr (FirstOnly) {
                    const bool across = j == right;
                    linkTo_[Index(i)][across ? Right : Down] = link;
                    linkTo_[Index(j)][across ? Left : Up] = link;
                }
            }
        }
        for (int c = 0; c < colours; ++c) {
            for (int e : {puzzle_.ends[Index(c)].first, puzzle_.ends[Index(c)].second}) {
                need_[Index(e)] = 1;
                dom_[Index(e)] = ColourBit<Mask>(c);
            }
        }
        state_.assign(links_.size(), Open);
        degOn_.assign(Index(n_), 0);
        degOpen_.assign(Index(n_), 0);
        chainEnd_.resize(Index(n_));
        queued_.assign(Index(n_), false);
        seen_.assign(Index(n_), 0);
        for (int i = 0; i < n_; ++i) {
            chainEnd_[Index(i)] = i;
            degOpen_[Index(i)] = neighbourCount_[Index(i)];
        }
        areaCells_.reserve(Index(n_));
        if constexpr (FirstOnly) {
            areaOf_.assign(Index(n_), 0);
            visits_.assign(Index(n_), 0);
            contactArea_.assign(Index(n_), 0);
            probeSeen_.assign(Index(n_), 0);
        }
        chainSeen_.assign(Index(n_), 0);
    }

    void AddNeighbour(int cell, int link, int other) {
        neighbours_[Index(cell)][neighbourCount_[Index(cell)]++] = {link, other};
    }

    void Push(int i) {
        if (queued_[Index(i)]) return;
        queued_[Index(i)] = true;
        queue_.push_back(i);
    }

    void ClearQueue() {
        for (int i : queue_) queued_[Index(i)] = false;
        queue_.clear();
    }

    // Trail entries: what changed and its old value.
    enum class Change : std::uint8_t { Link, Domain, ChainEnd };
    // A chain end's old partner is kept in the mask's first word, so an entry of the 64-bit
    // search stays 16 bytes.
    struct Entry {
        Change change;
        int index;
        Mask old;
    };

    bool SetDomain(int i, const Mask& domain) {
        if (!Any(domain)) return false;
        trail_.push_back({Change::Domain, i, dom_[Index(i)]});
        dom_[Index(i)] = domain;
        Push(i);
        return true;
    }

    bool SetLink(int link, LinkState value) {
        const LinkState now = state_[Index(link)];
        if (now != Open) return now == value;
        const auto [i, j] = links_[Index(link)];
        trail_.push_back({Change::Link, link, {}});
        state_[Index(link)] = value;
        --degOpen_[Index(i)];
        --degOpen_[Index(j)];
        Push(i);
        Push(j);
        if (value == Off) return true;
        // Both counts move before either is tested: Undo takes both back.
        ++degOn_[Index(i)];
        ++degOn_[Index(j)];
        if (degOn_[Index(i)] > need_[Index(i)] || degOn_[Index(j)] > need_[Index(j)]) return false;
        const int a = chainEnd_[Index(i)];
        const int b = chainEnd_[Index(j)];
        if (a == j) return false;
        trail_.push_back({Change::ChainEnd, a, EndAsMask<Mask>(chainEnd_[Index(a)])});
        trail_.push_back({Change::ChainEnd, b, EndAsMask<Mask>(chainEnd_[Index(b)])});
        chainEnd_[Index(a)] = b;
        chainEnd_[Index(b)] = a;
        const Mask shared = dom_[Index(i)] & dom_[Index(j)];
        if (shared != dom_[Index(i)] && !SetDomain(i, shared)) return false;
        if (shared != dom_[Index(j)] && !SetDomain(j, shared)) return false;
        // The two new chain ends may not be linked: that would close a loop.
        for (int k = 0; k < neighbourCount_[Index(a)]; ++k) {
            const Neighbour& nb = neighbours_[Index(a)][Index(k)];
            if (nb.cell == b) return state_[Index(nb.link)] != Open || SetLink(nb.link, Off);
        }
        return true;
    }

    bool Propagate() {
        while (!queue_.empty()) {
            const int i = queue_.back();
            queue_.pop_back();
            queued_[Index(i)] = false;
            const Mask di = dom_[Index(i)];
            for (int k = 0; k < neighbourCount_[Index(i)]; ++k) {
                const Neighbour& nb = neighbours_[Index(i)][Index(k)];
                const LinkState s = state_[Index(nb.link)];
                if (s == On) {
                    const Mask shared = dom_[Index(nb.cell)] & di;
                    if (shared != dom_[Index(nb.cell)] && !SetDomain(nb.cell, shared)) return false;
                } else if (s == Open && !Any(di & dom_[Index(nb.cell)])) {
                    if (!SetLink(nb.link, Off)) return false;
                } else if constexpr (Narrow) {
                    // A cell of one line beside it is linked to it, and a cell beside it that is
                    // not linked is another line's.
                    if (!IsSingle(di)) continue;
                    if (s == Open && dom_[Index(nb.cell)] == di) {
                        if (!SetLink(nb.link, On)) return false;
                    } else if (s == Off && Any(di & dom_[Index(nb.cell)])) {
                        if (!SetDomain(nb.cell, Without(dom_[Index(nb.cell)], di))) return false;
                    }
                }
            }
            const int on = degOn_[Index(i)];
            const int open = degOpen_[Index(i)];
            const int need = need_[Index(i)];
            if (on + open < need) return false;
            if (open == 0) continue;
            if (on == need || on + open == need) {
                const LinkState value = on == need ? Off : On;
                for (int k = 0; k < neighbourCount_[Index(i)]; ++k) {
                    const Neighbour& nb = neighbours_[Index(i)][Index(k)];
                    if (state_[Index(nb.link)] == Open && !SetLink(nb.link, value)) return false;
                }
            }
        }
        return true;
    }

    // Every stretch of a line between two chain ends runs through empty cells (no link on yet)
    // that form one connected area, so a colour can cover a cell of an empty area only when two
    // different chains adjacent to the area may take it. Areas no pair of chains can fill, and
    // pockets only one line end can enter, fail here.
    bool PruneAreas(bool& changed) {
        ++stamp_;
        for (int start = 0; start < n_; ++start) {
            if (!IsEmpty(start) || seen_[Index(start)] == stamp_) continue;
            ++chainStamp_;
            Mask once{};
            Mask twice{};
            areaCells_.clear();
            areaCells_.push_back(start);
            seen_[Index(start)] = stamp_;
            for (size_t next = 0; next < areaCells_.size(); ++next) {
                const int i = areaCells_[next];
                for (int k = 0; k < neighbourCount_[Index(i)]; ++k) {
                    const Neighbour& nb = neighbours_[Index(i)][Index(k)];
                    if (state_[Index(nb.link)] != Open) continue;
                    const int j = nb.cell;
                    if (IsEmpty(j)) {
                        if (seen_[Index(j)] == stamp_) continue;
                        seen_[Index(j)] = stamp_;
                        areaCells_.push_back(j);
                        continue;
                    }
                    // A chain end with an open link into the area; both ends of one chain count once.
                    const int chain = std::min(j, chainEnd_[Index(j)]);
                    if (chainSeen_[Index(chain)] == chainStamp_) continue;
                    chainSeen_[Index(chain)] = chainStamp_;
                    twice |= once & dom_[Index(j)];
                    once |= dom_[Index(j)];
                }
            }
            for (int i : areaCells_) {
                const Mask kept = dom_[Index(i)] & twice;
                if (kept == dom_[Index(i)]) continue;
                if (!SetDomain(i, kept)) return false;
                changed = true;
            }
        }
        return true;
    }

    bool IsEmpty(int i) const { return need_[Index(i)] == 2 && degOn_[Index(i)] == 0; }

    bool Settle() {
        for (;;) {
            if (!Propagate()) return false;
            bool changed = false;
            if (!PruneAreas(changed)) return false;
            if (!changed) {
                if constexpr (FirstOnly) return NoForcedCrossing();
                return true;
            }
        }
    }

    // Directions clockwise, so the next one round from where a walk came in is (from + 1) % 4.
    enum Direction { Up = 0, Right = 1, Down = 2, Left = 3 };

    int Step(int cell, int direction) const {
        const int cols = puzzle_.cols;
        switch (direction) {
            case Up:
                return cell - cols;
            case Right:
                return cell + 1;
            case Down:
                return cell + cols;
            default:
                return cell - 1;
        }
    }

    // An open link of the area's graph: its cells, and the chain ends with an open link into them.
    bool AreaEdge(int cell, int direction, int area) const {
        const int link = linkTo_[Index(cell)][Index(direction)];
        if (link < 0 || state_[Index(link)] != Open) return false;
        return areaOf_[Index(cell)] == area || areaOf_[Index(Step(cell, direction))] == area;
    }

    // Two stretches through one area are disjoint paths, so chain ends met in the order a, b, c, d
    // along the area's outer edge cannot be joined a to c and b to d. A chain end whose every
    // open link enters the area must be joined there to one of the chain ends beside it; when
    // no bracket-like pairing of them exists, the area cannot be filled. Chain ends met more than
    // once along the edge, or only inside holes, may join anything: they only make others free.
    bool NoForcedCrossing() {
        areaStamp_ = areaCount_;
        for (int start = 0; start < n_; ++start) {
            if (!IsEmpty(start) || areaOf_[Index(start)] > areaStamp_) continue;
            const int area = ++areaCount_;
            areaCells_.clear();
            contacts_.clear();
            areaCells_.push_back(start);
            areaOf_[Index(start)] = area;
            int first = start;
            for (size_t next = 0; next < areaCells_.size(); ++next) {
                const int i = areaCells_[next];
                for (int k = 0; k < neighbourCount_[Index(i)]; ++k) {
                    const Neighbour& nb = neighbours_[Index(i)][Index(k)];
                    if (state_[Index(nb.link)] != Open) continue;
                    const int j = nb.cell;
                    if (IsEmpty(j)) {
                        if (areaOf_[Index(j)] == area) continue;
                        areaOf_[Index(j)] = area;
                        areaCells_.push_back(j);
                    } else if (contactArea_[Index(j)] != area) {
                        contactArea_[Index(j)] = area;
                        visits_[Index(j)] = 0;
                        contacts_.push_back(j);
                    }
                    first = std::min(first, j);
                }
            }
            if (!contacts_.empty() && !PairsWithoutCrossing(first, area)) return false;
        }
        return true;
    }

    bool PairsWithoutCrossing(int first, int area) {
        // Walk the outer face: the lowest cell of the graph has nothing above or to its left, so
        // turning clockwise from straight up keeps the outside on the left.
        order_.clear();
        int cell = first;
        int from = Up;
        int startDirection = -1;
        for (;;) {
            int direction = -1;
            for (int t = 1; t <= 4 && direction < 0; ++t)
                if (AreaEdge(cell, (from + t) % 4, area)) direction = (from + t) % 4;
            if (direction < 0) return true;  // a lone cell: nothing to order
            if (startDirection < 0) {
                startDirection = direction;
            } else if (cell == first && direction == startDirection) {
                break;
            }
            if (areaOf_[Index(cell)] != area) {
                ++visits_[Index(cell)];
                order_.push_back(cell);
            }
            cell = Step(cell, direction);
            from = (direction + 2) % 4;
        }
        Mask loose{};
        for (int j : contacts_)
            if (visits_[Index(j)] != 1) loose |= dom_[Index(j)];
        std::erase_if(order_, [&](int j) { return visits_[Index(j)] != 1; });
        const int count = static_cast<int>(order_.size());
        mustJoin_.assign(Index(count), false);
        bool anyMust = false;
        for (int a = 0; a < count; ++a) {
            const int j = order_[Index(a)];
            if (Any(dom_[Index(j)] & loose)) continue;
            int intoArea = 0;
            for (int d = 0; d < 4; ++d)
                if (AreaEdge(j, d, area)) ++intoArea;
            if (intoArea != degOpen_[Index(j)]) continue;
            mustJoin_[Index(a)] = true;
            anyMust = true;
        }
        if (!anyMust) return true;
        pairable_.assign(Index(count * count), false);
        for (int a = 0; a < count; ++a) {
            const int i = order_[Index(a)];
            for (int b = a + 1; b < count; ++b) {
                const int j = order_[Index(b)];
                const bool ok = chainEnd_[Index(i)] != j && Any(dom_[Index(i)] & dom_[Index(j)]);
                pairable_[Index(a * count + b)] = ok;
                pairable_[Index(b * count + a)] = ok;
            }
        }
        return NonCrossingPairingExists(count, mustJoin_, pairable_);
    }

    void Undo(size_t mark) {
        while (trail_.size() > mark) {
            const Entry entry = trail_.back();
            trail_.pop_back();
            switch (entry.change) {
                case Change::Link: {
                    const auto [i, j] = links_[Index(entry.index)];
                    ++degOpen_[Index(i)];
                    ++degOpen_[Index(j)];
                    if (state_[Index(entry.index)] == On) {
                        --degOn_[Index(i)];
                        --degOn_[Index(j)];
                    }
                    state_[Index(entry.index)] = Open;
                    break;
                }
                case Change::Domain:
                    dom_[Index(entry.index)] = entry.old;
                    break;
                case Change::ChainEnd:
                    chainEnd_[Index(entry.index)] = MaskAsEnd(entry.old);
                    break;
            }
        }
    }

    void Record() {
        Solution solution;
        for (const auto& [a, b] : puzzle_.ends) {
            Path path{a};
            int prev = -1;
            int cur = a;
            while (cur != b) {
                for (int k = 0; k < neighbourCount_[Index(cur)]; ++k) {
                    const Neighbour& nb = neighbours_[Index(cur)][Index(k)];
                    if (state_[Index(nb.link)] == On && nb.cell != prev) {
                        prev = cur;
                        cur = nb.cell;
                        break;
                    }
                }
                path.push_back(cur);
            }
            solution.push_back(std::move(path));
        }
        result_.solutions.push_back(std::move(solution));
    }

    // Everything the rest of the search depends on: the cells that still need links, with their
    // links, colours and chain partners. Linked cells share their colours at a fixed point and a
    // finished cell has no open links left, so finished cells play no further part.
    Fingerprint StateFingerprint() const {
        Fingerprint f;
        for (int i = 0; i < n_; ++i) {
            const int on = degOn_[Index(i)];
            if (on >= need_[Index(i)]) continue;
            std::uint64_t links = 0;
            for (int k = 0; k < neighbourCount_[Index(i)]; ++k)
                links = links << 2 | state_[Index(neighbours_[Index(i)][Index(k)].link)];
            // Each part in a field of its own: two different states must never add the same words.
            f.Add(static_cast<std::uint64_t>(i) << 32 | static_cast<std::uint64_t>(chainEnd_[Index(i)]));
            f.Add(links << 1 | static_cast<std::uint64_t>(on));
            f.AddMask(dom_[Index(i)]);
        }
        return f;
    }

    // A wrong turn often shows one link further on, but only once the search comes back to it
    // after choices made all along the frontier. So each chain head next to a cell the last
    // decision linked tries each of its open links: one that fails by propagation alone is set
    // off, until no such probe fails. Only links that lead to a failure are removed.
    bool ProbeNear(size_t mark) {
        ++probeStamp_;
        probeCells_.clear();
        const int cols = puzzle_.cols;
        for (size_t t = mark; t < trail_.size(); ++t) {
            if (trail_[t].change != Change::Link) continue;
            for (int cell : links_[Index(trail_[t].index)]) {
                const int row = cell / cols;
                const int col = cell % cols;
                for (int r = std::max(0, row - 1); r <= std::min(puzzle_.rows - 1, row + 1); ++r)
                    for (int c = std::max(0, col - 1); c <= std::min(cols - 1, col + 1); ++c) {
                        const int i = r * cols + c;
                        if (probeSeen_[Index(i)] == probeStamp_) continue;
                        probeSeen_[Index(i)] = probeStamp_;
                        probeCells_.push_back(i);
                    }
            }
        }
        for (bool again = true; again;) {
            again = false;
            for (int i : probeCells_) {
                if (need_[Index(i)] - degOn_[Index(i)] != 1 || degOpen_[Index(i)] < 2) continue;
                for (int k = 0; k < neighbourCount_[Index(i)]; ++k) {
                    const int link = neighbours_[Index(i)][Index(k)].link;
                    if (state_[Index(link)] != Open) continue;
                    const size_t before = trail_.size();
                    const bool fine = SetLink(link, On) && Propagate();
                    ClearQueue();
                    Undo(before);
                    if (fine) continue;
                    if (!SetLink(link, Off) || !Settle()) return false;
                    again = true;
                }
            }
        }
        return true;
    }

    // A decision point of the search: the links of its cell still to be tried.
    struct Frame {
        [[no_unique_address]] std::conditional_t<FirstOnly, Fingerprint, std::monostate> state;
        std::array<int, 4> options{};
        int optionCount = 0;
        int next = 0;
        size_t mark = 0;
    };

    // Visits a node: an answer when it is a leaf (true: the search must stop, the limit reached),
    // none when it became the top frame, whose options are tried next.
    std::optional<bool> Enter() {
        ++result_.nodes;
        // A state whose whole subtree already failed holds no first solution either, however
        // the decisions above it were reached.
        [[maybe_unused]] Fingerprint state;
        if constexpr (FirstOnly) {
            state = StateFingerprint();
            if (refuted_.contains(state)) return false;
        }
        int best = -1;
        int bestSlack = 99;  // below 2 is a forced link
        for (int i = 0; i < n_; ++i) {
            const int missing = need_[Index(i)] - degOn_[Index(i)];
            if (missing <= 0 || degOpen_[Index(i)] == 0) continue;
            // Chain heads first (the end of a line drawn so far, or a bare end point): following
            // a line from its end meets contradictions soonest. Fewest open links first.
            const int slack = (missing == 1 ? 0 : 8) + degOpen_[Index(i)];
            if (slack < bestSlack) {
                bestSlack = slack;
                best = i;
                if (slack <= 1) break;
            }
        }
        if (best < 0) {
            // Every cell has its degree and no loop was closed: a solution.
            ++result_.count;
            Record();
            return result_.count >= limit_;
        }
        Frame& frame = frames_.emplace_back();
        if constexpr (FirstOnly) frame.state = state;
        for (int k = 0; k < neighbourCount_[Index(best)]; ++k) {
            const Neighbour& nb = neighbours_[Index(best)][Index(k)];
            if (state_[Index(nb.link)] == Open) frame.options[Index(frame.optionCount++)] = nb.link;
        }
        if (frame.optionCount > 1) ++result_.guesses;
        return std::nullopt;
    }

    // Sets the frame's next option (the links before it off, it on) and settles; false once no
    // option is left. A failed option is taken back at once.
    bool TryNextOption(Frame& frame) {
        while (frame.next < frame.optionCount) {
            const int idx = frame.next++;
            frame.mark = trail_.size();
            bool ok = true;
            for (int k = 0; k < idx && ok; ++k) ok = SetLink(frame.options[Index(k)], Off);
            ok = ok && SetLink(frame.options[Index(idx)], On) && Settle();
            if constexpr (FirstOnly) ok = ok && ProbeNear(frame.mark);
            if (ok) return true;
            ClearQueue();
            Undo(frame.mark);
        }
        return false;
    }

    const Puzzle& puzzle_;
    const int limit_;
    const std::uint64_t maxNodes_;
    const int n_;
    std::vector<std::array<int, 2>> links_;
    std::vector<std::array<Neighbour, 4>> neighbours_;
    std::vector<int> neighbourCount_;
    std::vector<int> need_;
    std::vector<Mask> dom_;
    std::vector<LinkState> state_;
    std::vector<int> degOn_;
    std::vector<int> degOpen_;
    std::vector<int> chainEnd_;
    std::vector<Entry> trail_;
    std::vector<int> queue_;
    std::vector<bool> queued_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t stamp_ = 0;
    std::vector<int> areaCells_;
    std::vector<std::uint32_t> chainSeen_;
    std::vector<std::array<int, 4>> linkTo_;
    std::vector<int> areaOf_;
    std::vector<int> contactArea_;
    std::vector<int> visits_;
    std::vector<int> contacts_;
    std::vector<int> order_;
    std::vector<bool> mustJoin_;
    std::vector<bool> pairable_;
    std::vector<std::uint32_t> probeSeen_;
    std::vector<int> probeCells_;
    std::uint32_t probeStamp_ = 0;
    int areaCount_ = 0;
    int areaStamp_ = 0;
    std::uint32_t chainStamp_ = 0;
    SolveResult result_;
    std::vector<Frame> frames_;
    bool enter_ = false;  // the next step visits a node (the root, or the top frame's option)
    // About 40 MB of fingerprints at most; beyond that the search goes on without new entries.
    static constexpr size_t MaxRefuted = size_t{1} << 20;
    std::unordered_set<Fingerprint, FingerprintHash> refuted_;
};

template <Kind kind>
SolveResult RunSearch(const Puzzle& puzzle, int limit, std::uint64_t maxNodes) {
    const size_t colours = puzzle.ends.size();
    if (colours <= 64) return Search<std::uint64_t, kind>(puzzle, limit, maxNodes).Run();
    if (colours <= 128) return Search<WideMask<2>, kind>(puzzle, limit, maxNodes).Run();
    return Search<WideMask<Puzzle::MaxColours / 64>, kind>(puzzle, limit, maxNodes).Run();
}

}  // namespace Larkspur::Tanglewire::linksearch
