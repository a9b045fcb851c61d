#include "puzzle/LinkFirst.h"

#include <algorithm>

#include "puzzle/LinkSearch.h"

namespace Larkspur::Tanglewire {

// Open boards with few, long lines send the exact search into endless side-by-side serpentines,
// while our generator's covers keep lines from running beside themselves where it can: the
// narrower search settles such boards in a few hundred nodes. Its failure proves nothing, so it
// takes turns with the exact search under a budget that doubles each round, until it is
// exhausted (then the exact search gets all the rest) or either finds a solution.
SolveResult FirstSolutionByLinks(const Puzzle& puzzle, std::uint64_t maxNodes, const SolveBudgets& budgets) {
    SolveResult total;
    bool narrowAlive = true;
    for (std::uint64_t round = budgets.linkFirstRound;; round *= 2) {
        for (const bool narrow : {true, false}) {
            if (narrow && !narrowAlive) continue;
            const std::uint64_t left = maxNodes == 0 ? 0 : maxNodes - total.nodes;
            std::uint64_t budget = narrowAlive ? round : left;
            if (maxNodes != 0) budget = std::min(budget, left);
            SolveResult run = narrow ? linksearch::RunSearch<linksearch::Kind::FirstNarrow>(puzzle, 1, budget)
                                     : linksearch::RunSearch<linksearch::Kind::FirstExact>(puzzle, 1, budget);
            total.nodes += run.nodes;
            total.guesses += run.guesses;
            const bool settled = !run.outOfBudget && (run.count > 0 || !narrow);
            if (settled) {
                total.count = run.count;
                total.solutions = std::move(run.solutions);
                return total;
            }
            if (narrow && !run.outOfBudget) narrowAlive = false;
            if (maxNodes != 0 && total.nodes >= maxNodes) {
                total.outOfBudget = true;
                return total;
            }
        }
    }
}

struct SteppedFirstByLinks::Steps {
    virtual ~Steps() = default;
    virtual bool Continue(std::uint64_t pauseAt) = 0;
    virtual const SolveResult& Result() const = 0;
};

namespace {

template <typename Mask, linksearch::Kind kind>
struct FirstStepsOf final : SteppedFirstByLinks::Steps {
    explicit FirstStepsOf(const Puzzle& puzzle) : search(puzzle, 1, 0) { search.Start(); }
    bool Continue(std::uint64_t pauseAt) override { return search.Continue(pauseAt); }
    const SolveResult& Result() const override { return search.Result(); }
    linksearch::Search<Mask, kind> search;
};

template <linksearch::Kind kind>
std::unique_ptr<SteppedFirstByLinks::Steps> FirstSteps(const Puzzle& puzzle) {
    const size_t colours = puzzle.ends.size();
    if (colours <= 64) return std::make_unique<FirstStepsOf<std::uint64_t, kind>>(puzzle);
    if (colours <= 128) return std::make_unique<FirstStepsOf<linksearch::WideMask<2>, kind>>(puzzle);
    return std::make_unique<FirstStepsOf<linksearch::WideMask<Puzzle::MaxColours / 64>, kind>>(puzzle);
}

}  // namespace

SteppedFirstByLinks::SteppedFirstByLinks(const Puzzle& puzzle, bool narrow)
    : steps_(narrow ? FirstSteps<linksearch::Kind::FirstNarrow>(puzzle)
                    : FirstSteps<linksearch::Kind::FirstExact>(puzzle)) {}

SteppedFirstByLinks::~SteppedFirstByLinks() = default;

bool SteppedFirstByLinks::Advance(std::uint64_t nodes) {
    if (isDone_) return true;
    const std::uint64_t done = steps_->Result().nodes;
    nodes = nodes < 1 ? 1 : nodes;
    const std::uint64_t pauseAt = nodes > ~std::uint64_t{0} - done ? ~std::uint64_t{0} : done + nodes;
    isDone_ = steps_->Continue(pauseAt);
    return isDone_;
}

const SolveResult& SteppedFirstByLinks::Result() const {
    return steps_->Result();
}

}  // namespace Larkspur::Tanglewire
