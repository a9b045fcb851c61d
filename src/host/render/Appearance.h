#pragma once
// The player's look over whatever the scene authored: a colour swap table (a theme) and a text
// scale (larger text). Both are read where pieces are made, so the drawer, the text-fit check and
// every backend see the same picture; a change redraws every piece at the next frame.
#include <cstdint>
#include <utility>
#include <vector>

#include "host/math/Vec.h"

namespace host {

class Appearance {
public:
    // Authored colour -> drawn colour, matched on 8-bit RGB; the drawn colour keeps the authored
    // alpha. Empty: every colour is drawn as authored.
    using ColorSwaps = std::vector<std::pair<Color, Color>>;
    static void SetColorSwaps(const ColorSwaps& swaps);
    static Color Swap(Color authored);

    // Texts are laid out up to this many times their authored size where the bigger size still
    // fits their box (1: as authored).
    static void SetTextScale(float scale);
    static float TextScale();

    // Back to the authored look (a scene torn down, a test's end).
    static void Reset();

    // Grows with every change of look, so a drawer that keeps pieces knows to draw them all again.
    static uint64_t Version();
};

}  // namespace host
