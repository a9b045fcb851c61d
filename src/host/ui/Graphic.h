#pragma once
// Base of every drawn element. `color` is the authored colour; `tint` is multiplied in by
// buttons (pressed, disabled) and is white otherwise.
#include <cstdint>

#include "host/math/Vec.h"
#include "host/scene/Component.h"

namespace host {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    Color tint{1, 1, 1, 1};
    bool raycastTarget = true;

    // Whether a local point (relative to the pivot) hits this element.
    virtual bool HitTest(Vec2 local) const;

    // Never reused within a run, so a drawer's cache can outlive the element it describes.
    uint64_t DrawId() const { return drawId_; }

private:
    uint64_t drawId_ = NextDrawId();
    static uint64_t NextDrawId();
};

}  // namespace host
