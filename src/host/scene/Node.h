#pragma once
// Node: a scene object with a name, an active flag, a parent, owned children and owned components,
// and a layout rectangle (RectTransform) that also carries its scale and rotation.
// Structural changes while the tree is walked are safe: walks iterate snapshots.
//
// Change stamps: what a drawer cannot see by comparing fields (activation, parent, child order,
// components added, enabled or removed) stamps the node, and the stamp is carried up to every
// ancestor's subtree stamp. Stamps come from one counter that only grows, so any number of
// readers can each keep the last stamp they saw and ask what changed since.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/RectTransform.h"

namespace host {

class Component;
class Scene;

class Node {
public:
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Node* Parent() const { return parent_; }
    // Moves the node under `parent` (nullptr: a root of the scene). With worldPositionStays the
    // node keeps its place, scale and rotation on screen; otherwise it keeps its local values.
    void SetParent(Node* parent, bool worldPositionStays = true);
    bool IsChildOf(const Node* ancestor) const;

    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const;
    std::vector<Node*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // A new active child at the end of the child list.
    Node* CreateChild(std::string name);
    // First node called `name` among the descendants, in tree order (active or not).
    Node* FindChild(std::string_view name) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // Components in attach order; those whose destruction is pending are left out unless asked for.
    std::vector<Component*> ComponentList(bool includeDestroyPending = false) const;
    // The same by index, without a list per call (the drawer walks every node every frame).
    size_t ComponentCount() const { return components_.size(); }
    Component* ComponentAt(size_t index) const { return components_[index].get(); }

    RectTransform& Transform() { return rect_; }
    const RectTransform& Transform() const { return rect_; }

    Scene& GetScene() const { return *scene_; }
    const LifeToken& Life() const { return life_; }
    bool IsDestroyPending() const { return destroyPending_; }

    // Never reused within a run, unlike the node's address.
    uint64_t Id() const { return id_; }
    uint64_t ChangeStamp() const { return changeStamp_; }
    uint64_t SubtreeStamp() const { return subtreeStamp_; }
    // Stamps this node (and its ancestors' subtrees) as changed.
    void MarkChanged();
    // The newest stamp handed out so far.
    static uint64_t LatestStamp();

    int layer = 0;

private:
    friend class Scene;
    Node(Scene& scene, std::string name, bool active);
    Component* Attach(std::unique_ptr<Component> component, const std::type_info& type);
    void CollectSubtree(std::vector<Node*>& out);

    Scene* scene_;
    std::string name_;
    bool activeSelf_;
    bool destroyPending_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform rect_;
    LifeToken life_;
    uint64_t id_;
    uint64_t changeStamp_ = 0;
    uint64_t subtreeStamp_ = 0;
};

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component), typeid(T));
    return raw;
}

template <class T>
T* Node::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyPending_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroyPending_) out.push_back(t);
    return out;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !ActiveInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n != nullptr; n = n->parent_)
        if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}

}  // namespace host
