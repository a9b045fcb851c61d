/*
 * Numbers the links of a board once, in the constructor, and then answers questions about a set of
 * on links that the caller passes in, indexed by those numbers. The queries change nothing, so one
 * graph serves many models. LinkClauses looks for endless components first and draws the paths
 * only when there are none.
 */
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
        // Looking only right and down meets each pair of neighbours once. The column test stops a
        // row's last cell from linking to the first cell of the next row.
        const int right = (i % puzzle.cols < puzzle.cols - 1) ? i + 1 : -1;
        const int down = i + puzzle.cols < n ? i + puzzle.cols : -1;
        for (int j : {right, down}) {
            if (j < 0 || !puzzle.IsOpen(j)) continue;
            // The link's number is its position in links_, so both lists must take the size before
            // the link is appended.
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
        // The size limit ends the walk even if the on links lead round a cycle that misses b; the
        // path then stops at one cell more than the board has.
        while (cur != b && path.size() <= Index(puzzle_.CellCount())) {
            int step = -1;
            for (int link : incident_[Index(cur)])
                if (on[Index(link)] && Other(link, cur) != prev) step = Other(link, cur);
            // A line that breaks off keeps the cells reached so far, so its path may end before b.
            if (step < 0) break;
            prev = cur;
            cur = step;
            path.push_back(cur);
        }
        solution.push_back(std::move(path));
    }
    return solution;
}

std::vector<std::vector<int>> LinkGraph::EndlessComponents(const std::vector<bool>& on) const {
    std::vector<std::vector<int>> components;
    std::vector<bool> seen(Index(puzzle_.CellCount()), false);
    for (int start = 0; start < puzzle_.CellCount(); ++start) {
        if (!puzzle_.IsOpen(start) || seen[Index(start)]) continue;
        std::vector<int> stack{start};
        std::vector<int> component;
        bool hasEnd = false;
        seen[Index(start)] = true;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            component.push_back(i);
            hasEnd = hasEnd || isEnd_[Index(i)];
            for (int link : incident_[Index(i)]) {
                if (!on[Index(link)]) continue;
                const int j = Other(link, i);
                if (!seen[Index(j)]) {
                    // Marking a cell when it is pushed, not when it is popped, keeps it from
                    // entering the stack twice, as a loop reaches it from both sides.
                    seen[Index(j)] = true;
                    stack.push_back(j);
                }
            }
        }
        // A cell without any on link also forms a component here, unless it is an end point.
        if (!hasEnd) components.push_back(std::move(component));
    }
    return components;
}

}  // namespace Larkspur::Tanglewire
