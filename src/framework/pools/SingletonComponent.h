#pragma once
// SingletonComponent<T>: a scene component that exists once and is reached from anywhere through
// T::Instance(). T is the concrete manager: `class SaveManager : public SingletonComponent<SaveManager>`.
//
// Registration happens in Awake, which this base seals: the engine calls Awake, the base registers
// the component (SetInstance) and only then calls OnSingletonAwake(), the subclass's own creation
// step. So a manager is always registered before its own set-up runs and nobody has to remember to
// call the base. Subclasses override OnSingletonAwake() instead of Awake(); every other hook
// (OnEnable, Start, Update, OnDestroy, ...) is theirs as usual.
//
// The registry holds a weak reference, so a destroyed manager reads as unregistered. It is cleared
// at every scene teardown (the reset hook is added once per T), so each scene starts clean.
#include <string>
#include <typeinfo>

#include "host/platform/Log.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/scene/Scene.h"

namespace Larkspur {

template <class T>
class SingletonComponent : public host::Component {
public:
    // The registered component. When none is registered yet (asked before the manager's Awake),
    // the first active T in the current scene is found and registered; when there is none, a
    // warning is logged and nullptr returned. Callers that can run without it test Exists() first.
    static T* Instance() {
        if (T* registered = instance_.Get()) return registered;
        host::Scene* scene = host::Scene::Current();
        T* found = scene != nullptr ? scene->FindObjectOfType<T>() : nullptr;
        if (found != nullptr) {
            Register(found);
            return found;
        }
        host::Log::Warning("[SingletonComponent] Returning null instance for component of type " +
                           host::QualifiedNameOf(typeid(T)) + ".");
        return nullptr;
    }

    // Whether a component is registered; neither searches nor logs.
    static bool Exists() { return instance_.Get() != nullptr; }

    // Registers this component unless another one already is: then logs a warning and returns
    // false, and this one stays alive but is ignored by Instance().
    bool SetInstance() {
        T* self = static_cast<T*>(this);
        T* registered = instance_.Get();
        if (registered != nullptr && registered != self) {
            host::Log::Warning("[SingletonComponent] Instance already set for type " +
                               host::QualifiedNameOf(typeid(T)));
            return false;
        }
        Register(self);
        return true;
    }

protected:
    SingletonComponent() = default;

    void Awake() final {
        SetInstance();
        OnSingletonAwake();
    }

    // The subclass's creation step; runs once, right after registration.
    virtual void OnSingletonAwake() {}

private:
    static void Register(T* component) {
        static const bool hookAdded = [] {
            host::Scene::AddTeardownHook([] { instance_.Reset(); });
            return true;
        }();
        (void)hookAdded;
        instance_ = host::Ref<T>(component);
    }

    static inline host::Ref<T> instance_;
};

}  // namespace Larkspur
