#pragma once
// The marker a pool puts on every object it makes: which pool owns it and whether it is idle.
#include <cstddef>

#include "host/scene/Component.h"
#include "host/ui/CanvasGroup.h"

namespace Larkspur {

class ObjectPool;

class PoolObject : public host::Component {
public:
    // True while the object waits in its pool.
    bool isInPool = false;
    // The pool that made it; cleared when that pool goes away, so a late return is refused.
    ObjectPool* pool = nullptr;
    // Its place in that pool's creation order.
    size_t poolIndex = 0;
    // Set only for pools that hide by alpha.
    host::CanvasGroup* alphaGroup = nullptr;
};

}  // namespace Larkspur
