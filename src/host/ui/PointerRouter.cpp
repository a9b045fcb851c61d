/*
 * Turns raw pointer input into handler calls on scene nodes. Press raycasts for the frontmost
 * graphic, climbs from it to find the press, click and drag nodes, and stores them in the
 * pointer's entry in pointers_. Move and Release work from that entry, so a pointer without one
 * gets no events from them, and Release removes it. Scroll keeps no entry. Handlers may change the
 * scene or route events themselves, so the order of lookups, copies and calls matters.
 */
#include "host/ui/PointerRouter.h"

#include <algorithm>
#include <deque>
#include <functional>

#include "host/platform/Input.h"
#include "host/scene/Scene.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectMask.h"

namespace host {

namespace {

// A node qualifies through a single active, enabled component of the wanted type; Execute later
// calls all such components on it.
template <class Handler>
Node* FindHandler(Node* from) {
    for (Node* n = from; n != nullptr; n = n->Parent()) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {  // only looks: no list copy per event
            Component* c = n->ComponentAt(i);
            if (!c->IsDestroyPending() && c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c) != nullptr)
                return n;
        }
    }
    return nullptr;
}

// The components a node had when its handlers were called: handlers may add or remove
// components, and may route further events themselves, so each level of nesting has a list of
// its own, kept between events so that a drag allocates nothing.
class ComponentSnapshot {
public:
    // Takes the list at the current depth and then raises the depth, so a snapshot made inside a
    // handler gets the next list. Snapshots must end in reverse order of creation, which holds
    // while they are plain locals.
    explicit ComponentSnapshot(const Node& node) : list_(Lists()[Depth()++]) {
        if (Lists().size() == Depth()) Lists().emplace_back();  // room for a handler's own events
        list_.clear();
        for (size_t i = 0; i < node.ComponentCount(); ++i)
            if (Component* c = node.ComponentAt(i); !c->IsDestroyPending()) list_.push_back(c);
    }
    ~ComponentSnapshot() { --Depth(); }
    ComponentSnapshot(const ComponentSnapshot&) = delete;
    ComponentSnapshot& operator=(const ComponentSnapshot&) = delete;
    const std::vector<Component*>& List() const { return list_; }

private:
    // A deque keeps each level's list in place while deeper ones are added.
    static std::deque<std::vector<Component*>>& Lists() {
        thread_local std::deque<std::vector<Component*>> lists(1);
        return lists;
    }
    static size_t& Depth() {
        thread_local size_t depth = 0;
        return depth;
    }
    std::vector<Component*>& list_;
};

template <class Handler, class Fn>
void Execute(Node* node, Fn&& fn) {
    if (node == nullptr) return;
    ComponentSnapshot snapshot(*node);
    for (Component* c : snapshot.List()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) {
            // A handler may destroy its own component. The rest of the list may have gone with it,
            // so the loop stops there.
            Ref<Component> alive(c);
            fn(*h);
            if (!alive) return;
        }
    }
}

// Starts at the parent, because a mask does not clip graphics on its own node. Disabled masks are
// passed over.
bool InsideMasks(const Node& node, Vec2 screen) {
    for (const Node* n = node.Parent(); n != nullptr; n = n->Parent()) {
        auto* mask = n->GetComponent<RectMask>();
        if (mask != nullptr && mask->Enabled() && !n->Transform().WorldRect().Contains(screen)) return false;
    }
    return true;
}

}  // namespace

std::vector<Node*> RootsInDrawOrder(const Scene& scene) {
    std::vector<Node*> roots = scene.Roots();
    // Roots without a canvas count as order 0, and the stable sort keeps scene order among equals:
    // orders 5, none, 0 become none, 0, 5.
    std::stable_sort(roots.begin(), roots.end(), [](Node* a, Node* b) {
        auto* ca = a->GetComponent<Canvas>();
        auto* cb = b->GetComponent<Canvas>();
        return (ca ? ca->sortingOrder : 0) < (cb ? cb->sortingOrder : 0);
    });
    return roots;
}

// Back to front: a node's own graphics come before those of its children, and an inactive node
// leaves out its whole subtree. FrontmostHit walks this order in reverse, so a change to one needs
// the same change in the other.
std::vector<Graphic*> PointerRouter::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    std::function<void(Node&)> walk = [&](Node& n) {
        if (!n.ActiveSelf()) return;
        for (Graphic* g : n.GetComponents<Graphic>())
            if (g->Enabled()) out.push_back(g);
        for (Node* c : n.Children()) walk(*c);
    };
    for (Node* r : RootsInDrawOrder(*scene_)) walk(*r);
    return out;
}

Graphic* PointerRouter::Raycast(Vec2 screen) const {
    // Rectangles are read below, so canvases must first be fitted to the present display size.
    Canvas::RefreshAll();
    const std::vector<Node*> roots = RootsInDrawOrder(*scene_);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (Graphic* g = FrontmostHit(**it, screen)) return g;
    return nullptr;
}

// Front to back: the last child is drawn last, a node's own graphics before its children. The
// walk stops at the first hit, so a tap does not visit the screens hidden behind it.
Graphic* PointerRouter::FrontmostHit(Node& node, Vec2 screen) const {
    if (!node.ActiveSelf()) return nullptr;
    // A mask clips what is below it, not the node's own graphics.
    auto* mask = node.GetComponent<RectMask>();
    if (mask == nullptr || !mask->Enabled() || node.Transform().WorldRect().Contains(screen))
        for (size_t i = node.ChildCount(); i-- > 0;)
            if (Graphic* g = FrontmostHit(*node.Child(i), screen)) return g;
    // Reached only when no child was hit. The test comes before the decrement, so the unsigned
    // index stops after 0 without wrapping.
    for (size_t i = node.ComponentCount(); i-- > 0;) {
        auto* g = dynamic_cast<Graphic*>(node.ComponentAt(i));
        if (g == nullptr || g->IsDestroyPending() || !g->Enabled() || !g->raycastTarget) continue;
        if (!CanvasGroup::AllowsRaycasts(node)) return nullptr;  // the same for every graphic here
        Vec2 local;
        if (!node.Transform().ScreenPointToLocalPoint(screen, local) || !g->HitTest(local)) continue;
        if (!InsideMasks(node, screen)) continue;
        return g;
    }
    return nullptr;
}

void PointerRouter::Press(int pointerId, Vec2 screen) {
    Input::PointerDown(pointerId, screen);
    if (pointers_.count(pointerId) != 0) Release(pointerId, screen);
    PointerEventData& e = pointers_[pointerId];
    e = PointerEventData{};
    e.pointerId = pointerId;
    e.position = e.pressPosition = screen;
    e.eligibleForClick = true;
    Graphic* g = Raycast(screen);
    Node* hit = g != nullptr ? &g->GetNode() : nullptr;
    e.hit = hit;

    Node* press = FindHandler<IPointerDownHandler>(hit);
    Node* click = FindHandler<IPointerClickHandler>(hit);
    e.pointerClick = click;
    // A node that only handles clicks still counts as pressed. Otherwise Move would find no press
    // to cancel when a list around it starts to drag, and the release would click it.
    e.pointerPress = press != nullptr ? press : click;
    e.pointerDrag = FindHandler<IDragHandler>(hit);
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // OnPointerDown may have ended this pointer, for instance through CancelAll. Its entry is then
    // gone and e refers to nothing, so the map is asked again before e is used.
    if (auto it = pointers_.find(pointerId); it != pointers_.end())
        Execute<IInitializePotentialDragHandler>(
            it->second.pointerDrag.Get(),
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void PointerRouter::Move(int pointerId, Vec2 screen) {
    Input::PointerMove(pointerId, screen);
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerEventData& e = it->second;
    // Must come before the position is overwritten.
    e.delta = screen - e.position;
    e.position = screen;
    Node* drag = e.pointerDrag.Get();
    if (drag == nullptr) return;
    // Handlers can set their own threshold on the event; zero starts the drag at the next move.
    float threshold = e.dragThreshold >= 0 ? e.dragThreshold : dragThreshold;
    // Measured from the press, not from the last move, so slow movement adds up. With a threshold
    // of 10, a press at (100, 100) starts to drag at (106, 108).
    if (!e.dragging && Vec2::Distance(screen, e.pressPosition) >= threshold) {
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // A drag taken by another node (a scroll view behind a button) cancels the press.
        Node* press = e.pointerPress.Get();
        // A node that takes both press and drag keeps its press and stays eligible for a click.
        if (press != nullptr && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress.Reset();
        }
    }
    // The move that begins a drag also delivers its first OnDrag, with the same delta. The drag
    // node is read again because OnBeginDrag could change it.
    if (e.dragging) Execute<IDragHandler>(e.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void PointerRouter::Release(int pointerId, Vec2 screen) {
    Input::PointerUp(pointerId, screen);
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // Copied and erased before any handler runs, so a handler that calls Release or CancelAll does
    // not end this pointer twice, and e stays valid throughout.
    PointerEventData e = it->second;
    pointers_.erase(it);
    e.delta = screen - e.position;
    e.position = screen;
    Graphic* g = Raycast(screen);
    e.hit = g != nullptr ? &g->GetNode() : nullptr;

    Execute<IPointerUpHandler>(e.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Nodes are compared, not graphics: pressing a button's label and releasing on its icon still
    // clicks. The search runs after OnPointerUp, so it sees what that handler changed.
    Node* clickNow = FindHandler<IPointerClickHandler>(e.hit.Get());
    if (e.eligibleForClick && clickNow != nullptr && clickNow == e.pointerClick.Get())
        Execute<IPointerClickHandler>(clickNow, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    // The flag is set just before OnBeginDrag, so a drag that never passed the threshold gets no
    // end event.
    if (e.dragging)
        Execute<IEndDragHandler>(e.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

// Uses a local event, so a press in progress keeps its own state.
void PointerRouter::Scroll(Vec2 screen, Vec2 notches) {
    PointerEventData e;
    e.pointerId = Input::kMousePointerId;
    e.position = e.pressPosition = screen;
    e.scrollDelta = notches;
    Graphic* g = Raycast(screen);
    e.hit = g != nullptr ? &g->GetNode() : nullptr;
    Execute<IScrollHandler>(FindHandler<IScrollHandler>(e.hit.Get()),
                            [&](IScrollHandler& h) { h.OnScroll(e); });
}

void PointerRouter::CancelAll() {
    // Release erases from pointers_, so the ids are copied first. An id that a handler has already
    // released is not found there and gets no second round of events.
    std::vector<std::pair<int, Vec2>> down;
    for (auto& [id, e] : pointers_) down.emplace_back(id, e.position);
    for (auto& [id, pos] : down) Release(id, pos);
}

}  // namespace host
