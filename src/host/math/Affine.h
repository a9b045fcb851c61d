#pragma once
#include <cmath>

#include "host/math/Vec.h"

namespace host {

// 2-D affine map p' = (a*x + c*y + tx, b*x + d*y + ty); layout, drawing and hit tests share it.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this * o: apply o first, then this.
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    Affine Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Length of the images of the unit axes: the scale of a rotation-and-scale map.
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    // Rotation of the x axis, degrees counter-clockwise.
    float RotationDegrees() const { return std::atan2(b, a) * 57.29577951f; }

    static constexpr Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotate(float degrees) {
        float r = degrees * 0.017453292f, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translate * Rotate * Scale, the placement of a node in its parent.
    static Affine TRS(Vec2 t, float degrees, float sx, float sy) {
        if (degrees == 0) return {sx, 0, 0, sy, t.x, t.y};
        return Translate(t) * Rotate(degrees) * Scale(sx, sy);
    }
};

}  // namespace host
