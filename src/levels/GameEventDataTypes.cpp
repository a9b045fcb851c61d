// The payloads of the game's five events. They name the catalogue's records, so the table lives
// here with them rather than in the framework that declares the manager.
#include "framework/events/GameEventManager.h"
#include "levels/BundleInfo.h"
#include "levels/PackInfo.h"

namespace Larkspur {

const EventDataTypes& GameEventManager::GetEventDataTypes() const {
    static const EventDataTypes table = {
        {EventId_BundleSelected, {typeid(Tanglewire::BundleInfo*)}},
        {EventId_PackSelected, {typeid(Tanglewire::PackInfo*)}},
        {EventId_ActiveLevelCompleted, {typeid(int)}},
        {EventId_LevelStarted, {}},
        {EventId_StarsIncreased, {}},
    };
    return table;
}

}  // namespace Larkspur
