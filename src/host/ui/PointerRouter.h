#pragma once
// Routes pointer presses, moves and releases to the scene's interface: hit test front to back
// (later canvases by sorting order, later siblings on top), respecting group flags and masks.
// The front end calls it between frames; it also feeds the polled Input state.
#include <map>
#include <vector>

#include "host/ui/PointerEvents.h"

namespace host {

class Scene;
class Graphic;

class PointerRouter {
public:
    explicit PointerRouter(Scene& scene) : scene_(&scene) {}

    void Press(int pointerId, Vec2 screen);
    void Move(int pointerId, Vec2 screen);
    void Release(int pointerId, Vec2 screen);
    // A wheel or touchpad step of `notches` at a screen point (see PointerEventData::scrollDelta).
    void Scroll(Vec2 screen, Vec2 notches);
    // Releases every pointer that is still down (focus loss, shutdown).
    void CancelAll();

    // The topmost element under a screen point, or none.
    Graphic* Raycast(Vec2 screen) const;
    // Every drawn element in drawing order (back to front).
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    // Pixels the pointer must move before a drag begins.
    float dragThreshold = 10;

    bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) != 0; }

private:
    // The topmost hit in the subtree of `node`, or none.
    Graphic* FrontmostHit(Node& node, Vec2 screen) const;

    Scene* scene_;
    std::map<int, PointerEventData> pointers_;
};

// Interface elements of a node drawn in order: roots sorted by canvas order, then tree order.
std::vector<Node*> RootsInDrawOrder(const Scene& scene);

}  // namespace host
