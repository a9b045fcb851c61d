/*
 * Hands out draw ids from one shared counter and hit-tests against the element's rectangle, edges
 * included.
 */
#include "host/ui/Graphic.h"

#include <atomic>

#include "host/scene/Node.h"

namespace host {

uint64_t Graphic::NextDrawId() {
    static std::atomic<uint64_t> next{1};
    // Relaxed order suffices because only uniqueness matters.
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool Graphic::HitTest(Vec2 local) const {
    Rect r = GetNode().Transform().GetRect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace host
