#include "host/ui/Graphic.h"

#include "host/scene/Node.h"

namespace host {

bool Graphic::HitTest(Vec2 local) const {
    Rect r = GetNode().Transform().GetRect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace host
