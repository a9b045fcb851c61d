#pragma once
// The interface's icons, drawn from shapes so they stay sharp at any size (48 to 160 pixels and up).
#include "host/math/Rect.h"
#include "host/render/ShapePainter.h"
#include "host/ui/Image.h"

namespace host {

// Draws `icon` in the largest square centred in `box` (local units).
void PaintIcon(ShapePainter& painter, Icon icon, const Rect& box, Color color);

}  // namespace host
