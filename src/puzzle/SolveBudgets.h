#pragma once
// Every search budget of the first-solution routes in one place, with the defaults `solve` uses.
// A board's answer depends on these (never on the thread count or timing): a different budget
// may settle a board by another route, with another of its solutions. The prover's and the
// generator's budgets are the generator's own (GeneratorOptions::proofNodes, attempts).
#include <cstdint>

namespace Larkspur::Tanglewire {

struct SolveBudgets {
    // The link search (LinkFirst.h): the narrow and the exact search take turns, each allowed
    // this many nodes in the first round and twice as many in each round after. At least 1.
    std::uint64_t linkFirstRound = 4096;

    // All routes (AllRoutes.h): the link search gets this many nodes in the first round, twice as
    // many in each round after. At least 1.
    std::uint64_t allRoutesFirstRound = 4096;
    // In the same round the clause search gets this many conflicts, and each window seed this
    // many nodes, per node of the link search: on a big board a link node costs about four of
    // either.
    std::uint64_t otherRoutesPerLinkNode = 4;
    // Window seeds per round, one job each beside the clause search; a fixed number, so the
    // answer does not depend on the thread count.
    int windowSeeds = 12;

    // The windows (WindowFill.h). Rounds of negotiated routing before a try gives up on routing.
    int routingRounds = 400;
    // Link-search nodes per window: small windows get few, since most settle at once or are
    // better tried somewhere else; wide ones (20 to 28 cells a side) many.
    std::uint64_t smallWindowNodes = 100;
    std::uint64_t wideWindowNodes = 20000;
    // A try that gets stuck tends to stay stuck, so each try from a fresh routing gets this many
    // nodes per cell of the board, and at least tryNodesAtLeast (what a try needs to reach its
    // last cells), before the next begins.
    std::uint64_t tryNodesPerCell = 64;
    std::uint64_t tryNodesAtLeast = 20000;
};

}  // namespace Larkspur::Tanglewire
