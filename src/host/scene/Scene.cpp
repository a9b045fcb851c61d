/*
 * Runs the life of nodes and components. Activation calls Awake and OnEnable at once, Start waits
 * for a Tick, and Destroy only queues its target until FlushDestroyed. components_ holds the
 * components in creation order, with null where one was freed; updating_ and lateUpdating_ are
 * sorted lists of slots into it, so Compact has to renumber all three together. The scene's lists
 * hold plain pointers, so a component must be taken out of them before its node frees it.
 */
#include "host/scene/Scene.h"

#include <algorithm>

#include "host/platform/Input.h"
#include "host/time/Clock.h"

namespace host {

namespace {
Scene*& CurrentScene() {
    static Scene* current = nullptr;
    return current;
}
// Built on first use, so hooks can be added from static initializers in other files whatever their
// order.
std::vector<std::function<void()>>& TeardownHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

Scene::Scene() {
    // Scenes form a chain: with A and then B alive, B is current, and destroying B makes A current
    // again.
    previous_ = CurrentScene();
    CurrentScene() = this;
    Time::Reset();
}

Scene::~Scene() {
    Clear();
    if (CurrentScene() == this) CurrentScene() = previous_;
}

Scene* Scene::Current() {
    return CurrentScene();
}

void Scene::AddTeardownHook(std::function<void()> hook) {
    TeardownHooks().push_back(std::move(hook));
}

Node* Scene::CreateNode(std::string name, Node* parent, bool active) {
    // The constructor is private to Node and its friends, so std::make_unique could not call it.
    std::unique_ptr<Node> node(new Node(*this, std::move(name), active));
    Node* raw = node.get();
    // The node starts as a root because SetParent moves ownership out of an existing list and
    // gives up if it finds the node in none.
    roots_.push_back(std::move(node));
    raw->MarkChanged();
    if (parent != nullptr) raw->SetParent(parent, false);
    return raw;
}

std::vector<Node*> Scene::Roots() const {
    std::vector<Node*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::Register(Component* c) {
    c->slot_ = components_.size();
    components_.push_back(c);
    ++live_;
}

void Scene::Enlist(const Component* c) {
    auto add = [](std::vector<size_t>& slots, size_t slot) {
        // Keeps the slots sorted and unique, so hooks run in creation order even when a component
        // starts late: adding 4 to 0, 3, 5 puts it before the 5, and adding 3 changes nothing.
        auto at = std::lower_bound(slots.begin(), slots.end(), slot);
        if (at == slots.end() || *at != slot) slots.insert(at, slot);
    };
    if (c->hasUpdate_) add(updating_, c->slot_);
    if (c->hasLateUpdate_) add(lateUpdating_, c->slot_);
}

void Scene::Unregister(Component* c) {
    // Clear empties the slots and zeroes live_ before it frees the nodes; without this test the
    // count would be lowered a second time.
    if (components_[c->slot_] == nullptr) return;
    components_[c->slot_] = nullptr;
    --live_;
}

void Scene::Activate(Component* c) {
    if (c->destroyPending_) return;
    if (!c->awoken_) {
        // Set before the call, so an Awake that switches its node off and on again does not run
        // Awake twice.
        c->awoken_ = true;
        c->Awake();
        // Awake may have switched the node or the component off again.
        if (!c->node_->ActiveInHierarchy() || c->destroyPending_) return;
    }
    if (c->enabled_ && !c->enabledState_) {
        c->enabledState_ = true;
        c->OnEnable();
        // A component disabled and enabled again before its Start is queued twice; Tick skips the
        // second entry because started_ is set by then.
        if (!c->started_) pendingStart_.push_back(c);
    }
}

void Scene::Deactivate(Component* c) {
    if (c->enabledState_) {
        c->enabledState_ = false;
        c->OnDisable();
    }
    // Outside the test above, since a component that is not enabled can still own routines.
    routines_.StopAllOwnedBy(c);
}

void Scene::NodeActivationChanged(Node& node, bool nowActive) {
    std::vector<Node*> subtree;
    node.CollectSubtree(subtree);
    for (Node* n : subtree) {
        // Nodes under an inactive child keep their state.
        if (n != &node && !n->activeSelf_) continue;
        // On activation this leaves out nodes below an inactive child, and those an earlier hook
        // in this loop switched off again. On deactivation nodes that were already off do pass,
        // but enabledState_ is false there, so OnDisable is not repeated.
        if (n->ActiveInHierarchy() != nowActive) continue;
        for (Component* c : n->ComponentList()) {
            if (nowActive)
                Activate(c);
            else if (c->awoken_)
                Deactivate(c);
        }
    }
}

void Scene::Destroy(Node* node) {
    if (node == nullptr || node->destroyPending_) return;
    std::vector<Node*> subtree;
    node->CollectSubtree(subtree);
    // Marking the whole subtree makes a later Destroy of a descendant do nothing. The components
    // are not marked, so they keep receiving hooks until the flush, unlike one passed to the
    // overload below.
    for (Node* n : subtree) n->destroyPending_ = true;
    pendingNodes_.emplace_back(node);
}

void Scene::Destroy(Component* component) {
    if (component == nullptr || component->destroyPending_) return;
    pendingComponents_.emplace_back(component);
    // The component stops taking part at once; its hooks run when the destruction takes effect.
    component->destroyPending_ = true;
    component->node_->MarkChanged();
}

void Scene::DestroyImmediate(Node* node) {
    if (node == nullptr) return;
    DestroyNodeNow(node);
    Compact();
}

// Hooks come first, while the component is still whole and attached; then it leaves the scene's
// lists, and erasing its owner in the node frees it last.
void Scene::RemoveComponentNow(Component* c) {
    Node* node = c->node_;
    if (c->enabledState_) {
        c->enabledState_ = false;
        c->OnDisable();
    }
    routines_.StopAllOwnedBy(c);
    if (c->awoken_) c->OnDestroy();
    Unregister(c);
    std::erase(pendingStart_, c);
    node->MarkChanged();
    auto& list = node->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
}

void Scene::DestroyNodeNow(Node* node) {
    std::vector<Node*> subtree;
    node->CollectSubtree(subtree);
    // Repeated here because DestroyImmediate does not come through Destroy, and children may have
    // been added since a queued one was marked.
    for (Node* n : subtree) n->destroyPending_ = true;
    // Two passes, so that each OnDisable in the subtree has run before the first OnDestroy.
    for (Node* n : subtree) {
        for (auto& c : n->components_) {
            if (c->enabledState_) {
                c->enabledState_ = false;
                c->OnDisable();
            }
            routines_.StopAllOwnedBy(c.get());
        }
    }
    for (Node* n : subtree) {
        for (auto& c : n->components_) {
            if (c->awoken_) c->OnDestroy();
            Unregister(c.get());
            std::erase(pendingStart_, c.get());
        }
    }
    // A hook may have destroyed routines that referenced the subtree; now free it.
    if (node->parent_ != nullptr) node->parent_->MarkChanged();
    auto& list = node->parent_ != nullptr ? node->parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == node) {
            // Taken out of the list before it is freed, so the list no longer has an entry for the
            // node while its destructors run.
            auto doomed = std::move(*it);
            list.erase(it);
            doomed.reset();
            break;
        }
    }
}

void Scene::FlushDestroyed() {
    // Destroy hooks may destroy more; loop until quiet.
    while (!pendingNodes_.empty() || !pendingComponents_.empty()) {
        // The queue is moved to a local, so hooks can queue more without disturbing this loop; the
        // outer loop picks those up. A reference reads as null if an earlier step already freed
        // its object.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) RemoveComponentNow(c);
        auto nodes = std::move(pendingNodes_);
        pendingNodes_.clear();
        for (auto& ref : nodes)
            if (Node* n = ref.Get()) DestroyNodeNow(n);
    }
    Compact();
}

void Scene::Compact() {
    if (clearing_) return;
    // With 10 slots, 6 live components return here (12 > 10) and 5 go on to the rebuild.
    if (live_ * 2 > components_.size()) return;  // compact only when mostly holes
    std::vector<Component*> next;
    next.reserve(live_);
    updating_.clear();
    lateUpdating_.clear();
    for (Component* c : components_) {
        if (c == nullptr) continue;
        // Walking in the old order keeps creation order, so the rebuilt slot lists come out
        // sorted. Components not yet started are left out, as Enlist adds them by their new slot
        // when they start.
        c->slot_ = next.size();
        next.push_back(c);
        if (c->started_ && c->hasUpdate_) updating_.push_back(c->slot_);
        if (c->started_ && c->hasLateUpdate_) lateUpdating_.push_back(c->slot_);
    }
    components_ = std::move(next);
}

void Scene::RunHook(std::vector<size_t>& slots, void (Component::*hook)(), bool Component::*has) {
    // Slots added during the loop wait for the next frame.
    const size_t count = slots.size();
    // The size is read again on each turn because a hook may call DestroyImmediate, whose Compact
    // can shorten the list.
    for (size_t k = 0; k < count && k < slots.size(); ++k) {
        if (slots[k] >= components_.size()) continue;
        Component* c = components_[slots[k]];
        if (c != nullptr && c->started_ && c->IsActiveAndEnabled()) (c->*hook)();
    }
    // Drops freed slots and classes whose base hook cleared the flag. Components that are merely
    // inactive stay listed, since enabling them again does not call Enlist.
    std::erase_if(slots, [&](size_t slot) {
        return slot >= components_.size() || components_[slot] == nullptr || !(components_[slot]->*has);
    });
}

void Scene::Tick(float dt) {
    ticking_ = true;
    Time::Advance(dt);

    // Start: everything that became active since the last frame, before any Update.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c == nullptr || c->started_ || !c->IsActiveAndEnabled()) continue;
        // Set and enlisted before Start runs, so the first Update follows in this same Tick if the
        // component is still active.
        c->started_ = true;
        Enlist(c);
        c->Start();
    }
    // Entries that were inactive stay queued, so their Start comes in the first Tick that finds
    // them active.
    std::erase_if(pendingStart_, [](Component* c) { return c->started_; });

    RunHook(updating_, &Component::Update, &Component::hasUpdate_);
    routines_.RunDue();
    RunHook(lateUpdating_, &Component::LateUpdate, &Component::hasLateUpdate_);
    routines_.RunEndOfFrame();
    // After updates and routines, so an object passed to Destroy during the frame can still be
    // used until here.
    FlushDestroyed();
    Input::EndFrame();
    ticking_ = false;
}

void Scene::ApplicationPause(bool paused) {
    paused_ = paused;
    // The size is read again each time, so components that a hook adds and awakes are called too.
    // Disabled ones are included once awoken.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c != nullptr && c->awoken_ && !c->destroyPending_) c->OnApplicationPause(paused);
    }
}

Node* Scene::FindNode(std::string_view name) const {
    // Depth first, and an inactive node hides its whole branch, unlike Node::FindChild, which
    // searches inactive nodes as well.
    std::function<Node*(Node*)> find = [&](Node* n) -> Node* {
        if (!n->activeSelf_) return nullptr;
        if (n->name_ == name) return n;
        for (auto& c : n->children_)
            if (Node* f = find(c.get())) return f;
        return nullptr;
    };
    for (auto& r : roots_)
        if (Node* f = find(r.get())) return f;
    return nullptr;
}

void Scene::ForEachNode(const std::function<void(Node&)>& fn) const {
    std::function<void(Node&)> walk = [&](Node& n) {
        fn(n);
        // The child list is copied after fn has run on the parent, so children fn adds there are
        // visited. The copies are plain pointers: fn may call Destroy, which defers, but must not
        // free nodes still to be walked.
        for (Node* c : n.Children()) walk(*c);
    };
    for (Node* r : Roots()) walk(*r);
}

void Scene::Clear() {
    clearing_ = true;
    pendingNodes_.clear();
    pendingComponents_.clear();
    // Every OnDisable, then every OnDestroy, and only then is anything freed: a component that
    // saves on destruction (the save manager) still finds every other component alive.
    std::vector<Node*> all;
    for (auto& r : roots_) r->CollectSubtree(all);
    for (Node* n : all) {
        n->destroyPending_ = true;
        for (auto& c : n->components_) {
            if (c->enabledState_) {
                c->enabledState_ = false;
                c->OnDisable();
            }
        }
    }
    routines_.StopAll();
    // Walks a copy, because an OnDestroy that adds a component could reallocate the list.
    for (Component* c : std::vector<Component*>(components_)) {
        if (c != nullptr && c->awoken_) {
            c->awoken_ = false;  // so freeing the trees below does not run it twice
            c->OnDestroy();
        }
    }
    for (auto& c : components_) c = nullptr;
    live_ = 0;
    while (!roots_.empty()) DestroyNodeNow(roots_.back().get());
    // The OnDestroy hooks ran after the first StopAll and may have started routines again.
    routines_.StopAll();
    components_.clear();
    updating_.clear();
    lateUpdating_.clear();
    pendingStart_.clear();
    clearing_ = false;
    // Runs on each Clear, including the destructor's, once the scene is empty; the hooks stay
    // registered for later scenes.
    for (auto& hook : TeardownHooks()) hook();
}

}  // namespace host
