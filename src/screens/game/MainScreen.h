#pragma once
// MainScreen ("main"): the home screen. Its buttons (play, settings, rate us, more games) are
// wired up by its builder; the screen adds nothing to the base.
#include "framework/navigation/Screen.h"

namespace Larkspur::Tanglewire {

class MainScreen : public Screen {};

}  // namespace Larkspur::Tanglewire
