#pragma once
// SidewaysLayout: a second placement for some parts of a screen, taken while the screen's body is
// too short for the upright one (a phone held sideways); given the height again, the parts go back
// to where they were built. It follows every change of the body's size, a rotation included.
#include <vector>

#include "host/math/Vec.h"
#include "host/scene/Component.h"

namespace host {
class RectTransform;
}

namespace Larkspur::Tanglewire {

class SidewaysLayout : public host::Component {
public:
    // A part placed by one anchor point, as Look::Place places it; its size stays.
    struct Placement {
        host::RectTransform* rect = nullptr;
        host::Vec2 anchor, pivot, position;
    };

    host::RectTransform* body = nullptr;
    // A body wider than high and lower than this (the least its upright layout needs) takes the
    // sideways placements.
    float shortHeight = 0;
    std::vector<Placement> sideways;

    bool IsSideways() const { return sideways_; }
    void Apply();

protected:
    void Start() override { Apply(); }
    void LateUpdate() override;

private:
    struct Built {
        host::Vec2 anchorMin, anchorMax, pivot, position;
    };
    std::vector<Built> built_;
    float laidOutFor_ = -1;
    bool wider_ = false;
    bool sideways_ = false;
};

}  // namespace Larkspur::Tanglewire
