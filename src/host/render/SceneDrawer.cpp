#include "host/render/SceneDrawer.h"

#include <algorithm>

#include "host/render/IconPainter.h"
#include "host/render/ShapePainter.h"
#include "host/render/TextLayout.h"
#include "host/scene/Scene.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/RectMask.h"
#include "host/ui/Text.h"

namespace host {

namespace {

Rect WorldBounds(const Affine& m, const Rect& r) {
    const Vec2 corners[4] = {m.Apply(r.Min()), m.Apply({r.xMax(), r.y}), m.Apply(r.Max()), m.Apply({r.x, r.yMax()})};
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

}  // namespace

void SceneDrawer::Build(Scene& scene, DrawList& out) {
    out.Clear();
    out_ = &out;
    for (Node* root : RootsInDrawOrder(scene)) {
        if (auto* canvas = root->GetComponent<Canvas>()) canvas->Refresh();
        Walk(*root, Affine{}, 1.0f, std::nullopt);
    }
    out_ = nullptr;
}

void SceneDrawer::Walk(Node& node, const Affine& parentToWorld, float parentAlpha, const std::optional<Rect>& clip) {
    if (!node.ActiveSelf()) return;
    float alpha = parentAlpha;
    if (auto* group = node.GetComponent<CanvasGroup>(); group != nullptr && group->Enabled())
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    if (alpha <= 0) return;  // a faded-out group hides its whole subtree
    Affine toWorld = parentToWorld * node.Transform().LocalToParent();

    for (Component* c : node.ComponentList()) {
        auto* g = dynamic_cast<Graphic*>(c);
        if (g == nullptr || !g->Enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(g)) {
            out_->BeginTriangles(clip, g);
            DrawImage(*image, toWorld, alpha);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
            DrawText(*text, toWorld, alpha, clip);
        } else if (auto* mesh = dynamic_cast<MeshGraphic*>(g)) {
            Color tint = g->color * g->tint;
            tint.a *= alpha;
            if (tint.a <= 0) continue;
            scratch_.Clear();
            mesh->PopulateMesh(scratch_);
            out_->BeginTriangles(clip, g);
            ShapePainter(*out_, toWorld).FillMesh(scratch_, tint);
        }
    }

    std::optional<Rect> childClip = clip;
    if (auto* mask = node.GetComponent<RectMask>(); mask != nullptr && mask->Enabled()) {
        Rect bounds = WorldBounds(toWorld, node.Transform().GetRect());
        childClip = clip ? clip->Intersect(bounds) : bounds;
        if (childClip->width <= 0 || childClip->height <= 0) return;  // nothing inside can show
    }
    for (Node* child : node.Children()) Walk(*child, toWorld, alpha, childClip);
}

void SceneDrawer::DrawImage(const Image& image, const Affine& toWorld, float alpha) {
    Color fill = image.color * image.tint;
    fill.a *= alpha;
    Color outline = image.outlineColor * image.tint;
    outline.a *= alpha;
    Rect r = image.GetNode().Transform().GetRect();
    if (r.width <= 0 || r.height <= 0) return;
    ShapePainter p(*out_, toWorld);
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
        p.FillBand(p.EllipseContour(r, seg), p.EllipseContour(Inset(r, t), seg), fill);
        return;
    }

    bool ellipse = image.shape == ImageShape::Ellipse;
    float radius = image.shape == ImageShape::RoundedRect ? image.cornerRadius : 0;
    int seg = ellipse ? std::max(12, p.SegmentsFor(std::max(r.width, r.height) * 0.5f, 360))
                      : (radius > 0 ? p.SegmentsFor(std::min(radius, std::min(r.width, r.height) * 0.5f), 90) : 0);
    auto contour = ellipse ? p.EllipseContour(r, seg) : p.RoundedRectContour(r, radius, seg);
    if (fill.a > 0 && fillAmount > 0) {
        if (fillAmount < 1) p.FillPolygon(ShapePainter::ClipLeftOf(contour, r.x + r.width * fillAmount), fill);
        else p.FillPolygon(contour, r.Center(), fill);
    }
    float w = std::min(image.outlineWidth, std::min(r.width, r.height) * 0.5f);
    if (w > 0 && outline.a > 0) {
        Rect in = Inset(r, w);
        auto inner = ellipse ? p.EllipseContour(in, seg) : p.RoundedRectContour(in, std::max(radius - w, 0.0f), seg);
        p.FillBand(contour, inner, outline);
    }
}

void SceneDrawer::DrawText(const Text& text, const Affine& toWorld, float alpha, const std::optional<Rect>& clip) {
    if (text.text.empty()) return;
    Color color = text.color * text.tint;
    color.a *= alpha;
    if (color.a <= 0) return;
    float sx = toWorld.ScaleX(), sy = toWorld.ScaleY();
    if (sx <= 1e-4f || sy <= 1e-4f) return;
    Rect r = text.GetNode().Transform().GetRect();
    TextStyle style;
    style.pixelSize = text.fontSize * sy;
    style.bold = text.bold;
    style.alignment = text.alignment;
    style.wrap = text.wrap;
    style.lineSpacing = text.lineSpacing;
    style.richText = text.richText;
    if (style.pixelSize < 1) return;
    TextLayout layout = TextLayout::Build(text.text, color, style, {r.width * sx, r.height * sy});

    TextCommand cmd;
    cmd.pixelSize = style.pixelSize;
    cmd.bold = text.bold;
    cmd.rotation = toWorld.RotationDegrees();
    cmd.lineHeight = layout.lineHeight;
    cmd.runs.reserve(layout.runs.size());
    for (LaidOutRun& run : layout.runs) {
        Vec2 local{r.xMin() + run.offset.x / sx, r.yMax() - run.offset.y / sy};
        cmd.runs.push_back({std::move(run.text), run.color, toWorld.Apply(local), run.width});
    }
    out_->AddText(std::move(cmd), clip, &text);
}

}  // namespace host
