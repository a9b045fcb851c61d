#pragma once
// The links between neighbouring open cells of a board, numbered as the clause encodings number
// their link variables, and the paths a set of on links draws.
#include <array>
#include <vector>

#include "puzzle/Puzzle.h"

namespace Larkspur::Tanglewire {

class LinkGraph {
public:
    explicit LinkGraph(const Puzzle& puzzle);

    // The cell a link joins to `cell`.
    int Other(int link, int cell) const {
        const auto& [i, j] = links_[static_cast<size_t>(link)];
        return i == cell ? j : i;
    }
    // Each colour's path from its first end point along the on links, as far as they go.
    Solution Paths(const std::vector<bool>& on) const;
    // The cells of every component of on links that holds no end point: in a model each is a
    // closed loop.
    std::vector<std::vector<int>> EndlessComponents(const std::vector<bool>& on) const;

protected:
    const Puzzle& puzzle_;
    // Each link's two cells, right or down neighbours in reading order.
    std::vector<std::array<int, 2>> links_;
    // Each cell's links.
    std::vector<std::vector<int>> incident_;
    std::vector<bool> isEnd_;
};

}  // namespace Larkspur::Tanglewire
