#pragma once
// The transitions the game's screens share: a horizontal swipe for the screens of the menu
// path, a fade for the home screen.
namespace Larkspur {
class Screen;
}

namespace Larkspur::Tanglewire {

inline constexpr float kScreenTransitionDuration = 0.35f;  // seconds

void ApplySwipeTransitions(Screen& screen);
void ApplyFadeTransitions(Screen& screen);

}  // namespace Larkspur::Tanglewire
