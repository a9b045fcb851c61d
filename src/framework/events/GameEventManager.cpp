/*
 * Builds, on first use, the table the base manager checks payloads against; an id with an empty
 * list accepts only an empty payload.
 */
#include "framework/events/GameEventManager.h"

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
