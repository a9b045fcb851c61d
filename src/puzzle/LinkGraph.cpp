#include "puzzle/LinkGraph.h"

namespace Larkspur::Tanglewire {

namespace {

size_t Index(int i) {
    return static_cast<size_t>(i);
}

}  // namespace

LinkGraph::LinkGraph(const Puzzle& puzzle) : puzzle_(puzzle) {
    const int n = puzzle.CellCount();
    incident_.resize(Index(n));
    isEnd_.assign(Index(n), false);
    for (const auto& [a, b] : puzzle.ends) isEnd_[Index(a)] = isEnd_[Index(b)] = true;
    for (int i = 0; i < n; ++i) {
        if (!puzzle.IsOpen(i)) continue;
        const int right = (i % puzzle.cols < puzzle.cols - 1) ? i + 1 : -1;
        const int down = i + puzzle.cols < n ? i + puzzle.cols : -1;
        for (int j : {right, down}) {
            if (j < 0 || !puzzle.IsOpen(j)) continue;
            incident_[Index(i)].push_back(static_cast<int>(links_.size()));
            incident_[Index(j)].push_back(static_cast<int>(links_.size()));
            links_.push_back({i, j});
        }
    }
}

Solution LinkGraph::Paths(const std::vector<bool>& on) const {
    Solution solution;
    for (const auto& [a, b] : puzzle_.ends) {
        Path path{a};
        int prev = -1;
        int cur = a;
        while (cur != b && path.size() <= Index(puzzle_.CellCount())) {
            int step = -1;
            for (int link : incident_[Index(cur)])
                if (on[Index(link)] && Other(link, cur) != prev) step = Other(link, cur);
            if (step < 0) break;
            prev = cur;
            cur = step;
            path.push_back(cur);
        }
        solution.push_back(std::move(path));
    }
    return solution;
}

}  // namespace Larkspur::Tanglewire
