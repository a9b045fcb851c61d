#pragma once
// Multicast callbacks. A callback made from an object and a member function compares equal to
// another made from the same pair, so it can be removed by identity; a lambda is removable only
// through the handle that Add returned. Invoke walks the live list index by index, so callbacks
// added during the call run in the same pass and removed ones are skipped.
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace host {

template <typename... Args>
class Callback {
public:
    using Fn = std::function<void(Args...)>;
    using Handle = int;

    Handle Add(Fn fn) {
        Entry e;
        e.handle = nextHandle_++;
        e.fn = std::move(fn);
        entries_.push_back(std::move(e));
        return entries_.back().handle;
    }

    template <class C>
    Handle Add(C* object, void (C::*method)(Args...)) {
        Entry e;
        e.handle = nextHandle_++;
        e.object = object;
        e.method = MethodKey(method);
        e.fn = [object, method](Args... args) { (object->*method)(args...); };
        entries_.push_back(std::move(e));
        return entries_.back().handle;
    }

    void Remove(Handle handle) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].handle == handle) {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    // Removes the last entry made from this object and method, as delegates do.
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        auto key = MethodKey(method);
        for (size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i].object == object && entries_[i].method == key) {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    template <class C>
    bool Contains(C* object, void (C::*method)(Args...)) const {
        auto key = MethodKey(method);
        for (auto& e : entries_)
            if (e.object == object && e.method == key) return true;
        return false;
    }

    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }
    explicit operator bool() const { return !entries_.empty(); }

    void Invoke(Args... args) const {
        // Index by index over the live list; copy each function so removal mid-call is safe.
        for (size_t i = 0; i < entries_.size(); ++i) {
            Fn fn = entries_[i].fn;
            if (fn) fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class M>
    static Key MethodKey(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer too large");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    struct Entry {
        Handle handle = 0;
        const void* object = nullptr;
        Key method{};
        Fn fn;
    };
    std::vector<Entry> entries_;
    Handle nextHandle_ = 1;
};

}  // namespace host
