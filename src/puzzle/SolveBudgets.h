#pragma once
// Every search budget of the first-solution routes in one place, with the defaults `solve` uses.
// A board's answer depends on these (never on the thread count or timing): a different budget
// may settle a board by another route, with another of its solutions. The prover's and the
// generator's budgets are the generator's own (GeneratorOptions::proofNodes, attempts).
#include <cstdint>

namespace Larkspur::Tanglewire {

// The routes of FirstSolutionByAllRoutes, as bits of SolveBudgets::routes.
enum class Route : unsigned { ExactLinks = 1, NarrowLinks = 2, Clauses = 4, Windows = 8 };
inline constexpr unsigned AllRoutesBits = 15;

struct SolveBudgets {
    // The link search (LinkFirst.h): the narrow and the exact search take turns, each allowed
    // this many nodes in the first round and twice as many in each round after. At least 1.
    std::uint64_t linkFirstRound = 4096;

    // All routes (AllRoutes.h): the routes that race (Route bits; all by default) and what a unit
    // of each one's work costs (on open boards a link node takes about as long as 10 to 30
    // conflicts; a window try counts at least an eighth of its budget). A slice is a
    // quarter of what the route has spent so far, and at least raceFirstSlice.
    unsigned routes = AllRoutesBits;
    std::uint64_t linkNodeWeight = 16;
    std::uint64_t conflictWeight = 1;
    std::uint64_t windowNodeWeight = 4;
    std::uint64_t raceFirstSlice = 2048;
    // The windows join the race once the others have spent this much (their tries cannot stop
    // half-way, and a board settled before never needs them).
    std::uint64_t windowsFrom = std::uint64_t{1} << 14;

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
