#include "puzzle/LinkCount.h"

#include "puzzle/LinkSearch.h"

namespace Larkspur::Tanglewire {

SolveResult CountSolutionsByLinks(const Puzzle& puzzle, int limit, std::uint64_t maxNodes) {
    return linksearch::RunSearch<linksearch::Kind::Count>(puzzle, limit < 1 ? 1 : limit, maxNodes);
}

}  // namespace Larkspur::Tanglewire
