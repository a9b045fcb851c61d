#pragma once
// Lines inside one area of empty cells cannot cross: the chain ends met in order along the
// area's outer edge must pair up like brackets. This decides whether such a pairing exists.
#include <vector>

namespace Larkspur::Tanglewire {

// Points 0..count-1 lie in this order around a circle. pairable[a * count + b] says whether
// points a and b may be joined; a point with mustJoin set has to be joined to another, the
// others may stay alone. True when some set of non-crossing chords meets all of that.
bool NonCrossingPairingExists(int count, const std::vector<bool>& mustJoin,
                              const std::vector<bool>& pairable);

}  // namespace Larkspur::Tanglewire
