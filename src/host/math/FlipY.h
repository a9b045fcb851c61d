#pragma once
// Top-left and bottom-left origins. Windows, the page, pictures' rows, scripts and options count
// down from the top; the host counts y up from the bottom left. Every change between the two goes
// through these, in display pixels of a display `height` tall. Each flip is its own inverse, so the
// same call goes either way.
#include "host/math/Rect.h"
#include "host/math/Vec.h"

namespace host {

// Any number type: a script's coordinates are doubles until they become pixels.
template <class T>
constexpr T FlipY(T y, T height) {
    return height - y;
}

constexpr Vec2 FlipY(Vec2 p, float height) {
    return {p.x, FlipY(p.y, height)};
}

// The rectangle keeps its size; its far edge becomes its near one.
constexpr Rect FlipY(const Rect& r, float height) {
    return {r.x, FlipY(r.yMax(), height), r.width, r.height};
}

// Row `row` of a picture `rows` tall, counted from the other end (whole pixels, not edges).
constexpr int FlipRow(int row, int rows) {
    return rows - 1 - row;
}

// Insets from the four edges (top-left view) as the rectangle inside them, y up.
constexpr Rect InsideInsets(float left, float top, float right, float bottom, float width, float height) {
    return FlipY(Rect{left, top, width - left - right, height - top - bottom}, height);
}

}  // namespace host
