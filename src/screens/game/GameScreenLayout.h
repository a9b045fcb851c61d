#pragma once
// GameScreenLayout: places the game screen's parts for the shape of the screen, again whenever
// that shape changes (a resize, a rotation). Upright, the counters sit above the board and the
// actions below it; on a wide screen the counters stand in a column left of the board and the
// actions in a column right of it, so the board can take the whole height. Either way the board
// is scaled, evenly, to the largest size its space allows. Sizes are reference pixels.
#include <array>

#include "host/math/Vec.h"
#include "host/scene/Component.h"

namespace host {
class RectTransform;
}

namespace Larkspur::Tanglewire {

class GameScreenLayout : public host::Component {
public:
    static constexpr float kMargin = 48;
    // Wider than this (width over height of the screen's body) counts as a wide screen.
    static constexpr float kWideAspect = 1.2f;

    // Set up by the builder; every part is placed by its centre.
    host::RectTransform* body = nullptr;
    host::RectTransform* board = nullptr;  // a square of boardSide, scaled to fit
    float boardSide = 984;
    std::array<host::RectTransform*, 3> counters{};
    host::Vec2 counterSize{296, 150};
    // Previous level, hint, undo, reset, next level; all children of `actions`.
    host::RectTransform* actions = nullptr;
    std::array<host::RectTransform*, 5> actionButtons{};
    host::RectTransform* rewardSlot = nullptr;  // sits by the hint button

    // Places everything for the body's current size.
    void Apply();
    bool IsWide() const { return wide_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void ApplyUpright(host::Vec2 size);
    void ApplyWide(host::Vec2 size);
    void PlaceBoard(host::Vec2 centre, host::Vec2 room);

    host::Vec2 laidOutFor_{-1, -1};
    bool wide_ = false;
    std::array<host::Vec2, 5> uprightButtons_{};  // the row's own spacing, as built
    host::Vec2 uprightRowSize_;
    bool captured_ = false;
};

}  // namespace Larkspur::Tanglewire
