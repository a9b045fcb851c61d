#pragma once
// GameEventManager: the game's event dispatcher and its five events.
//
// Payloads (std::any items, exact types):
//   "BundleSelected"        the shown bundle's catalogue record, by pointer
//   "PackSelected"          the chosen pack's catalogue record, by pointer
//   "ActiveLevelCompleted"  int (the final move count)
//   "LevelStarted"          nothing
//   "StarsIncreased"        nothing
// The typed table is the game's: levels/GameEventDataTypes.cpp defines GetEventDataTypes beside
// the records it names, so the framework names no game type and whoever uses the manager links
// the catalogue.
#include <string>

#include "framework/events/EventManager.h"

namespace Larkspur {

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
