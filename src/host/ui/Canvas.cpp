/*
 * Fits a root canvas to the display: ScaleFactor picks the pixels per reference unit, and Refresh
 * turns that into the root rectangle's size and scale. Refresh also records the display version,
 * so LateUpdate refits only after it has changed.
 */
#include "host/ui/Canvas.h"

#include <algorithm>

#include "host/platform/Display.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"

namespace host {

float Canvas::ScaleFactor() const {
    float sx = static_cast<float>(Display::Width()) / referenceResolution.x;
    float sy = static_cast<float>(Display::Height()) / referenceResolution.y;
    // On a 1080 x 2400 display with the default reference, sx is 1 and sy 1.25; the smaller keeps
    // the full width visible, and Refresh then makes the layout 1080 x 2400 units.
    float s = std::min(sx, sy);
    if (Display::Width() > Display::Height())
        s = std::max(s, minPointsPerUnitSideways * Display::Dpi() / 160.0f);
    // Refresh divides by this, so a display of zero size must not yield 0.
    return s > 0 ? s : 1.0f;
}

void Canvas::Refresh() {
    if (GetNode().Parent() != nullptr) return;  // nested canvases follow their parent
    float s = ScaleFactor();
    auto& rt = GetNode().Transform();
    float w = static_cast<float>(Display::Width()), h = static_cast<float>(Display::Height());
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {w * 0.5f, h * 0.5f};
    rt.sizeDelta = {w / s, h / s};
    rt.localScale = {s, s, 1};
    rt.localEulerAngles = {0, 0, 0};
    displayVersion_ = Display::Version();
}

void Canvas::RefreshAll() {
    if (Scene* scene = Scene::Current())
        for (Canvas* c : scene->FindObjectsOfType<Canvas>(true)) c->Refresh();
}

void Canvas::Awake() {
    Refresh();
}

void Canvas::LateUpdate() {
    if (displayVersion_ != Display::Version()) Refresh();
}

Canvas* FindCanvas(const Node& node) {
    return node.GetComponentInParent<Canvas>();
}

}  // namespace host
