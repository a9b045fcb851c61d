/*
 * Turns pointer events into state that can be polled once per frame. Events arriving between two
 * EndFrame calls merge into one picture: touches live in a list by id, while the mouse has only
 * flags. EndFrame then ages that picture, so it must run after the frame's readers.
 */
#include "host/platform/Input.h"

#include <algorithm>
#include <utility>

namespace host {

namespace {
struct InputState {
    std::vector<Touch> touches;
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    bool backDown = false;
    std::function<bool()> backInterceptor;
};
InputState& State() {
    static InputState state;
    return state;
}
// The pointer goes into the vector, so it is good only until a touch is added or erased.
Touch* FindTouch(int id) {
    for (auto& t : State().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}
}  // namespace

int Input::TouchCount() {
    return static_cast<int>(State().touches.size());
}
Touch Input::GetTouch(int index) {
    auto& ts = State().touches;
    // Out of range yields a default Touch, which reads as finger 0 in phase Began; check
    // TouchCount first.
    if (index < 0 || index >= static_cast<int>(ts.size())) return {};
    return ts[static_cast<size_t>(index)];
}
bool Input::GetMouseButtonDown() {
    return State().mouseDown;
}
bool Input::GetMouseButtonUp() {
    return State().mouseUp;
}
bool Input::GetMouseButton() {
    return State().mouseHeld;
}
bool Input::BackKeyDown() {
    return State().backDown;
}

void Input::PointerDown(int pointerId, Vec2 position) {
    auto& s = State();
    if (pointerId == kMousePointerId) {
        s.mouseHeld = true;
        s.mouseDown = true;
        return;
    }
    // A repeated press of a known id restarts that touch, keeping ids unique in the list.
    if (Touch* t = FindTouch(pointerId)) {
        t->position = position;
        t->phase = TouchPhase::Began;
        return;
    }
    s.touches.push_back({pointerId, position, TouchPhase::Began});
}

void Input::PointerMove(int pointerId, Vec2 position) {
    if (Touch* t = FindTouch(pointerId)) {
        t->position = position;
        // Began outlasts moves in the same frame, or a press followed by a quick drag would never
        // be seen as a press.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    }
}

void Input::PointerUp(int pointerId, Vec2 position) {
    auto& s = State();
    if (pointerId == kMousePointerId) {
        s.mouseHeld = false;
        s.mouseUp = true;
        return;
    }
    if (Touch* t = FindTouch(pointerId)) {
        t->position = position;
        t->phase = TouchPhase::Ended;
    }
}

void Input::PressBack() {
    // Copied: the interceptor may replace itself while it runs.
    if (auto interceptor = State().backInterceptor; interceptor && interceptor()) return;
    State().backDown = true;
}

void Input::SetBackInterceptor(std::function<bool()> interceptor) {
    State().backInterceptor = std::move(interceptor);
}

void Input::EndFrame() {
    auto& s = State();
    s.mouseDown = s.mouseUp = false;
    s.backDown = false;
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Ended touches are already gone here; otherwise they would turn Stationary and stay.
    for (auto& t : s.touches) t.phase = TouchPhase::Stationary;
}

void Input::Reset() {
    State() = InputState{};
}

}  // namespace host
