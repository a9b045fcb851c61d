#include "puzzle/Crossings.h"

#include <cstddef>

namespace Larkspur::Tanglewire {

bool NonCrossingPairingExists(int count, const std::vector<bool>& mustJoin,
                              const std::vector<bool>& pairable) {
    if (count <= 0) return true;
    const auto at = [count](int a, int b) {
        return static_cast<std::size_t>(a) * static_cast<std::size_t>(count) + static_cast<std::size_t>(b);
    };
    // Chords on a circle do not care where it is cut, so the points are read as a row.
    // settled[a][b]: points a..b pair among themselves; an empty span (b < a) always does.
    std::vector<bool> settled(static_cast<std::size_t>(count) * static_cast<std::size_t>(count), false);
    const auto span = [&](int a, int b) { return b < a || settled[at(a, b)]; };
    for (int a = count - 1; a >= 0; --a) {
        for (int b = a; b < count; ++b) {
            bool ok = !mustJoin[static_cast<std::size_t>(a)] && span(a + 1, b);
            for (int k = a + 1; k <= b && !ok; ++k)
                ok = pairable[at(a, k)] && span(a + 1, k - 1) && span(k + 1, b);
            settled[at(a, b)] = ok;
        }
    }
    return settled[at(0, count - 1)];
}

}  // namespace Larkspur::Tanglewire
