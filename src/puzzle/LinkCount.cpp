/*
 * Runs the counting kind of link search, either in one call or in slices. The sliced form picks a
 * colour mask width once, hides that search behind a virtual interface, and turns each slice's
 * node allowance into a running total at which the search pauses.
 */
#include "puzzle/LinkCount.h"

#include "puzzle/LinkSearch.h"

namespace Larkspur::Tanglewire {

SolveResult CountSolutionsByLinks(const Puzzle& puzzle, int limit, std::uint64_t maxNodes) {
    return linksearch::RunSearch<linksearch::Kind::Count>(puzzle, limit < 1 ? 1 : limit, maxNodes);
}

// One search of the width the board's colours need, behind one face.
struct SteppedCount::Steps {
    virtual ~Steps() = default;
    virtual bool Continue(std::uint64_t pauseAt) = 0;
    virtual std::uint64_t Nodes() const = 0;
    virtual SolveResult TakeResult() = 0;
};

namespace {

template <typename Mask>
struct StepsOf final : SteppedCount::Steps {
    StepsOf(const Puzzle& puzzle, int limit, std::uint64_t maxNodes) : search(puzzle, limit, maxNodes) {
        // On a malformed board Start builds nothing, so the first Continue reports the end with
        // count 0.
        search.Start();
    }
    bool Continue(std::uint64_t pauseAt) override { return search.Continue(pauseAt); }
    std::uint64_t Nodes() const override { return search.Result().nodes; }
    SolveResult TakeResult() override { return search.TakeResult(); }
    linksearch::Search<Mask, linksearch::Kind::Count> search;
};

}  // namespace

SteppedCount::SteppedCount(Puzzle puzzle, int limit, std::uint64_t maxNodes)
    : puzzle_(std::make_unique<Puzzle>(std::move(puzzle))) {
    limit = limit < 1 ? 1 : limit;
    // 64 colours still fit one machine word; 65 need the two-word mask and 129 the widest.
    const size_t colours = puzzle_->ends.size();
    if (colours <= 64)
        steps_ = std::make_unique<StepsOf<std::uint64_t>>(*puzzle_, limit, maxNodes);
    else if (colours <= 128)
        steps_ = std::make_unique<StepsOf<linksearch::WideMask<2>>>(*puzzle_, limit, maxNodes);
    else
        steps_ = std::make_unique<StepsOf<linksearch::WideMask<Puzzle::MaxColours / 64>>>(*puzzle_, limit,
                                                                                          maxNodes);
}

// Defined here because unique_ptr needs the complete Steps type to delete it.
SteppedCount::~SteppedCount() = default;

bool SteppedCount::Advance(std::uint64_t nodes) {
    if (isDone_) return true;
    const std::uint64_t done = steps_->Nodes();
    // With 0 the pause would equal the nodes already visited, and the search would never move on.
    nodes = nodes < 1 ? 1 : nodes;
    // Continue takes a total: 500 done plus 100 more pauses at 600. A sum that would wrap stays at
    // the maximum.
    const std::uint64_t pauseAt = nodes > ~std::uint64_t{0} - done ? ~std::uint64_t{0} : done + nodes;
    isDone_ = steps_->Continue(pauseAt);
    return isDone_;
}

std::uint64_t SteppedCount::Nodes() const {
    return steps_->Nodes();
}

SolveResult SteppedCount::TakeResult() {
    return steps_->TakeResult();
}

}  // namespace Larkspur::Tanglewire
