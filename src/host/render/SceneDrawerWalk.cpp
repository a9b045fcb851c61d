// The drawer's walk over the tree: what it keeps per node, and how little it reads again.
#include <cstring>

#include "host/render/SceneDrawer.h"

#include "host/render/Appearance.h"
#include "host/scene/Node.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectMask.h"
#include "host/ui/Text.h"

namespace host {

namespace {

static_assert(sizeof(LayoutFields) == 5 * sizeof(Vec2) + 2 * sizeof(Vec3), "compared as bytes: no padding");

bool SameBytes(const auto& a, const auto& b) {
    static_assert(sizeof(a) == sizeof(b));
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

bool SamePlacement(const Affine& a, const Affine& b) {
    return SameBytes(a, b);
}

Rect WorldBounds(const Affine& m, const Rect& r) {
    const Vec2 corners[4] = {m.Apply(r.Min()), m.Apply({r.xMax(), r.y}), m.Apply(r.Max()),
                             m.Apply({r.x, r.yMax()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    return a.has_value() == b.has_value() && (!a || SameBytes(*a, *b));
}

}  // namespace

SceneDrawer::NodeCache& SceneDrawer::CacheFor(const Node& node) {
    // Frame after frame the walk meets the same nodes in the same order.
    size_t at = walkOrder_.size();
    // Ids are held beside the pointers: an entry can be gone since (a node that stopped drawing).
    if (at < lastWalkOrder_.size() && lastWalkOrder_[at].first == node.Id())
        return *lastWalkOrder_[at].second;
    auto [it, added] = nodes_.try_emplace(node.Id());
    if (added) it->second.id = node.Id();
    return it->second;
}

void SceneDrawer::Derive(const Node& node, NodeCache& c) {
    c.derivedAt = Node::LatestStamp();
    c.slots.clear();
    c.group = nullptr;
    c.mask = nullptr;
    c.piecesValid = false;
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* comp = node.ComponentAt(i);
        if (comp->IsDestroyPending()) continue;
        if (auto* g = dynamic_cast<Graphic*>(comp)) {
            if (!g->Enabled()) continue;
            Kind kind = dynamic_cast<const Image*>(g) != nullptr         ? Kind::Image
                        : dynamic_cast<const Text*>(g) != nullptr        ? Kind::Text
                        : dynamic_cast<const MeshGraphic*>(g) != nullptr ? Kind::Mesh
                                                                         : Kind::None;
            c.slots.push_back({g, kind, nullptr});
        } else if (auto* cg = dynamic_cast<const CanvasGroup*>(comp); cg != nullptr && c.group == nullptr) {
            c.group = cg;
        } else if (auto* m = dynamic_cast<const RectMask*>(comp); m != nullptr && c.mask == nullptr) {
            c.mask = m;
        }
    }
}

bool SceneDrawer::Walk(Node& node, const Placement& parent, bool moved, bool nearChange) {
    if (!node.ActiveSelf()) return false;
    NodeCache& c = CacheFor(node);
    // Kept from a walk before the last one: its pieces may be gone and its place is stale.
    const bool fresh = c.walked + 1 != frame_;
    if (fresh) {
        c.piecesValid = false;
        c.childrenKnown = false;
    }
    c.walked = frame_;
    ++walked_;
    walkOrder_.emplace_back(node.Id(), &c);
    const bool restructured = c.derivedAt == 0 || node.ChangeStamp() > c.derivedAt;
    if (restructured) Derive(node, c);

    float alpha = parent.alpha;
    if (c.group != nullptr && c.group->Enabled())
        alpha = c.group->ignoreParentGroups ? c.group->alpha : alpha * c.group->alpha;
    // A group or a mask can show or hide what lies below it by a field alone: it is walked always.
    const bool holds = !c.slots.empty() || c.group != nullptr || c.mask != nullptr;
    if (alpha <= 0) {  // a faded-out group hides its whole subtree
        c.piecesValid = false;
        c.childrenKnown = false;
        c.draws = true;
        return true;
    }

    // Placed again only when something it is placed from changed.
    Placement& place = c.placement;
    const LayoutFields layout = FieldsOf(node.Transform());
    bool placeChanged = fresh || !SameBytes(layout, c.layout) || alpha != place.alpha;
    bool graphicsMoved = moved || placeChanged || restructured;
    if (graphicsMoved) {
        c.layout = layout;
        const RectTransform& t = node.Transform();
        Placement now;
        now.rect = t.RectIn(parent.rect);
        now.toWorld = parent.toWorld * t.LocalToParentIn(parent.rect);
        now.alpha = alpha;
        now.clip = parent.clip;
        if (c.mask != nullptr && c.mask->Enabled()) {
            Rect bounds = WorldBounds(now.toWorld, now.rect);
            now.clip = parent.clip ? parent.clip->Intersect(bounds) : bounds;
        }
        placeChanged = fresh || !SamePlacement(now.toWorld, place.toWorld) ||
                       !SameBytes(now.rect, place.rect) || now.alpha != place.alpha ||
                       !SameClip(now.clip, place.clip);
        place = now;
    }

    const PlacedFields placed{place.toWorld, alpha, parent.clip, place.rect, {}, {}};
    for (Slot& s : c.slots) {
        bool added = false;
        if (!c.piecesValid) {
            auto [it, isNew] = pieces_.try_emplace(s.graphic->DrawId());
            s.piece = &it->second;
            added = isNew;
            if (isNew) {
                s.piece->kind = s.kind;
                s.piece->id = s.graphic->DrawId();
            }
        }
        // A mesh is the graphic's own output and may read its neighbours (an outline band stops
        // short of a corner that shows): it is made again where anything beside it changed.
        bool remesh = s.kind == Kind::Mesh && nearChange;
        if (!c.piecesValid || graphicsMoved || remesh || !SameFields(s))
            Visit(*s.graphic, *s.piece, added, placed);
        else
            Place(*s.piece, false, false);
    }
    c.piecesValid = true;

    if (place.clip && (place.clip->width <= 0 || place.clip->height <= 0)) {  // nothing inside can show
        c.draws = true;
        c.childrenKnown = false;
        return true;
    }
    // Only the children that draw are walked, till a stamp below says the children changed.
    bool draws = holds;
    const bool changedBelow = node.SubtreeStamp() > seenStamp_;
    if (!c.childrenKnown || changedBelow) {
        c.childrenKnown = true;
        c.drawingChildren.clear();
        for (size_t i = 0; i < node.ChildCount(); ++i) {
            Node* child = node.Child(i);
            if (Walk(*child, place, placeChanged, changedBelow)) {
                c.drawingChildren.push_back(child);
                draws = true;
            }
        }
    } else {
        for (Node* child : c.drawingChildren) draws |= Walk(*child, place, placeChanged, false);
    }
    c.draws = draws;
    return draws;
}

bool SceneDrawer::SameFields(const Slot& s) {
    const Piece& p = *s.piece;
    if (!SameBytes(p.color, s.graphic->color) || !SameBytes(p.tint, s.graphic->tint)) return false;
    if (s.kind == Kind::Mesh) return true;  // the rest is its own output: see SetMeshChanged
    const uint8_t *begin = p.key.data() + p.fieldsAt, *end = p.key.data() + p.key.size();
    if (s.kind == Kind::Image) return KeyMatches(begin, end, FieldsOf(static_cast<const Image&>(*s.graphic)));
    if (s.kind == Kind::Text) return KeyMatches(begin, end, FieldsOf(static_cast<const Text&>(*s.graphic)));
    return begin == end;
}

void SceneDrawer::Visit(Graphic& g, Piece& p, bool added, const PlacedFields& placed) {
    kind_ = p.kind;
    ReadFields(g, placed);
    ++keyed_;
    bool redrawn = added || p.key != key_;
    if (redrawn) {
        if (!added) AddDamage(p.bounds);
        scratchList_.Clear();
        out_ = &scratchList_;
        Draw(&g);
        Keep(p);
        // Copied, not swapped: the working key keeps its grown buffer for the next graphic.
        p.key.assign(key_.begin(), key_.end());
        p.fieldsAt = fieldsAt_;
        p.color = g.color;
        p.tint = g.tint;
        AddDamage(p.bounds);
        changed_ = true;
    }
    Place(p, added, redrawn);
}

void SceneDrawer::Place(Piece& p, bool added, bool redrawn) {
    // Drawn before something it used to follow: where they overlap the order changed.
    bool reordered = !added && p.order < maxOrder_;
    if (!added) maxOrder_ = std::max(maxOrder_, p.order);
    if (reordered && !redrawn) {
        AddDamage(p.bounds);
        changed_ = true;
    }
    p.seen = frame_;
    p.order = static_cast<uint32_t>(drawOrder_.size());
    drawOrder_.push_back(&p);
}

void SceneDrawer::ReadFields(const Graphic& g, const PlacedFields& placed) {
    placed_ = placed;
    // The player's theme swaps authored colours where pieces are made; the kept colour and tint stay
    // the authored ones, which is what the next frame's fields are matched against.
    placed_.color = Appearance::Swap(g.color);
    placed_.tint = g.tint;
    // A tint can make a named colour out of another (a disabled button's shade of the primary);
    // the theme swaps what is shown then, not what was authored.
    const Color shown = (g.color * g.tint).WithAlpha(g.color.a);
    if (const Color swapped = Appearance::Swap(shown); swapped != shown) {
        placed_.color = swapped;
        placed_.tint = Color(1, 1, 1, g.tint.a);
    }
    key_.clear();
    AppendKey(key_, placed_);
    key_.push_back(static_cast<uint8_t>(kind_));
    fieldsAt_ = static_cast<uint32_t>(key_.size());
    AppendFieldKey(g, key_);
}

void SceneDrawer::AppendFieldKey(const Graphic& g, std::vector<uint8_t>& key) {
    if (kind_ == Kind::Image) {
        image_ = FieldsOf(static_cast<const Image&>(g));
        AppendKey(key, image_);
        image_.outlineColor = Appearance::Swap(image_.outlineColor);
    } else if (kind_ == Kind::Text) {
        text_ = FieldsOf(static_cast<const Text&>(g));
        AppendKey(key, text_);
    } else if (kind_ == Kind::Mesh) {
        // The mesh is the graphic's own output; making it is cheap next to drawing it.
        scratch_.Clear();
        static_cast<const MeshGraphic&>(g).PopulateMesh(scratch_);
        AppendKey(key, scratch_);
    }
}

void SceneDrawer::Sweep() {
    // Every kept piece was placed last frame, so the ones gone are found in last frame's order.
    if (placedPieces_ != pieces_.size()) {
        for (const Piece* p : lastDrawOrder_) {
            if (p->seen == frame_) continue;
            AddDamage(p->bounds);
            changed_ = true;
            pieces_.erase(p->id);
        }
    }
    // Nodes left out of a walk keep what they found for a while (a stamp may bring them back):
    // the kept ones are let go once they outnumber the walked ones.
    if (nodes_.size() > 2 * walked_ + 256)
        std::erase_if(nodes_, [this](const auto& e) { return e.second.walked != frame_; });
    lastWalkOrder_.swap(walkOrder_);
    walkOrder_.clear();
}

}  // namespace host
