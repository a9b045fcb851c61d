/*
 * Keeps one integer in step with two game events: a completion adds one and a level start sets it
 * back to zero.
 */
#include "game/levelplay/CompletionCounter.h"

#include "framework/events/GameEventManager.h"

namespace Larkspur::Tanglewire {

void CompletionCounter::Watch(GameEventManager& events) {
    // Both handlers test this Ref first, so an event that arrives after the component is gone
    // changes nothing.
    host::Ref<CompletionCounter> self(this);
    events.RegisterEventHandler(GameEventManager::EventId_ActiveLevelCompleted,
                                EventHandler([self](const std::string&, const EventData&) {
                                    if (self) ++self->sinceSetup;
                                }));
    events.RegisterEventHandler(GameEventManager::EventId_LevelStarted,
                                EventHandler([self](const std::string&, const EventData&) {
                                    if (self) self->sinceSetup = 0;
                                }));
}

}  // namespace Larkspur::Tanglewire
