#pragma once
// Polled input state for code that reads the pointer directly (the framework's Utilities: the
// first touch and the mouse button, never the mouse's position), and the back key.
// The front end (window pump or script driver) feeds it between frames; the scene clears the
// per-frame flags at the end of every frame.
#include <functional>
#include <vector>

#include "host/math/Vec.h"

namespace host {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // pixels, origin bottom left
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kMousePointerId = -1;

    static int TouchCount();
    static Touch GetTouch(int index);  // index in order of the first press
    static bool GetMouseButtonDown();  // pressed this frame
    static bool GetMouseButtonUp();    // released this frame
    static bool GetMouseButton();      // held
    static bool BackKeyDown();         // the back key went down this frame

    // Feeding, by the front end. Pointer id -1 is the mouse; other ids are touches.
    static void PointerDown(int pointerId, Vec2 position);
    static void PointerMove(int pointerId, Vec2 position);
    static void PointerUp(int pointerId, Vec2 position);
    static void PressBack();
    // Asked first on every back press; true takes the press, so nothing underneath sees it (a
    // full-screen overlay that owns the back key while it is up). One at a time; empty: none.
    static void SetBackInterceptor(std::function<bool()> interceptor);
    // Drops ended touches, turns began/moved into stationary and clears the per-frame flags.
    static void EndFrame();
    static void Reset();
};

}  // namespace host
