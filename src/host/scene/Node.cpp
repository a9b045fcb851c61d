/*
 * Keeps the scene tree. A node is owned by its parent's children_ or, without a parent, by the
 * scene's roots_, and parent_ is a plain pointer back up. Edits to the tree change the owning
 * list, stamp the node for readers, and call the scene only if the node's effective activity
 * changed, which is when component hooks run.
 */
#include "host/scene/Node.h"

#include <algorithm>
#include <atomic>

#include "host/scene/Scene.h"

namespace host {

namespace {
std::atomic<uint64_t> nextId{1};
std::atomic<uint64_t> latestStamp{0};
}  // namespace

Node::Node(Scene& scene, std::string name, bool active)
    : scene_(&scene),
      name_(std::move(name)),
      activeSelf_(active),
      rect_(*this),
      id_(nextId.fetch_add(1, std::memory_order_relaxed)) {}

void Node::MarkChanged() {
    // fetch_add returns the old value, hence the + 1; 0 is left to mean never stamped. A reader
    // that last saw stamp 7 can skip a subtree whose SubtreeStamp is 7 or less.
    uint64_t stamp = latestStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    changeStamp_ = stamp;
    for (Node* n = this; n != nullptr; n = n->parent_) n->subtreeStamp_ = stamp;
}

uint64_t Node::LatestStamp() {
    return latestStamp.load(std::memory_order_relaxed);
}

// Members are destroyed in reverse order of declaration, which would free components_ before
// children_; the explicit clears turn that round.
Node::~Node() {
    // Children first, then our components, matching the order OnDestroy ran in.
    children_.clear();
    components_.clear();
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n != nullptr; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Compared before and after because under an inactive ancestor the node's own flag changes
    // nothing, and no hook may run.
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    MarkChanged();
    bool now = ActiveInHierarchy();
    if (was != now) scene_->NodeActivationChanged(*this, now);
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n != nullptr; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    // Moving a node below itself or its own descendant would cut that branch off into a cycle.
    // Naming the present parent does nothing, so the node also keeps its sibling position.
    if (parent == parent_ || parent == this || (parent != nullptr && parent->IsChildOf(this))) return;
    Affine world = rect_.LocalToWorld();
    bool was = ActiveInHierarchy();

    // Take ownership out of the old place.
    std::unique_ptr<Node> self;
    auto& from = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            // self holds the node while its emptied slot is erased; erasing a slot that still
            // owned it would delete it.
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    if (!self) return;
    // The old parent needs its own stamp, since the MarkChanged below climbs only the new chain.
    if (parent_ != nullptr) parent_->MarkChanged();
    parent_ = parent;
    auto& to = parent != nullptr ? parent->children_ : scene_->roots_;
    to.push_back(std::move(self));

    if (worldPositionStays) rect_.KeepWorld(world);
    MarkChanged();
    bool now = ActiveInHierarchy();
    if (was != now) scene_->NodeActivationChanged(*this, now);
}

Node* Node::Child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<Node*> Node::Children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

int Node::SiblingIndex() const {
    const auto& list = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& list = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    int from = SiblingIndex();
    if (from < 0) return;
    // The index is the final position, counted with the node already taken out: moving A to 2 in
    // A, B, C leaves B, C, and inserting at 2 gives B, C, A. Too large an index, as from
    // SetAsLastSibling, ends up as 2 here.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == from) return;
    auto self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
    MarkChanged();
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Node* Node::CreateChild(std::string name) {
    return scene_->CreateNode(std::move(name), this, true);
}

Node* Node::FindChild(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* found = c->FindChild(name)) return found;
    }
    return nullptr;
}

std::vector<Component*> Node::ComponentList(bool includeDestroyPending) const {
    std::vector<Component*> out;
    for (auto& c : components_)
        if (includeDestroyPending || !c->destroyPending_) out.push_back(c.get());
    return out;
}

Component* Node::Attach(std::unique_ptr<Component> component, const std::type_info&) {
    Component* raw = component.get();
    // The node pointer and ownership are set before Activate, because Awake and OnEnable run
    // inside it and may use the node or look up this component. Both hooks have therefore run
    // before AddComponent returns if the node is active.
    raw->node_ = this;
    components_.push_back(std::move(component));
    MarkChanged();
    scene_->Register(raw);
    if (ActiveInHierarchy()) scene_->Activate(raw);
    return raw;
}

void Node::CollectSubtree(std::vector<Node*>& out) {
    out.push_back(this);
    for (auto& c : children_) c->CollectSubtree(out);
}

}  // namespace host
