#include "host/render/SceneDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "host/platform/Display.h"
#include "host/render/Appearance.h"
#include "host/render/IconPainter.h"
#include "host/render/ShapePainter.h"
#include "host/render/TextLayout.h"
#include "host/scene/Scene.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/RectMask.h"
#include "host/ui/Text.h"

namespace host {

namespace {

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

Rect Inset(const Rect& r, float by) {
    return {r.x + by, r.y + by, std::max(r.width - 2 * by, 0.0f), std::max(r.height - 2 * by, 0.0f)};
}

void Grow(std::optional<Rect>& into, Vec2 lo, Vec2 hi) {
    Rect r = Rect::MinMax(lo, hi);
    if (!into) {
        into = r;
        return;
    }
    into = Rect::MinMax({std::min(into->xMin(), r.xMin()), std::min(into->yMin(), r.yMin())},
                        {std::max(into->xMax(), r.xMax()), std::max(into->yMax(), r.yMax())});
}

// Where a command's pixels can land: its triangles' hull, or its text lines' boxes (rotated
// about each run's top-left corner), inside its clip.
std::optional<Rect> CommandBounds(const DrawList& list, const DrawCommand& c) {
    std::optional<Rect> out;
    if (c.kind == DrawKind::Triangles) {
        if (c.vertexCount == 0) return out;
        Vec2 lo = list.vertices[c.firstVertex].position, hi = lo;
        for (uint32_t i = 0; i < c.vertexCount; ++i) {
            Vec2 p = list.vertices[c.firstVertex + i].position;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        Grow(out, lo, hi);
    } else {
        const TextCommand& t = list.texts[c.text];
        float r = t.rotation * 0.017453292f, cs = std::cos(r), sn = std::sin(r);
        // Glyphs may reach a little past the line box (descenders, the font's overhangs).
        float h = std::max(t.lineHeight, t.pixelSize) + t.pixelSize * 0.25f, pad = t.pixelSize * 0.25f;
        for (const TextRun& run : t.runs) {
            const Vec2 offsets[4] = {{-pad, pad}, {run.width + pad, pad}, {-pad, -h}, {run.width + pad, -h}};
            Vec2 lo = run.position, hi = run.position;
            for (Vec2 o : offsets) {
                Vec2 p{run.position.x + o.x * cs - o.y * sn, run.position.y + o.x * sn + o.y * cs};
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            Grow(out, lo, hi);
        }
    }
    if (out && c.clip) {
        Rect in = out->Intersect(*c.clip);
        if (in.width <= 0 || in.height <= 0) return std::nullopt;
        out = in;
    }
    return out;
}

void SortRoots(const Scene& scene, std::vector<Node*>& roots) {
    auto order = [](Node* n) {
        auto* canvas = n->GetComponent<Canvas>();
        return canvas ? canvas->sortingOrder : 0;
    };
    // A handful of roots: a stable insertion sort, which (unlike std::stable_sort) needs no buffer.
    roots.clear();
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        Node* n = scene.Root(i);
        auto at = roots.end();
        while (at != roots.begin() && order(*(at - 1)) > order(n)) --at;
        roots.insert(at, n);
    }
}

}  // namespace

void SceneDrawer::Build(Scene& scene, DrawList& out) {
    Invalidate();
    Update(scene, out);
}

bool SceneDrawer::Update(Scene& scene, DrawList& out) {
    ++frame_;
    damage_.clear();
    drawOrder_.clear();
    changed_ = false;
    maxOrder_ = 0;
    SortRoots(scene, roots_);
    const Rect display(0, 0, static_cast<float>(Display::Width()), static_cast<float>(Display::Height()));
    for (Node* root : roots_) {
        if (auto* canvas = root->GetComponent<Canvas>()) canvas->Refresh();
        Walk(*root, Affine{}, display, 1.0f, std::nullopt);
    }
    out_ = nullptr;
    for (auto it = pieces_.begin(); it != pieces_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        AddDamage(it->second.bounds);
        changed_ = true;
        it = pieces_.erase(it);
    }
    if (invalid_ || width_ != Display::Width() || height_ != Display::Height()) {
        invalid_ = false;
        width_ = Display::Width();
        height_ = Display::Height();
        damage_.assign(1, Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)});
        changed_ = true;
    }
    MergeDamage();
    if (changed_) Assemble(out);
    return changed_;
}

void SceneDrawer::MergeDamage() {
    // Each rectangle costs a pass over the list, so overlapping ones (an element's old and new
    // place, mostly) become one, and a frame of very many becomes their bounding box.
    constexpr size_t kMostRects = 24;
    auto unite = [](const Rect& a, const Rect& b) {
        return Rect::MinMax({std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin())},
                            {std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax())});
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < damage_.size() && !merged; ++i) {
            for (size_t j = i + 1; j < damage_.size(); ++j) {
                const Rect& a = damage_[i];
                const Rect& b = damage_[j];
                Rect u = unite(a, b);
                bool overlap = a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() &&
                               b.yMin() <= a.yMax();
                if (!overlap && u.width * u.height > 1.25f * (a.width * a.height + b.width * b.height))
                    continue;
                damage_[i] = u;
                damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
    if (damage_.size() > kMostRects) {
        Rect all = damage_[0];
        for (const Rect& r : damage_) all = unite(all, r);
        damage_.assign(1, all);
    }
}

void SceneDrawer::Walk(Node& node, const Affine& parentToWorld, const Rect& parentRect, float parentAlpha,
                       const std::optional<Rect>& clip) {
    if (!node.ActiveSelf()) return;
    // One look at the components finds the group, the mask and the graphics.
    const CanvasGroup* group = nullptr;
    const RectMask* mask = nullptr;
    graphics_.clear();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (c->IsDestroyPending()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (g->Enabled()) graphics_.push_back(g);
        } else if (auto* cg = dynamic_cast<const CanvasGroup*>(c); cg != nullptr && group == nullptr) {
            group = cg;
        } else if (auto* m = dynamic_cast<const RectMask*>(c); m != nullptr && mask == nullptr) {
            mask = m;
        }
    }
    float alpha = parentAlpha;
    if (group != nullptr && group->Enabled())
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    if (alpha <= 0) return;  // a faded-out group hides its whole subtree
    const RectTransform& t = node.Transform();
    const Rect rect = t.RectIn(parentRect);
    const Affine toWorld = parentToWorld * t.LocalToParentIn(parentRect);

    rect_ = rect;
    // The list is reused by the children's walks, so it is drawn from before they run.
    for (Graphic* g : graphics_) Visit(*g, toWorld, alpha, clip);

    std::optional<Rect> childClip = clip;
    if (mask != nullptr && mask->Enabled()) {
        Rect bounds = WorldBounds(toWorld, rect);
        childClip = clip ? clip->Intersect(bounds) : bounds;
        if (childClip->width <= 0 || childClip->height <= 0) return;  // nothing inside can show
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), toWorld, rect, alpha, childClip);
}

void SceneDrawer::Visit(Graphic& g, const Affine& toWorld, float alpha, const std::optional<Rect>& clip) {
    auto [it, added] = pieces_.try_emplace(g.DrawId());
    Piece& p = it->second;
    if (added) {
        p.kind = dynamic_cast<const Image*>(&g) != nullptr         ? Kind::Image
                 : dynamic_cast<const Text*>(&g) != nullptr        ? Kind::Text
                 : dynamic_cast<const MeshGraphic*>(&g) != nullptr ? Kind::Mesh
                                                                   : Kind::None;
    }
    kind_ = p.kind;
    ReadFields(g, toWorld, alpha, clip);
    // Drawn before something it used to follow: where they overlap the order changed.
    bool reordered = !added && p.order < maxOrder_;
    if (!added) maxOrder_ = std::max(maxOrder_, p.order);
    if (added || p.key != key_) {
        if (!added) AddDamage(p.bounds);
        scratchList_.Clear();
        out_ = &scratchList_;
        Draw(&g);
        Keep(p);
        p.key.swap(key_);
        AddDamage(p.bounds);
        changed_ = true;
    } else if (reordered) {
        AddDamage(p.bounds);
        changed_ = true;
    }
    p.seen = frame_;
    p.order = static_cast<uint32_t>(drawOrder_.size());
    drawOrder_.push_back(&p);
}

void SceneDrawer::ReadFields(const Graphic& g, const Affine& toWorld, float alpha,
                             const std::optional<Rect>& clip) {
    // The player's theme swaps authored colours here, so the key follows a theme change.
    placed_ = {toWorld, alpha, clip, rect_, Appearance::Swap(g.color), g.tint};
    key_.clear();
    AppendKey(key_, placed_);
    key_.push_back(static_cast<uint8_t>(kind_));
    if (kind_ == Kind::Image) {
        image_ = FieldsOf(static_cast<const Image&>(g));
        image_.outlineColor = Appearance::Swap(image_.outlineColor);
        AppendKey(key_, image_);
    } else if (kind_ == Kind::Text) {
        text_ = FieldsOf(static_cast<const Text&>(g));
        AppendKey(key_, text_);
        std::array<uint8_t, sizeof(float)> scale{};
        const float textScale = Appearance::TextScale();
        std::memcpy(scale.data(), &textScale, sizeof textScale);
        key_.insert(key_.end(), scale.begin(), scale.end());
    } else if (kind_ == Kind::Mesh) {
        // The mesh is the graphic's own output; making it is cheap next to drawing it.
        scratch_.Clear();
        static_cast<const MeshGraphic&>(g).PopulateMesh(scratch_);
        AppendKey(key_, scratch_);
    }
}

void SceneDrawer::Draw(const Graphic* owner) {
    if (kind_ == Kind::Image) {
        out_->BeginTriangles(placed_.clip, owner);
        DrawImage(owner);
    } else if (kind_ == Kind::Text) {
        DrawText(owner);
    } else if (kind_ == Kind::Mesh) {
        Color tint = placed_.color * placed_.tint;
        tint.a *= placed_.alpha;
        if (tint.a <= 0) return;
        out_->BeginTriangles(placed_.clip, owner);
        ShapePainter(*out_, placed_.toWorld, edges_, &shapes_).FillMesh(scratch_, tint);
    }
}

void SceneDrawer::SetEdgeStyle(EdgeStyle edges) {
    if (edges == edges_) return;
    edges_ = edges;
    pieces_.clear();
    invalid_ = true;
}

void SceneDrawer::Keep(Piece& p) {
    p.vertices.assign(scratchList_.vertices.begin(), scratchList_.vertices.end());
    p.indices.assign(scratchList_.indices.begin(), scratchList_.indices.end());
    p.commands.clear();
    p.bounds.reset();
    for (const DrawCommand& c : scratchList_.commands) {
        if (c.kind == DrawKind::Triangles && c.indexCount == 0) continue;  // a shape too small to draw
        p.commands.push_back(c);
        if (auto b = CommandBounds(scratchList_, c)) Grow(p.bounds, b->Min(), b->Max());
    }
    p.texts = scratchList_.texts;
}

void SceneDrawer::AddDamage(const std::optional<Rect>& r) {
    if (!r) return;
    // Whole pixels, one more each way for edge smoothing.
    float x0 = std::max(std::floor(r->xMin()) - 1, 0.0f), y0 = std::max(std::floor(r->yMin()) - 1, 0.0f);
    float x1 = std::min(std::ceil(r->xMax()) + 1, static_cast<float>(Display::Width()));
    float y1 = std::min(std::ceil(r->yMax()) + 1, static_cast<float>(Display::Height()));
    if (x1 <= x0 || y1 <= y0) return;
    damage_.push_back({x0, y0, x1 - x0, y1 - y0});
}

void SceneDrawer::Assemble(DrawList& out) const {
    out.vertices.clear();
    out.indices.clear();
    out.commands.clear();
    size_t texts = 0;
    for (const Piece* p : drawOrder_) {
        auto firstVertex = static_cast<uint32_t>(out.vertices.size());
        auto firstIndex = static_cast<uint32_t>(out.indices.size());
        auto firstText = static_cast<uint32_t>(texts);
        out.vertices.insert(out.vertices.end(), p->vertices.begin(), p->vertices.end());
        out.indices.insert(out.indices.end(), p->indices.begin(), p->indices.end());
        for (DrawCommand c : p->commands) {
            c.firstVertex += firstVertex;
            c.firstIndex += firstIndex;
            if (c.kind == DrawKind::Text) c.text += firstText;
            out.commands.push_back(c);
        }
        // Assigned over last frame's texts, so their strings keep their storage.
        for (const TextCommand& t : p->texts) {
            if (texts < out.texts.size())
                out.texts[texts] = t;
            else
                out.texts.push_back(t);
            ++texts;
        }
    }
    out.texts.resize(texts);
}

double SceneDrawer::DamageArea() const {
    // Union area: strips between the rectangles' x edges, merged y spans inside each.
    std::vector<float>& xs = areaXs_;
    xs.clear();
    for (const Rect& r : damage_) {
        xs.push_back(r.xMin());
        xs.push_back(r.xMax());
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    double area = 0;
    std::vector<std::pair<float, float>>& spans = areaSpans_;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        spans.clear();
        for (const Rect& r : damage_)
            if (r.xMin() <= xs[i] && r.xMax() >= xs[i + 1]) spans.emplace_back(r.yMin(), r.yMax());
        std::sort(spans.begin(), spans.end());
        float covered = 0, top = -1e30f;
        for (auto [lo, hi] : spans) {
            lo = std::max(lo, top);
            if (hi > lo) covered += hi - lo;
            top = std::max(top, hi);
        }
        area += static_cast<double>(covered) * (xs[i + 1] - xs[i]);
    }
    return area;
}

void SceneDrawer::DrawImage(const Graphic* owner) {
    const ImageFields& image = image_;
    Color fill = placed_.color * placed_.tint;
    fill.a *= placed_.alpha;
    Color outline = image.outlineColor * placed_.tint;
    outline.a *= placed_.alpha;
    const Rect r = placed_.rect;
    if (r.width <= 0 || r.height <= 0) return;
    ShapePainter p(*out_, placed_.toWorld, edges_, &shapes_);
    float fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);

    if (image.shape == ImageShape::Icon) {
        PaintIcon(p, image.icon, r, fill);
        return;
    }
    if (image.shape == ImageShape::Ring) {
        float t = std::clamp(image.ringThickness, 0.0f, std::min(r.width, r.height) * 0.5f);
        if (fillAmount < 1) {
            // A partly filled ring is an arc running clockwise from the top.
            float radius = std::min(r.width, r.height) * 0.5f - t * 0.5f;
            if (fillAmount > 0) p.Arc(r.Center(), radius, t, 90, -360 * fillAmount, fill, false);
            return;
        }
        int seg = std::max(12, p.SegmentsFor(std::max(r.width, r.height) * 0.5f, 360));
        p.EllipseContour(r, seg, contour_);
        p.EllipseContour(Inset(r, t), seg, inner_);
        p.FillBand(contour_, inner_, fill);
        return;
    }

    bool ellipse = image.shape == ImageShape::Ellipse;
    float radius = image.shape == ImageShape::RoundedRect ? image.cornerRadius : 0;
    int seg =
        ellipse ? std::max(12, p.SegmentsFor(std::max(r.width, r.height) * 0.5f, 360))
                : (radius > 0 ? p.SegmentsFor(std::min(radius, std::min(r.width, r.height) * 0.5f), 90) : 0);
    if (ellipse)
        p.EllipseContour(r, seg, contour_);
    else
        p.RoundedRectContour(r, radius, seg, contour_);
    float w = std::min(image.outlineWidth, std::min(r.width, r.height) * 0.5f);
    bool outlined = w > 0 && outline.a > 0;
    if (outlined) {
        Rect in = Inset(r, w);
        if (ellipse)
            p.EllipseContour(in, seg, inner_);
        else
            p.RoundedRectContour(in, std::max(radius - w, 0.0f), seg, inner_);
    }
    if (fill.a > 0 && fillAmount > 0) {
        if (fillAmount < 1) {
            ShapePainter::ClipLeftOf(contour_, r.x + r.width * fillAmount, clipped_);
            p.FillPolygon(clipped_, fill);
        } else {
            if (ellipse)
                p.FillPolygon(contour_, r.Center(), fill);
            else
                p.FillRoundedRect(r, radius, seg, fill);
        }
        // Where the target smooths outlines, the band is a command of its own: edges it shared
        // with the fill by position would count as inner edges of one shape and lose their
        // smoothing, outside and in.
        if (edges_ == EdgeStyle::Coverage && outlined) out_->BeginTriangles(placed_.clip, owner);
    }
    if (outlined) p.FillBand(contour_, inner_, outline);
}

void SceneDrawer::DrawText(const Graphic* owner) {
    const TextFields& text = text_;
    if (text.text.empty()) return;
    Color color = placed_.color * placed_.tint;
    color.a *= placed_.alpha;
    if (color.a <= 0) return;
    const Affine& toWorld = placed_.toWorld;
    float sx = toWorld.ScaleX(), sy = toWorld.ScaleY();
    if (sx <= 1e-4f || sy <= 1e-4f) return;
    const Rect r = placed_.rect;
    const TextStyle style = TextStyle::For(text, sy);
    if (style.pixelSize < 1) return;
    TextLayout layout = TextLayout::Build(text.text, color, style, {r.width * sx, r.height * sy});

    TextCommand cmd;
    cmd.pixelSize = layout.pixelSize;
    cmd.bold = text.bold;
    cmd.rotation = toWorld.RotationDegrees();
    cmd.lineHeight = layout.lineHeight;
    cmd.runs.reserve(layout.runs.size());
    for (LaidOutRun& run : layout.runs) {
        Vec2 local{r.xMin() + run.offset.x / sx, r.yMax() - run.offset.y / sy};
        cmd.runs.push_back({std::move(run.text), run.color, toWorld.Apply(local), run.width});
    }
    out_->AddText(std::move(cmd), placed_.clip, owner);
}

}  // namespace host
