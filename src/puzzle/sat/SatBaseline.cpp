/*
 * Counts a board's solutions with the CaDiCaL SAT solver, up to a limit. Cells get one colour each
 * and links are on or off; the clauses fix how many links each cell has and make linked cells
 * share a colour. Closed loops also satisfy those clauses, so they are looked for in each model
 * and forbidden as they turn up. Every solution found is blocked before the next search. Clauses
 * pile up in the one solver, so an Encoding serves a single count.
 */
#include "puzzle/sat/SatBaseline.h"

#include <algorithm>
#include <cadical.hpp>
#include <optional>

#include "puzzle/LinkGraph.h"

namespace Larkspur::Tanglewire {

namespace {

size_t Index(int i) {
    return static_cast<size_t>(i);
}

// CaDiCaL polls terminate() while it searches. Relaxed order is enough because the flag announces
// no other data. The pointer is followed unchecked, so a StopFlag holding null must never be
// connected.
class StopFlag final : public CaDiCaL::Terminator {
public:
    explicit StopFlag(const std::atomic<bool>* stop) : stop_(stop) {}
    bool terminate() override { return stop_->load(std::memory_order_relaxed); }

private:
    const std::atomic<bool>* stop_;
};

class Encoding : private LinkGraph {
public:
    Encoding(const Puzzle& puzzle, const std::atomic<bool>* stop)
        : LinkGraph(puzzle), colours_(static_cast<int>(puzzle.ends.size())), stop_(stop) {
        solver_.set("quiet", 1);
        if (stop != nullptr) solver_.connect_terminator(&stop_);
    }
    // The solver holds a plain pointer to stop_, so it is dropped before the members go.
    ~Encoding() { solver_.disconnect_terminator(); }
    Encoding(const Encoding&) = delete;
    Encoding& operator=(const Encoding&) = delete;

    // A limit of 0 or less returns a count of 0 without solving. A count below the limit is the
    // full number of solutions unless `stopped` is set.
    SatResult Count(int limit) {
        SatResult result;
        Encode();
        while (!unsatisfiable_ && result.count < limit) {
            std::optional<std::vector<bool>> on = SolveWithoutLoops(result.loopCuts);
            if (!on) {
                result.stopped = stopped_;
                break;
            }
            ++result.count;
            result.solutions.push_back(Paths(*on));
            // Block this set of links: the colours follow from them.
            for (size_t l = 0; l < links_.size(); ++l)
                if ((*on)[l]) solver_.add(-LinkVar(static_cast<int>(l)));
            // Naming just the on links is enough: every open cell has a fixed number of them, so
            // all solutions have equally many, and a different one must leave out at least one of
            // these.
            solver_.add(0);
        }
        return result;
    }

private:
    // Numbers start at 1 because 0 ends a clause in the solver's interface. With 3 colours, cell 2
    // in colour 1 is 1 + 2 * 3 + 1 = 8.
    int ColourVar(int cell, int colour) const { return 1 + cell * colours_ + colour; }
    // Link variables follow all colour variables: 9 cells and 3 colours use 1 to 27, so link 0 is
    // 28.
    int LinkVar(int link) const { return 1 + puzzle_.CellCount() * colours_ + link; }

    void Clause(std::initializer_list<int> literals) {
        for (int lit : literals) solver_.add(lit);
        solver_.add(0);
    }

    void Encode() {
        for (int i = 0; i < puzzle_.CellCount(); ++i) {
            if (!puzzle_.IsOpen(i)) continue;
            // At least one colour for the cell; the pairs below then rule out two at once.
            for (int c = 0; c < colours_; ++c) solver_.add(ColourVar(i, c));
            solver_.add(0);
            for (int c = 0; c < colours_; ++c)
                for (int d = c + 1; d < colours_; ++d) Clause({-ColourVar(i, c), -ColourVar(i, d)});
            const std::vector<int>& inc = incident_[Index(i)];
            // An end point has one link and any other open cell two, so each line enters and
            // leaves the cells between its ends.
            const int need = isEnd_[Index(i)] ? 1 : 2;
            // At least `need`: every set of (size - need + 1) links holds an on one.
            const int k = static_cast<int>(inc.size());
            if (k < need) {
                // Too few neighbours: no model at all (an empty clause would make CaDiCaL chatter).
                unsatisfiable_ = true;
                continue;
            }
            for (int mask = 0; mask < (1 << k); ++mask) {
                // With 4 links and a need of 2 this picks the sets of 3: if each holds an on link,
                // no more than 2 can be off.
                if (__builtin_popcount(static_cast<unsigned>(mask)) != k - need + 1) continue;
                for (int b = 0; b < k; ++b)
                    if (mask & (1 << b)) solver_.add(LinkVar(inc[Index(b)]));
                solver_.add(0);
            }
            // At most `need`: no (need + 1) links all on.
            for (int mask = 0; mask < (1 << k); ++mask) {
                // With 4 links and a need of 2, no 3 may be on together. A cell with just 2 links
                // has no such set and gets no clause.
                if (__builtin_popcount(static_cast<unsigned>(mask)) != need + 1) continue;
                for (int b = 0; b < k; ++b)
                    if (mask & (1 << b)) solver_.add(-LinkVar(inc[Index(b)]));
                solver_.add(0);
            }
        }
        for (int c = 0; c < colours_; ++c) {
            // Fixing both ends to their pair's colour, together with equal colours along links,
            // keeps a line from ending at another pair's end point.
            Clause({ColourVar(puzzle_.ends[Index(c)].first, c)});
            Clause({ColourVar(puzzle_.ends[Index(c)].second, c)});
        }
        for (size_t l = 0; l < links_.size(); ++l) {
            const int e = LinkVar(static_cast<int>(l));
            const auto [i, j] = links_[l];
            for (int c = 0; c < colours_; ++c) {
                // When the link is on, these two clauses make its cells agree on colour c; when it
                // is off, both hold at once.
                Clause({-e, -ColourVar(i, c), ColourVar(j, c)});
                Clause({-e, ColourVar(i, c), -ColourVar(j, c)});
            }
        }
    }

    // A model with no closed loop, cutting each loop found and asking again; none when unsatisfiable.
    std::optional<std::vector<bool>> SolveWithoutLoops(int& cuts) {
        for (;;) {
            // solve() answers 10 for satisfiable, 20 for unsatisfiable and 0 when it was stopped,
            // so a stop must be told apart from a proof that nothing is left.
            const int answer = solver_.solve();
            stopped_ = answer == 0;
            if (answer != 10) return std::nullopt;
            std::vector<bool> on(links_.size());
            // val() is positive for a true variable. All values are read before any clause is
            // added, because adding one discards the model.
            for (size_t l = 0; l < links_.size(); ++l) on[l] = solver_.val(LinkVar(static_cast<int>(l))) > 0;
            std::vector<std::vector<int>> loops = Loops(on);
            if (loops.empty()) return on;
            for (const auto& loop : loops) {
                // Forbids this loop's links from all being on together. No solution contains a
                // closed loop, so the cut loses none, and it stays in force for later searches.
                for (int link : loop) solver_.add(-LinkVar(link));
                solver_.add(0);
                ++cuts;
            }
        }
    }

    // The on links of every component that holds no end point: in a model each is a closed loop.
    std::vector<std::vector<int>> Loops(const std::vector<bool>& on) const {
        std::vector<std::vector<int>> loops;
        for (const std::vector<int>& cells : EndlessComponents(on)) {
            std::vector<int> component;
            for (int i : cells)
                for (int link : incident_[Index(i)])
                    if (on[Index(link)]) component.push_back(link);
            // Each link is collected once from each of its two cells, so the copies are removed
            // after sorting.
            std::sort(component.begin(), component.end());
            component.erase(std::unique(component.begin(), component.end()), component.end());
            loops.push_back(std::move(component));
        }
        return loops;
    }

    const int colours_;
    bool unsatisfiable_ = false;
    bool stopped_ = false;
    // Declared before solver_, so it is destroyed after the solver that points to it.
    StopFlag stop_;
    CaDiCaL::Solver solver_;
};

}  // namespace

SatResult SatCountSolutions(const Puzzle& puzzle, int limit, const std::atomic<bool>* stop) {
    // A malformed puzzle is turned away before anything is encoded, since the clauses index cells
    // by its end points.
    if (!puzzle.Problem().empty()) return {};
    return Encoding(puzzle, stop).Count(limit);
}

}  // namespace Larkspur::Tanglewire
