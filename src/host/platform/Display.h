#pragma once
// The display the game draws on: size in pixels, density and the safe area.
#include "host/math/Rect.h"

namespace host {

class Display {
public:
    static int Width();
    static int Height();
    static float Dpi();
    // Pixels, origin at the bottom left (y up), like every screen position in the host.
    static Rect SafeArea();

    // Set by the window backend or the headless driver. Resets the safe area to the whole display.
    static void Set(int width, int height, float dpi);
    static void SetSafeArea(Rect safeArea);
    // A safe area given from the top left (as scripts and options give it) in the host's form.
    static Rect FromTopLeft(Rect safeAreaFromTop);
    // Bumped on every change so that canvases know to refit.
    static unsigned Version();
};

}  // namespace host
