/*
 * Keeps a draw list in step with a scene and collects the screen rectangles that need repainting.
 * Update walks the sorted roots, merges the damage and, if something changed, has Assemble rebuild
 * the list from the first piece whose version differs. Draw and its helpers record one element
 * into `out_`, reading `placed_` and the `image_`, `text_` or `scratch_` fields, so those have to
 * be filled beforehand. Keep copies `scratchList_` into a piece and gives it the new version that
 * Assemble compares.
 */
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

Rect Inset(const Rect& r, float by) {
    // DrawImage limits `by` to half the shorter side; beyond that the size stops at zero instead
    // of turning negative.
    return {r.x + by, r.y + by, std::max(r.width - 2 * by, 0.0f), std::max(r.height - 2 * by, 0.0f)};
}

// An empty `into` takes the first box as it is, so the bounds don't stretch to the origin.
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
        // The next line reads the first vertex, so an empty command has to leave here.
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
            // Offsets from the run's top-left corner with y pointing up, so the text hangs below
            // zero. At pixel size 20 and line height 24, pad is 5 and h is 29: the box runs from 5
            // above the corner to 29 below it.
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
        // A command wholly outside its clip has no bounds, so Keep adds nothing for it to the
        // piece's box.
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
        // Steps back only past strictly greater orders, so equal roots keep their scene order: A,
        // B, C with orders 1, 0, 1 become B, A, C. A root without a Canvas counts as 0.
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

// Returns whether the list was rebuilt; on false, Assemble was skipped and its result from an
// earlier call still stands.
bool SceneDrawer::Update(Scene& scene, DrawList& out) {
    ++frame_;
    damage_.clear();
    // Swapping before clearing keeps last frame's order for comparison and lets the two vectors
    // trade storage instead of allocating.
    lastDrawOrder_.swap(drawOrder_);
    drawOrder_.clear();
    changed_ = false;
    maxOrder_ = 0;
    walked_ = keyed_ = 0;
    // Read before the walk but stored in `seenStamp_` only after it, so a stamp handed out in
    // between still counts as newer next time.
    const uint64_t stamp = Node::LatestStamp();
    // A theme or text size change touches every piece and no node shows it.
    if (appearance_ != Appearance::Version()) {
        appearance_ = Appearance::Version();
        Forget();
    }
    SortRoots(scene, roots_);
    Placement display;
    display.rect = Rect(0, 0, static_cast<float>(Display::Width()), static_cast<float>(Display::Height()));
    // Has to be worked out before `width_` and `height_` take the new size further down, or the
    // walk would not learn of the resize.
    const bool resized = width_ != Display::Width() || height_ != Display::Height();
    for (Node* root : roots_) {
        if (auto* canvas = root->GetComponent<Canvas>()) canvas->Refresh();
        Walk(*root, display, resized, true);
    }
    // Draw and its helpers write through this pointer, so they can't run again until it is set
    // anew.
    out_ = nullptr;
    placedPieces_ = drawOrder_.size();
    Sweep();
    seenStamp_ = stamp;
    if (invalid_ || width_ != Display::Width() || height_ != Display::Height()) {
        invalid_ = false;
        width_ = Display::Width();
        height_ = Display::Height();
        // The whole display replaces the rectangles gathered so far, which it covers anyway.
        // Forget also leads here by setting `invalid_`.
        damage_.assign(1, Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)});
        changed_ = true;
    }
    MergeDamage();
    if (changed_) Assemble(out);
    if (FullWalkCheck()) CheckAgainstFullWalk(scene, out);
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
    // Each union restarts the scan, since the grown rectangle may now meet one already passed
    // over. The count falls by one each time, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < damage_.size() && !merged; ++i) {
            for (size_t j = i + 1; j < damage_.size(); ++j) {
                const Rect& a = damage_[i];
                const Rect& b = damage_[j];
                // Held by value, because `a` and `b` refer into `damage_`, which is overwritten
                // and erased from below.
                Rect u = unite(a, b);
                bool overlap = a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() &&
                               b.yMin() <= a.yMax();
                // Separate rectangles join too when the union wastes little. Two 10x10 squares
                // side by side with a gap of 2 give 220 against a limit of 250 and merge; with a
                // gap of 6 they give 260 and stay apart.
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

void SceneDrawer::Draw(const Graphic* owner) {
    if (kind_ == Kind::Image) {
        // DrawImage may still return without drawing; Keep then drops the command for having no
        // indices.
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
    // Kept pieces hold geometry made for the old edge style, so they have to be drawn again.
    Forget();
}

// The orders are cleared along with the pieces because `drawOrder_` points at them. `assembled_`
// may stay: `lastVersion_` is not reset here, so pieces made later get versions that no old entry
// matches.
void SceneDrawer::Forget() {
    pieces_.clear();
    nodes_.clear();
    walkOrder_.clear();
    lastWalkOrder_.clear();
    drawOrder_.clear();
    invalid_ = true;
}

// Offsets in the kept commands stay relative to the piece; Assemble shifts them to their place in
// the full list.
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
    p.shapes = scratchList_.shapes;
    p.version = ++lastVersion_;
}

void SceneDrawer::AddDamage(const std::optional<Rect>& r) {
    if (!r) return;
    // Whole pixels, one more each way for edge smoothing.
    float x0 = std::max(std::floor(r->xMin()) - 1, 0.0f), y0 = std::max(std::floor(r->yMin()) - 1, 0.0f);
    // An edge at 20.6 becomes 22 and a left edge at 10.3 becomes 9. The limits come from Display
    // because `width_` still holds the old size during the walk.
    float x1 = std::min(std::ceil(r->xMax()) + 1, static_cast<float>(Display::Width()));
    float y1 = std::min(std::ceil(r->yMax()) + 1, static_cast<float>(Display::Height()));
    // A box entirely off the display ends up empty or reversed after the clamping and adds no
    // damage.
    if (x1 <= x0 || y1 <= y0) return;
    damage_.push_back({x0, y0, x1 - x0, y1 - y0});
}

void SceneDrawer::Assemble(DrawList& out) {
    // The pieces at the front of the order that are still as they were stay where they are.
    size_t keep = 0;
    // Only an unbroken front run can stay, since a changed piece may move the offsets of those
    // after it. Versions 5, 6, 7 against 5, 9, 7 keep one piece, and the last is appended again.
    // This relies on nobody else altering `out` between calls.
    if (&out == assembledInto_)
        while (keep < assembled_.size() && keep < drawOrder_.size() &&
               assembled_[keep].version == drawOrder_[keep]->version)
            ++keep;
    // Counts the texts in use while the vector keeps its old length, so leftover entries can be
    // overwritten and the rest cut off at the end.
    size_t texts = out.texts.size();
    if (&out != assembledInto_) {
        out.vertices.clear();
        out.indices.clear();
        out.commands.clear();
        out.shapes.clear();
        texts = 0;
    } else if (keep < assembled_.size()) {
        // The offsets noted for the first piece to go are the sizes the list had before it, so
        // cutting back to them leaves exactly the kept pieces.
        const Assembled& from = assembled_[keep];
        out.vertices.resize(from.vertices);
        out.indices.resize(from.indices);
        out.commands.resize(from.commands);
        out.shapes.resize(from.shapes);
        texts = from.texts;
    }
    assembledInto_ = &out;
    assembled_.resize(keep);
    for (size_t i = keep; i < drawOrder_.size(); ++i) {
        const Piece* p = drawOrder_[i];
        auto firstVertex = static_cast<uint32_t>(out.vertices.size());
        auto firstIndex = static_cast<uint32_t>(out.indices.size());
        auto firstText = static_cast<uint32_t>(texts);
        auto firstShape = static_cast<uint32_t>(out.shapes.size());
        assembled_.push_back({p->version, firstVertex, firstIndex, static_cast<uint32_t>(out.commands.size()),
                              firstText, firstShape});
        out.vertices.insert(out.vertices.end(), p->vertices.begin(), p->vertices.end());
        // Indices go in unshifted; it is the command's `firstVertex` that moves them to the right
        // vertices.
        out.indices.insert(out.indices.end(), p->indices.begin(), p->indices.end());
        // Taken by value, so the piece's own commands keep their relative offsets for the next
        // assembly. A command starting at index 6, appended after 30 indices, starts at 36.
        for (DrawCommand c : p->commands) {
            c.firstVertex += firstVertex;
            c.firstIndex += firstIndex;
            if (c.kind == DrawKind::Text) c.text += firstText;
            // The marker for no shape must stay as it is, or it would turn into a reference to
            // some shape.
            if (c.shape != kNoShape) c.shape += firstShape;
            out.commands.push_back(c);
        }
        out.shapes.insert(out.shapes.end(), p->shapes.begin(), p->shapes.end());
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

// Overlaps count once: two 10x10 squares, the second shifted 5 to the right, give three strips of
// 50, so 150 rather than 200. The scratch vectors are shared members, so calls must not overlap
// despite the const.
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
            // Raising the start to the highest end so far skips the part that earlier spans
            // already covered.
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
    // The outline takes the tint and alpha but not the element's own colour, which goes to the
    // fill alone.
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
        // At half the shorter side the hole closes; a thicker ring would turn the inner contour
        // inside out.
        float t = std::clamp(image.ringThickness, 0.0f, std::min(r.width, r.height) * 0.5f);
        if (fillAmount < 1) {
            // A partly filled ring is an arc running clockwise from the top.
            float radius = std::min(r.width, r.height) * 0.5f - t * 0.5f;
            // The radius is the middle of the stroke: a 100 wide ring of thickness 10 uses 45 and
            // covers 40 to 50. An amount of 0.25 sweeps -90 degrees from the top.
            if (fillAmount > 0) p.Arc(r.Center(), radius, t, 90, -360 * fillAmount, fill, false);
            return;
        }
        int seg = std::max(12, p.SegmentsFor(std::max(r.width, r.height) * 0.5f, 360));
        p.EllipseContour(r, seg, contour_);
        // Both contours use the same segment count, so their points correspond when the band
        // between them is filled.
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
            // Partial fills are cut at a vertical line, so x 10, width 200 and amount 0.25 stop at
            // 60. The outline below still goes around the full shape.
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
    if (outlined && ellipse)
        p.FillBand(contour_, inner_, outline);
    else if (outlined)
        p.FillRoundedBand(contour_, inner_, r, radius, w, outline);
}

void SceneDrawer::DrawText(const Graphic* owner) {
    const TextFields& text = text_;
    if (text.text.empty()) return;
    Color color = placed_.color * placed_.tint;
    color.a *= placed_.alpha;
    if (color.a <= 0) return;
    const Affine& toWorld = placed_.toWorld;
    float sx = toWorld.ScaleX(), sy = toWorld.ScaleY();
    // Both scales are divisors further down, so an element squashed to almost nothing has to leave
    // before that.
    if (sx <= 1e-4f || sy <= 1e-4f) return;
    const Rect r = placed_.rect;
    const TextStyle style = TextStyle::For(text, sy);
    if (style.pixelSize < 1) return;
    // Layout works in scaled pixels: a 100x20 box at scale 2 is laid out as 200x40.
    TextLayout layout = TextLayout::Build(text.text, color, style, {r.width * sx, r.height * sy});

    TextCommand cmd;
    cmd.pixelSize = layout.pixelSize;
    cmd.bold = text.bold;
    cmd.rotation = toWorld.RotationDegrees();
    cmd.lineHeight = layout.lineHeight;
    cmd.runs.reserve(layout.runs.size());
    for (LaidOutRun& run : layout.runs) {
        // Dividing by the scale returns to local units, and y is flipped because layout offsets
        // run down from the top edge. Apply then adds scale, rotation and position together.
        Vec2 local{r.xMin() + run.offset.x / sx, r.yMax() - run.offset.y / sy};
        // The text is moved out of the layout, so its runs must not be read afterwards. The width
        // stays in pixels, as CommandBounds expects.
        cmd.runs.push_back({std::move(run.text), run.color, toWorld.Apply(local), run.width});
    }
    out_->AddText(std::move(cmd), placed_.clip, owner);
}

}  // namespace host
