#pragma once
// EventHandler: one handler of a named event. It receives the event id and the payload, an ordered
// array of dynamically typed values, and converts each item to the type declared for the event.
//
// Handlers compare equal when made from the same object and member function, or when one is a
// copy of the other (a lambda handler is removable through the EventHandler value kept by its owner).
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "host/scene/MethodKey.h"

namespace Larkspur {

using EventData = std::vector<std::any>;

class EventHandler {
public:
    using Fn = std::function<void(const std::string& eventId, const EventData& data)>;

    explicit EventHandler(Fn fn) : fn_(std::move(fn)), id_(NextId()) {}

    template <class C>
    EventHandler(C* object, void (C::*method)(const std::string&, const EventData&))
        : fn_([object, method](const std::string& eventId, const EventData& data) {
              (object->*method)(eventId, data);
          }),
          object_(object),
          method_(host::MakeMethodKey(method)) {}

    void operator()(const std::string& eventId, const EventData& data) const {
        if (fn_) fn_(eventId, data);
    }

    bool operator==(const EventHandler& other) const {
        if (object_ != nullptr || other.object_ != nullptr)
            return object_ == other.object_ && method_ == other.method_;
        return id_ == other.id_;
    }

private:
    static unsigned long NextId() {
        static unsigned long next = 0;
        return ++next;
    }

    Fn fn_;
    const void* object_ = nullptr;
    host::MethodKey method_{};
    unsigned long id_ = 0;
};

}  // namespace Larkspur
