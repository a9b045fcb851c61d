#pragma once
// Scene: owns the node trees and runs the frame loop. One Tick(dt) is
//   1. game time advances by dt
//   2. Start for components that became active and enabled since the last frame
//   3. Update of every active and enabled component, in creation order
//   4. routines that are due (seconds, next frame, predicates)
//   5. LateUpdate, in creation order
//   6. routines waiting for the end of the frame
//   7. deferred destruction, then the per-frame input flags are cleared
// Pointer events and clicks are delivered between ticks. Tearing a scene down (its destructor or
// Clear) destroys every node and resets every singleton registry.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/scene/Component.h"
#include "host/scene/Node.h"
#include "host/time/Routine.h"

namespace host {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The most recently made scene that still exists.
    static Scene* Current();

    // A new node; under `parent` (keeping local placement) or as a root. Roots start active
    // unless asked otherwise (templates build inactive, then activate once wired).
    Node* CreateNode(std::string name, Node* parent = nullptr, bool active = true);
    std::vector<Node*> Roots() const;
    size_t RootCount() const { return roots_.size(); }
    Node* Root(size_t index) const { return roots_[index].get(); }

    // Destruction takes effect at the end of the frame (or at FlushDestroyed between frames).
    void Destroy(Node* node);
    void Destroy(Component* component);
    void DestroyImmediate(Node* node);
    void FlushDestroyed();

    void Tick(float dt);
    void ApplicationPause(bool paused);
    bool IsPaused() const { return paused_; }
    bool IsTicking() const { return ticking_; }

    // First component of type T on an active node (or any node), in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // First active node called `name`, in tree order.
    Node* FindNode(std::string_view name) const;
    // Every node of every tree, in drawing order (parents before children).
    void ForEachNode(const std::function<void(Node&)>& fn) const;

    RoutineScheduler& Routines() { return routines_; }
    void Clear();

    // Run at every teardown; singleton registries register their reset here once.
    static void AddTeardownHook(std::function<void()> hook);

private:
    friend class Node;
    friend class Component;
    void Register(Component* c);
    void Unregister(Component* c);    // its slot goes empty
    void Enlist(const Component* c);  // a started component joins the lists of its hooks
    void Activate(Component* c);
    void Deactivate(Component* c);
    void NodeActivationChanged(Node& node, bool nowActive);
    void RemoveComponentNow(Component* c);
    void DestroyNodeNow(Node* node);
    void Compact();
    // Calls `hook` on the listed components that are started, active and enabled, then drops
    // from the list those gone or found to have no such hook of their own.
    void RunHook(std::vector<size_t>& slots, void (Component::*hook)(), bool Component::*has);

    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Component*> components_;  // creation order; null once gone
    size_t live_ = 0;                     // components_ not null
    // Slots in components_ (ascending, so creation order) of started components whose class may
    // have its own Update or LateUpdate: a frame visits these, not every component.
    std::vector<size_t> updating_, lateUpdating_;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<Node>> pendingNodes_;
    std::vector<Ref<Component>> pendingComponents_;
    RoutineScheduler routines_;
    bool paused_ = false;
    bool ticking_ = false;
    bool clearing_ = false;
    Scene* previous_ = nullptr;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (Component* c : components_) {
        if (c == nullptr || c->destroyPending_) continue;
        if (!includeInactive && !c->node_->ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_) {
        if (c == nullptr || c->destroyPending_) continue;
        if (!includeInactive && !c->node_->ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

}  // namespace host
