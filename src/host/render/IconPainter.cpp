/*
 * Draws each icon as a few filled shapes and strokes, in one colour and sometimes a darker shade
 * of it. PaintIcon fits a square into the given box and picks the function for the icon. That
 * function states its geometry in fractions of the square, Unit turns them into real points and
 * lengths, and ShapePainter receives the result. Later shapes cover earlier ones, so the order of
 * calls within an icon matters.
 */
#include "host/render/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace host {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Icons are designed on a unit square (y up) and mapped into the element's box.
struct Unit {
    // The square's bottom-left corner.
    Vec2 origin;
    float side;
    Vec2 operator()(float x, float y) const { return origin + Vec2{x, y} * side; }
    // Lengths are scaled but not shifted: 0.1 of a 40 pixel side is 4.
    float operator()(float length) const { return length * side; }
    Rect R(float x0, float y0, float x1, float y1) const {
        Vec2 a = (*this)(x0, y0), b = (*this)(x1, y1);
        return Rect::MinMax(a, b);
    }
};

// Inner details (keyhole, ribbon, clapper stripes) are the icon's colour in shadow.
Color Shade(Color c) {
    // Blue is dimmed a little less than red and green, and alpha is kept: white becomes 0.38,
    // 0.38, 0.42.
    return {c.r * 0.38f, c.g * 0.38f, c.b * 0.42f, c.a};
}

// Zero degrees points right and angles grow counter-clockwise, as y is up.
Vec2 Polar(Vec2 center, float radius, float degrees) {
    float a = degrees * kPi / 180.0f;
    return center + Vec2{std::cos(a), std::sin(a)} * radius;
}

void Star(ShapePainter& p, const Unit& u, Color c) {
    Vec2 center = u(0.5f, 0.47f);
    float outer = u(0.5f), inner = outer * 0.45f;
    std::vector<Vec2> pts;
    pts.reserve(10);
    // Ten corners, 36 degrees apart from the top, alternate between tip and notch. The top tip
    // lies at 0.47 + 0.5 = 0.97.
    for (int i = 0; i < 10; ++i)
        pts.push_back(Polar(center, i % 2 == 0 ? outer : inner, 90.0f + 36.0f * static_cast<float>(i)));
    p.FillPolygon(pts, center, c);
}

void Lock(ShapePainter& p, const Unit& u, Color c) {
    std::vector<Vec2> shackle{u(0.31f, 0.5f), u(0.31f, 0.66f)};
    // The arc runs clockwise over the top from x 0.31 to 0.69, so it meets both legs.
    for (Vec2 v : p.ArcPoints(u(0.5f, 0.66f), u(0.19f), 180, -180)) shackle.push_back(v);
    shackle.push_back(u(0.69f, 0.5f));
    p.Polyline(shackle, u(0.1f), c, false);
    // The body's top at 0.56 is above the legs' ends at 0.5, so no gap shows.
    p.FillRoundedRect(u.R(0.16f, 0.05f, 0.84f, 0.56f), u(0.08f), c);
    Color hole = Shade(c);
    p.FillCircle(u(0.5f, 0.34f), u(0.07f), hole);
    // The slot starts inside the round hole and widens downwards from 0.07 to 0.12.
    std::vector<Vec2> slot{u(0.465f, 0.32f), u(0.44f, 0.16f), u(0.56f, 0.16f), u(0.535f, 0.32f)};
    p.FillPolygon(slot, hole);
}

void Play(ShapePainter& p, const Unit& u, Color c) {
    // The corners average x 0.47, so the triangle's weight sits near the middle although its
    // extent leans right.
    std::vector<Vec2> tri{u(0.27f, 0.12f), u(0.87f, 0.5f), u(0.27f, 0.88f)};
    p.FillPolygon(tri, c);
}

void Check(ShapePainter& p, const Unit& u, Color c) {
    std::vector<Vec2> pts{u(0.15f, 0.52f), u(0.39f, 0.28f), u(0.86f, 0.75f)};
    p.Polyline(pts, u(0.13f), c, true);
}

void BackArrow(ShapePainter& p, const Unit& u, Color c) {
    std::vector<Vec2> head{u(0.5f, 0.8f), u(0.2f, 0.5f), u(0.5f, 0.2f)};
    p.Polyline(head, u(0.12f), c, true);
    // The shaft starts at 0.26, half a stroke in from the head's corner at 0.2, so its end stays
    // within the head.
    std::vector<Vec2> shaft{u(0.26f, 0.5f), u(0.84f, 0.5f)};
    p.Polyline(shaft, u(0.12f), c, true);
}

void Gear(ShapePainter& p, const Unit& u, Color c) {
    Vec2 center = u(0.5f, 0.5f);
    float tip = u(0.48f), root = u(0.37f), hole = u(0.15f);
    constexpr int kTeeth = 8;
    constexpr float kPeriod = 360.0f / kTeeth;
    std::vector<Vec2> outer, inner;
    for (int k = 0; k < kTeeth; ++k) {
        float mid = kPeriod * static_cast<float>(k);
        // Angles are fractions of the 45 degree period. A tooth is flat for 7.65 degrees either
        // side of its middle and meets the root at 14.4, which leaves a 16.2 degree valley before
        // the next.
        const float profile[4][2] = {{-0.32f, root}, {-0.17f, tip}, {0.17f, tip}, {0.32f, root}};
        for (auto& [f, r] : profile) {
            float a = mid + f * kPeriod;
            outer.push_back(Polar(center, r, a));
            // Each outer point gets an inner one at the same angle, so both contours have 32
            // points and pair up across the band.
            inner.push_back(Polar(center, hole, a));
        }
    }
    p.FillBand(outer, inner, c);
}

void Lightbulb(ShapePainter& p, const Unit& u, Color c) {
    Vec2 center = u(0.5f, 0.61f);
    // The arc ends at 232 degrees, leaving a 76 degree opening centred on the bottom. It stops on
    // the left, so the left neck point must come first.
    std::vector<Vec2> bulb = p.ArcPoints(center, u(0.3f), -52, 284);
    bulb.push_back(u(0.38f, 0.29f));
    bulb.push_back(u(0.62f, 0.29f));
    p.FillPolygon(bulb, center, c);
    p.FillRoundedRect(u.R(0.37f, 0.17f, 0.63f, 0.24f), u(0.035f), c);
    p.FillRoundedRect(u.R(0.41f, 0.06f, 0.59f, 0.13f), u(0.035f), c);
}

void ArrowHead(ShapePainter& p, Vec2 tip, Vec2 dir, float size, Color c) {
    // The direction must have unit length, since it also scales the head. Size 10 gives a head 10
    // long and 17 wide at its base.
    Vec2 side{-dir.y, dir.x};
    std::vector<Vec2> tri{tip, tip - dir * size + side * (size * 0.85f),
                          tip - dir * size - side * (size * 0.85f)};
    p.FillPolygon(tri, c);
}

void Undo(ShapePainter& p, const Unit& u, Color c) {
    // A U-turn: the shaft leaves to the left at the top, curls round on the right, returns below.
    std::vector<Vec2> path{u(0.3f, 0.64f)};
    // The curl's top and bottom, 0.43 plus and minus 0.21, match the shaft heights 0.64 and 0.22.
    for (Vec2 v : p.ArcPoints(u(0.6f, 0.43f), u(0.21f), 90, -180)) path.push_back(v);
    path.push_back(u(0.34f, 0.22f));
    p.Polyline(path, u(0.11f), c, true);
    // The head's base lies at 0.32, just past the path's start at 0.3, so the two join.
    ArrowHead(p, u(0.1f, 0.64f), {-1, 0}, u(0.22f), c);
}

void Reset(ShapePainter& p, const Unit& u, Color c) {
    Vec2 center = u(0.5f, 0.48f);
    float radius = u(0.3f);
    constexpr float kStart = 115, kSweep = -290;
    p.Arc(center, radius, u(0.11f), kStart, kSweep, c, true);
    // 115 - 290 = -175 degrees, on the left side; the ring stays open for 70 degrees.
    float endDeg = kStart + kSweep;
    Vec2 end = Polar(center, radius, endDeg);
    float a = endDeg * kPi / 180.0f;
    Vec2 tangent{std::sin(a), -std::cos(a)};  // clockwise travel
    // The tip lies 0.17 ahead and the head is 0.2 long, so its base overlaps the arc's end by
    // 0.03.
    ArrowHead(p, end + tangent * u(0.17f), tangent, u(0.2f), c);
}

void Close(ShapePainter& p, const Unit& u, Color c) {
    Vec2 center = u(0.5f, 0.5f);
    float w = u(0.065f), len = u(0.42f);
    // A plus around zero, turned 45 degrees below. As a single outline its crossing is not painted
    // twice, which would show in a translucent colour.
    const Vec2 plus[12] = {{len, -w}, {len, w},   {w, w},   {w, len},   {-w, len}, {-w, w},
                           {-len, w}, {-len, -w}, {-w, -w}, {-w, -len}, {w, -len}, {w, -w}};
    float cs = std::cos(kPi / 4), sn = std::sin(kPi / 4);
    std::vector<Vec2> pts;
    for (Vec2 v : plus) pts.push_back(center + Vec2{v.x * cs - v.y * sn, v.x * sn + v.y * cs});
    p.FillPolygon(pts, center, c);
}

// A page of a calendar: the body, its darker header and two rings over it.
void Calendar(ShapePainter& p, const Unit& u, Color c) {
    p.FillRoundedRect(u.R(0.1f, 0.08f, 0.9f, 0.66f), u(0.06f), c);
    // The header starts 0.04 above the body, and that gap separates them in a single colour.
    p.FillRect(u.R(0.1f, 0.7f, 0.9f, 0.84f), c);
    p.FillRect(u.R(0.26f, 0.78f, 0.36f, 0.94f), c);
    p.FillRect(u.R(0.64f, 0.78f, 0.74f, 0.94f), c);
}

// Three bars rising left to right on a base line.
void Chart(ShapePainter& p, const Unit& u, Color c) {
    p.FillRect(u.R(0.1f, 0.1f, 0.9f, 0.18f), c);
    // Bars are 0.18 wide with 0.07 between them, and stand 0.04 clear of the base line.
    p.FillRect(u.R(0.16f, 0.22f, 0.34f, 0.5f), c);
    p.FillRect(u.R(0.41f, 0.22f, 0.59f, 0.7f), c);
    p.FillRect(u.R(0.66f, 0.22f, 0.84f, 0.9f), c);
}

void Gift(ShapePainter& p, const Unit& u, Color c) {
    Color ribbon = Shade(c);
    // Lid and box, each split around the ribbon so nothing is painted twice.
    const float rl = 0.44f, rr = 0.56f;
    p.FillRect(u.R(0.1f, 0.48f, rl, 0.66f), c);
    p.FillRect(u.R(rr, 0.48f, 0.9f, 0.66f), c);
    p.FillRect(u.R(rl, 0.48f, rr, 0.66f), ribbon);
    p.FillRect(u.R(0.16f, 0.06f, rl, 0.44f), c);
    p.FillRect(u.R(rr, 0.06f, 0.84f, 0.44f), c);
    p.FillRect(u.R(rl, 0.06f, rr, 0.44f), ribbon);
    // The bow: two loops above the lid.
    auto loop = [&](float cx) {
        Rect outer = u.R(cx - 0.14f, 0.67f, cx + 0.14f, 0.89f);
        // The inset is 0.05 on each side, so both dimensions shrink by 0.1: 0.28 by 0.22 becomes
        // 0.18 by 0.12.
        Rect inner(outer.x + u(0.05f), outer.y + u(0.05f), outer.width - u(0.1f), outer.height - u(0.1f));
        int seg = std::max(24, p.SegmentsFor(u(0.14f), 360));
        // Both contours use the same segment count so that their points pair up in the band.
        auto o = p.EllipseContour(outer, seg), i = p.EllipseContour(inner, seg);
        p.FillBand(o, i, c);
    };
    loop(0.35f);
    // The loops end at 0.49 and start at 0.51, so they do not overlap.
    loop(0.65f);
}

void Film(ShapePainter& p, const Unit& u, Color c) {
    Color dark = Shade(c);
    p.FillRoundedRect(u.R(0.1f, 0.08f, 0.9f, 0.6f), u(0.06f), c);
    std::vector<Vec2> play{u(0.42f, 0.2f), u(0.65f, 0.34f), u(0.42f, 0.48f)};
    p.FillPolygon(play, dark);
    // The clapper, lifted at its right end, striped diagonally.
    Vec2 hinge = u(0.1f, 0.65f);
    float tilt = 14.0f * kPi / 180.0f;
    Vec2 along{std::cos(tilt), std::sin(tilt)}, up{-along.y, along.x};
    float length = u(0.8f), height = u(0.14f);
    // f runs along the clapper from the hinge and g across its height, both from 0 to 1.
    auto at = [&](float f, float g) { return hinge + along * (length * f) + up * (height * g); };
    const int kStripes = 4;
    for (int s = 0; s < kStripes; ++s) {
        float f0 = static_cast<float>(s) / kStripes, f1 = static_cast<float>(s + 1) / kStripes;
        float skew = 0.08f;
        // The top edge is shifted by 0.08, so stripe 1 covers 0.25 to 0.5 below and 0.33 to 0.58
        // above.
        std::vector<Vec2> q{at(f0, 0), at(f1, 0), at(std::min(f1 + skew, 1.0f), 1),
                            at(std::min(f0 + skew, 1.0f), 1)};
        // The outer stripes keep square ends and slant only where they meet a neighbour, so the
        // stripes tile the clapper without gaps.
        if (s == 0) q = {at(0, 0), at(f1, 0), at(f1 + skew, 1), at(0, 1)};
        if (s == kStripes - 1) q = {at(f0, 0), at(1, 0), at(1, 1), at(f0 + skew, 1)};
        p.FillPolygon(q, s % 2 == 0 ? c : dark);
    }
}

}  // namespace

void PaintIcon(ShapePainter& painter, Icon icon, const Rect& box, Color color) {
    float side = std::min(box.width, box.height);
    if (side <= 0 || color.a <= 0) return;
    // The square is centred along the longer side: a 100 by 40 box gives side 40, starting 30 in.
    Unit u{{box.x + (box.width - side) * 0.5f, box.y + (box.height - side) * 0.5f}, side};
    switch (icon) {
        case Icon::None:
            return;
        case Icon::Star:
            return Star(painter, u, color);
        case Icon::Lock:
            return Lock(painter, u, color);
        case Icon::Play:
            return Play(painter, u, color);
        case Icon::Check:
            return Check(painter, u, color);
        case Icon::BackArrow:
            return BackArrow(painter, u, color);
        case Icon::Gear:
            return Gear(painter, u, color);
        case Icon::Lightbulb:
            return Lightbulb(painter, u, color);
        case Icon::Undo:
            return Undo(painter, u, color);
        case Icon::Reset:
            return Reset(painter, u, color);
        case Icon::Close:
            return Close(painter, u, color);
        case Icon::Gift:
            return Gift(painter, u, color);
        case Icon::Film:
            return Film(painter, u, color);
        case Icon::Chart:
            return Chart(painter, u, color);
        case Icon::Calendar:
            return Calendar(painter, u, color);
    }
}

}  // namespace host
