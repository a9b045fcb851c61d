#pragma once
// Runs a routine for code that is not a scene component: each call makes a "routine" object that
// lives exactly as long as the routine runs.
#include "host/scene/Component.h"
#include "host/time/Routine.h"

namespace Larkspur {

class RoutineStarter : public host::Component {
public:
    // The handle of the wrapper routine; none when there is no scene.
    static host::RoutineHandle Start(host::Routine routine);
};

}  // namespace Larkspur
