#pragma once
// A rendered text run's coverage, white, 0..255 a pixel, `pitch` bytes a row, top row first. A
// kept run may be trimmed to the pixels its ink covers: `left` and `top` place them inside the
// run's whole box of `boxWidth` x `boxHeight`, whose top-left corner is where the run is drawn.
#include <cstdint>

namespace host {

struct MaskView {
    MaskView() = default;
    // A mask that fills its whole box.
    MaskView(const uint8_t* coverage, int width, int height, int pitch)
        : MaskView(coverage, width, height, pitch, 0, 0, width, height) {}
    MaskView(const uint8_t* coverage, int width, int height, int pitch, int left, int top, int boxWidth,
             int boxHeight)
        : coverage(coverage),
          width(width),
          height(height),
          pitch(pitch),
          left(left),
          top(top),
          boxWidth(boxWidth),
          boxHeight(boxHeight) {}

    const uint8_t* coverage = nullptr;
    int width = 0, height = 0, pitch = 0;
    int left = 0, top = 0;
    int boxWidth = 0, boxHeight = 0;
};

}  // namespace host
