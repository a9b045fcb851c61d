#pragma once
// A weak reference to a scene object (node or component): it reads as empty once the object
// is gone, so tweens, routines and callbacks that hold one become harmless no-ops.
#include <memory>

namespace host {

// Every node and component carries one; references watch it.
class LifeToken {
public:
    LifeToken() : token_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}
    // Each object keeps its own token, so assigning (to itself or not) leaves it alone.
    LifeToken& operator=(const LifeToken&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    std::weak_ptr<char> Watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object != nullptr) life_ = object->Life().Watch();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return life_.expired() ? nullptr : object_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() {
        object_ = nullptr;
        life_.reset();
    }

private:
    T* object_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace host
