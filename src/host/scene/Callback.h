#pragma once
// Multicast callbacks. A callback made from an object and a member function compares equal to
// another made from the same pair, so it can be removed by identity; a lambda is removable only
// through the handle that Add returned. Invoke walks the live list in order, so callbacks
// added during the call run in the same pass and removed ones are skipped.
#include <algorithm>
#include <functional>
#include <vector>

#include "host/scene/MethodKey.h"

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
        e.method = MakeMethodKey(method);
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
        auto key = MakeMethodKey(method);
        for (size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i].object == object && entries_[i].method == key) {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    template <class C>
    bool Contains(C* object, void (C::*method)(Args...)) const {
        auto key = MakeMethodKey(method);
        for (auto& e : entries_)
            if (e.object == object && e.method == key) return true;
        return false;
    }

    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }
    explicit operator bool() const { return !entries_.empty(); }

    void Invoke(Args... args) const {
        // Over the live list; copy each function so removal mid-call is safe. Entries keep their
        // order and handles only grow, so the next one to run is the first after the last handle
        // run: a callback that removes itself (or an earlier one) does not make the next one skipped.
        size_t i = 0;
        Handle last = 0;
        while (true) {
            i = std::min(i, entries_.size());
            while (i > 0 && entries_[i - 1].handle > last) --i;
            while (i < entries_.size() && entries_[i].handle <= last) ++i;
            if (i == entries_.size()) return;
            last = entries_[i].handle;
            Fn fn = entries_[i].fn;
            if (fn) fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        Handle handle = 0;
        const void* object = nullptr;
        MethodKey method{};
        Fn fn;
    };
    std::vector<Entry> entries_;
    Handle nextHandle_ = 1;
};

}  // namespace host
