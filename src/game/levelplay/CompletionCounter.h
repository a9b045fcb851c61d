#pragma once
// Counts the "ActiveLevelCompleted" events since the last "LevelStarted", for the board's dump.

#include "host/scene/Component.h"

namespace Larkspur {
class GameEventManager;
}

namespace Larkspur::Tanglewire {

class CompletionCounter : public host::Component {
public:
    int sinceSetup = 0;

    // Registers the two handlers that keep the count.
    void Watch(GameEventManager& events);
};

}  // namespace Larkspur::Tanglewire
