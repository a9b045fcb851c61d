#pragma once
// Clips the drawing and the pointer hits of its descendants to its own rectangle (scroll views).
#include "host/scene/Component.h"

namespace host {

class RectMask : public Component {};

}  // namespace host
