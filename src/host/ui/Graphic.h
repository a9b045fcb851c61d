#pragma once
// Base of every drawn element. `color` is the authored colour; `tint` is multiplied in by
// buttons (pressed, disabled) and is white otherwise.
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
};

}  // namespace host
