#pragma once
// EventManager<T>: named events with declared payload types, dispatched synchronously to their
// handlers in registration order. T is the concrete manager (GameEventManager), so T::Instance()
// reaches the one dispatcher.
//
// Lifecycle: set up in Awake (registered as the singleton first), so any component created after
// it may register and send. Until the manager's first frame, validated events are held; that frame
// replays them in send order to every handler registered by then. Afterwards every event is
// delivered at once. An event nobody ever registered for is dropped silently, unchecked.
#include <cstring>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/events/EventHandler.h"
#include "framework/pools/SingletonComponent.h"
#include "host/platform/Log.h"

namespace Larkspur {

// Event id → the exact run-time types of its payload items, in order.
using EventDataTypes = std::unordered_map<std::string, std::vector<std::type_index>>;

struct EarlyEvent {
    std::string eventId;
    EventData data;
};

template <class T>
class EventManager : public SingletonComponent<T> {
public:
    // The id gets its handler list on the first registration and keeps it for good. The same
    // handler registered twice is called twice. The id need not be declared.
    void RegisterEventHandler(const std::string& eventId, EventHandler eventHandler) {
        eventHandlers_[eventId].push_back(std::move(eventHandler));
    }

    // Removes the first equal handler; the (possibly empty) list stays.
    void UnRegisterEventHandler(const std::string& eventId, const EventHandler& eventHandler) {
        auto found = eventHandlers_.find(eventId);
        if (found == eventHandlers_.end()) return;
        auto& list = found->second;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == eventHandler) {
                list.erase(it);
                return;
            }
        }
    }

    void SendEvent(const std::string& eventId, const EventData& data) {
        auto found = eventHandlers_.find(eventId);
        if (found == eventHandlers_.end()) return;
        if (!Check(eventId, data)) return;
        if (!updateLoopStarted_) {
            earlyEvents_.push_back(EarlyEvent{eventId, data});
            return;
        }
        // Live list, index by index: a handler registered during the dispatch is reached too.
        // Map nodes never move and lists are never erased, so the reference stays valid.
        const std::vector<EventHandler>& list = found->second;
        for (size_t i = 0; i < list.size(); ++i) {
            EventHandler handler = list[i];
            handler(eventId, data);
        }
    }

    // The payload declaration of every known event.
    virtual const EventDataTypes& GetEventDataTypes() const = 0;

protected:
    EventManager() = default;

    void OnSingletonAwake() final { eventDataTypes_ = &GetEventDataTypes(); }

    void Update() final {
        if (updateLoopStarted_) return;
        updateLoopStarted_ = true;
        std::vector<EarlyEvent> held = std::move(earlyEvents_);
        earlyEvents_.clear();
        for (const EarlyEvent& early : held) SendEvent(early.eventId, early.data);
    }

private:
    bool Check(const std::string& eventId, const EventData& data) const {
        // Reached through a scene search before Awake, the table is not taken yet.
        const EventDataTypes& dataTypes = eventDataTypes_ != nullptr ? *eventDataTypes_ : GetEventDataTypes();
        auto declared = dataTypes.find(eventId);
        if (declared == dataTypes.end()) {
            host::Log::Error(
                "[EventManager] Event Id does not exists in the data types dictionary, eventId: " + eventId);
            return false;
        }
        const std::vector<std::type_index>& types = declared->second;
        if (types.size() != data.size()) {
            host::Log::Error(
                "[EventManager] Number of data items does not match number of types the event is expecting, "
                "eventId: " +
                eventId);
            return false;
        }
        for (size_t i = 0; i < types.size(); ++i) {
            // Exact type: a derived type, or an empty item, does not match.
            // By name as well: a pointer to a type that was incomplete where its typeid was
            // taken gets its own type info object in some ABIs (the WebAssembly one).
            std::type_index given(data[i].type());
            if (types[i] != given && std::strcmp(types[i].name(), given.name()) != 0) {
                host::Log::Error("[EventManager] Mismatched data type for event, eventId: " + eventId);
                return false;
            }
        }
        return true;
    }

    const EventDataTypes* eventDataTypes_ = nullptr;
    std::unordered_map<std::string, std::vector<EventHandler>> eventHandlers_;
    std::vector<EarlyEvent> earlyEvents_;
    bool updateLoopStarted_ = false;
};

}  // namespace Larkspur
