#pragma once
// EventHandler: one handler of a named event. It receives the event id and the payload, an ordered
// array of dynamically typed values, and converts each item to the type declared for the event.
//
// Handlers compare equal when made from the same object and member function, or when one is a
// copy of the other (a lambda handler is removable through the EventHandler value kept by its owner).
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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
          method_(MethodKey(method)) {}

    void operator()(const std::string& eventId, const EventData& data) const {
        if (fn_) fn_(eventId, data);
    }

    bool operator==(const EventHandler& other) const {
        if (object_ != nullptr || other.object_ != nullptr)
            return object_ == other.object_ && method_ == other.method_;
        return id_ == other.id_;
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class M>
    static Key MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer too large");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    static unsigned long NextId() {
        static unsigned long next = 0;
        return ++next;
    }

    Fn fn_;
    const void* object_ = nullptr;
    Key method_{};
    unsigned long id_ = 0;
};

}  // namespace Larkspur
