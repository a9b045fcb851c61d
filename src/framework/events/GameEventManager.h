#pragma once
// GameEventManager: the game's event dispatcher and its five events.
//
// Payloads (std::any items, exact types):
//   "BundleSelected"        Tanglewire::BundleInfo*
//   "PackSelected"          Tanglewire::PackInfo*
//   "ActiveLevelCompleted"  int (the final move count)
//   "LevelStarted"          nothing
//   "StarsIncreased"        nothing
#include <string>

#include "framework/events/EventManager.h"

namespace Larkspur {

namespace Tanglewire {
class BundleInfo;
class PackInfo;
}  // namespace Tanglewire

class GameEventManager : public EventManager<GameEventManager> {
public:
    static inline const std::string EventId_BundleSelected = "BundleSelected";
    static inline const std::string EventId_PackSelected = "PackSelected";
    static inline const std::string EventId_ActiveLevelCompleted = "ActiveLevelCompleted";
    static inline const std::string EventId_LevelStarted = "LevelStarted";
    static inline const std::string EventId_StarsIncreased = "StarsIncreased";

    // One shared table, built once per process.
    const EventDataTypes& GetEventDataTypes() const override;
};

}  // namespace Larkspur
