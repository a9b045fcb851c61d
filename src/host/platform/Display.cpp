/*
 * Keeps one display state for the whole process, without locking: the setters change it and the
 * getters read it. Both setters raise the version even when the values stay the same.
 */
#include "host/platform/Display.h"

#include "host/math/FlipY.h"

namespace host {

namespace {
struct DisplayState {
    int width = 1080, height = 1920;
    float dpi = 320;
    Rect safeArea{0, 0, 1080, 1920};
    unsigned version = 1;
};
DisplayState& State() {
    static DisplayState state;
    return state;
}
}  // namespace

int Display::Width() {
    return State().width;
}
int Display::Height() {
    return State().height;
}
float Display::Dpi() {
    return State().dpi;
}
Rect Display::SafeArea() {
    return State().safeArea;
}
unsigned Display::Version() {
    return State().version;
}

void Display::Set(int width, int height, float dpi) {
    auto& s = State();
    s.width = width;
    s.height = height;
    s.dpi = dpi;
    // Drops an area set earlier, so SetSafeArea has to come after Set.
    s.safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    ++s.version;
}

void Display::SetSafeArea(Rect safeArea) {
    State().safeArea = safeArea;
    ++State().version;
}

// Flips against the current height, so Set the display first.
Rect Display::FromTopLeft(Rect s) {
    return FlipY(s, static_cast<float>(State().height));
}

}  // namespace host
