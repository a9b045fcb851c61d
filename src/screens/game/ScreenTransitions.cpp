/*
 * Writes the same animation values into a screen's show and hide transitions; the two public
 * functions differ only in the animation type they pass on.
 */
#include "screens/game/ScreenTransitions.h"

#include "framework/navigation/Screen.h"

namespace Larkspur::Tanglewire {

namespace {
void Apply(Screen& screen, Screen::TransitionInfo::Type type) {
    // Pointers let the loop change the screen's own two structures rather than copies.
    for (Screen::TransitionInfo* info : {&screen.showTransition, &screen.hideTransition}) {
        info->animate = true;
        info->animationType = type;
        info->animationDuration = kScreenTransitionDuration;
        info->animationStyle = UIAnimation::Style::EaseOut;
    }
}
}  // namespace

void ApplySwipeTransitions(Screen& screen) {
    Apply(screen, Screen::TransitionInfo::Type::Swipe);
}

void ApplyFadeTransitions(Screen& screen) {
    Apply(screen, Screen::TransitionInfo::Type::Fade);
}

}  // namespace Larkspur::Tanglewire
