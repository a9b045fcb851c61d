#pragma once
// Component: behaviour attached to a Node. The Scene calls the hooks with these semantics:
//   Awake      once, when the component is first active in the hierarchy (enabled or not)
//   OnEnable   each time it becomes active and enabled;  OnDisable on the way back
//   Start      once, before its first Update (at the start of the next frame)
//   Update     every frame while active and enabled, in creation order; then routines;
//   LateUpdate every frame after routines (layout, scroll inertia)
//   OnDestroy  when its destruction takes effect, at the end of the frame
//   OnApplicationPause(true/false) when the application is paused or resumed
// Hooks are protected and called only by the engine, so nobody has to call a base hook.
#include <string>
#include <typeinfo>

#include "host/scene/Ref.h"
#include "host/time/Routine.h"

namespace host {

class Node;
class Scene;
class RectTransform;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return *node_; }
    Scene& GetScene() const;
    RectTransform& Transform() const;
    template <class T>
    T* GetComponent() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyPending() const { return destroyPending_; }

    // The routine runs at once up to its first wait, then from the frame loop. It ends when this
    // component is destroyed or its node deactivated. An inactive component cannot start one.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    const LifeToken& Life() const { return life_; }
    // The class name without namespaces, for log lines.
    std::string TypeName() const;
    // The class name with namespaces ("Larkspur::SaveManager").
    std::string QualifiedTypeName() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base hooks note that the class has none of its own, so the frame loop stops calling them.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Scene;
    friend class Node;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroyPending_ = false;
    bool hasUpdate_ = true, hasLateUpdate_ = true;  // until the base hook runs
    size_t slot_ = 0;                               // position in the scene's creation-order list
    LifeToken life_;
};

// Demangled name of a type, with namespaces.
std::string QualifiedNameOf(const std::type_info& type);
std::string ShortNameOf(const std::type_info& type);

}  // namespace host

// Node.h defines the member templates above once Node is complete.
#include "host/scene/Node.h"
