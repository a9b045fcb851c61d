#include "host/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

inline uint32_t Pack(float r, float g, float b, float a) {
    auto ch = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (ch(a) << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

// Source-over of a straight-alpha colour (channels 0..255, alpha 0..256) onto a pixel.
inline uint32_t Over(uint32_t dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a256) {
    uint32_t inv = 256 - a256;
    uint32_t dr = (dst >> 16) & 0xFF, dg = (dst >> 8) & 0xFF, db = dst & 0xFF, da = dst >> 24;
    uint32_t orr = (r * a256 + dr * inv) >> 8;
    uint32_t og = (g * a256 + dg * inv) >> 8;
    uint32_t ob = (b * a256 + db * inv) >> 8;
    uint32_t oa = std::min<uint32_t>(255, ((255 * a256) >> 8) + ((da * inv) >> 8));
    return (oa << 24) | (orr << 16) | (og << 8) | ob;
}

struct Edge {
    float a, b, c;  // w(x, y) = a*x + b*y + c, positive inside
    bool topLeft;
    float negInvA;  // -1 / a: where the edge crosses a row is (b*y + c) * negInvA
};

// ceil for values well inside the int range, without a library call.
inline int FastCeil(float v) {
    int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

}  // namespace

SoftwareRasterizer::SoftwareRasterizer(uint32_t* pixels, int width, int height, int pitch)
    : pixels_(pixels), width_(width), height_(height), pitch_(pitch), limit_{0, 0, width, height} {}

void SoftwareRasterizer::LimitTo(const Rect& damage) {
    const float h = static_cast<float>(height_);
    limit_.x0 = std::clamp(static_cast<int>(std::floor(damage.xMin())), 0, width_);
    limit_.x1 = std::clamp(static_cast<int>(std::ceil(damage.xMax())), limit_.x0, width_);
    limit_.y0 = std::clamp(static_cast<int>(std::floor(h - damage.yMax())), 0, height_);
    limit_.y1 = std::clamp(static_cast<int>(std::ceil(h - damage.yMin())), limit_.y0, height_);
}

void SoftwareRasterizer::Clear(Color color) {
    uint32_t v = Pack(color.r, color.g, color.b, color.a);
    for (int y = limit_.y0; y < limit_.y1; ++y)
        std::fill_n(pixels_ + static_cast<size_t>(y) * pitch_ + limit_.x0, limit_.x1 - limit_.x0, v);
}

SoftwareRasterizer::Box SoftwareRasterizer::ClipBox(const std::optional<Rect>& clip) const {
    Box box = limit_;
    if (clip) {
        // Pixels whose centres lie inside the clip (y flipped to rows).
        box.x0 = std::max(box.x0, static_cast<int>(std::ceil(clip->xMin() - 0.5f)));
        box.x1 = std::min(box.x1, static_cast<int>(std::ceil(clip->xMax() - 0.5f)));
        box.y0 =
            std::max(box.y0, static_cast<int>(std::ceil(static_cast<float>(height_) - clip->yMax() - 0.5f)));
        box.y1 =
            std::min(box.y1, static_cast<int>(std::ceil(static_cast<float>(height_) - clip->yMin() - 0.5f)));
    }
    return box;
}

void SoftwareRasterizer::FillTriangles(const DrawList& list, const DrawCommand& cmd) {
    if (cmd.kind != DrawKind::Triangles) return;
    Box box = ClipBox(cmd.clip);
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return;
    const Vertex* v = list.vertices.data() + cmd.firstVertex;
    const uint32_t* idx = list.indices.data() + cmd.firstIndex;
    for (uint32_t i = 0; i + 2 < cmd.indexCount; i += 3)
        Triangle(v[idx[i]], v[idx[i + 1]], v[idx[i + 2]], box);
}

void SoftwareRasterizer::Triangle(const Vertex& va, const Vertex& vb, const Vertex& vc, const Box& box) {
    if (va.color.a <= 0 && vb.color.a <= 0 && vc.color.a <= 0) return;
    const float h = static_cast<float>(height_);
    const Vec2 p[3] = {{va.position.x, h - va.position.y},
                       {vb.position.x, h - vb.position.y},
                       {vc.position.x, h - vc.position.y}};
    const Color* col[3] = {&va.color, &vb.color, &vc.color};
    float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (std::fabs(area) < 1e-6f) return;

    // Edge i is opposite vertex i, so w_i / (w_0 + w_1 + w_2) is vertex i's weight.
    Edge e[3];
    for (int i = 0; i < 3; ++i) {
        const Vec2& s = p[(i + 1) % 3];
        const Vec2& t = p[(i + 2) % 3];
        Edge& E = e[i];
        E.a = s.y - t.y;
        E.b = t.x - s.x;
        E.c = s.x * t.y - s.y * t.x;
        if (E.a * p[i].x + E.b * p[i].y + E.c < 0) {
            E.a = -E.a;
            E.b = -E.b;
            E.c = -E.c;
        }
        // Shared edges belong to exactly one side: the left ones, and top ones when flat.
        E.topLeft = E.a > 0 || (E.a == 0 && E.b > 0);
    }
    const float total = std::fabs(area);

    float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    float minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    int y0 = std::max(box.y0, static_cast<int>(std::ceil(minY - 0.5f)));
    int y1 = std::min(box.y1 - 1, static_cast<int>(std::floor(maxY - 0.5f)));
    int bx0 = std::max(box.x0, static_cast<int>(std::ceil(minX - 0.5f)));
    int bx1 = std::min(box.x1 - 1, static_cast<int>(std::floor(maxX - 0.5f)));
    if (y0 > y1 || bx0 > bx1) return;

    const bool flat = *col[0] == *col[1] && *col[1] == *col[2];
    const uint32_t fr = static_cast<uint32_t>(std::clamp(va.color.r, 0.0f, 1.0f) * 255 + 0.5f);
    const uint32_t fg = static_cast<uint32_t>(std::clamp(va.color.g, 0.0f, 1.0f) * 255 + 0.5f);
    const uint32_t fb = static_cast<uint32_t>(std::clamp(va.color.b, 0.0f, 1.0f) * 255 + 0.5f);
    const uint32_t fa = static_cast<uint32_t>(std::clamp(va.color.a, 0.0f, 1.0f) * 256 + 0.5f);
    const uint32_t opaque = 0xFF000000u | (fr << 16) | (fg << 8) | fb;

    // Each row's crossing is computed afresh (not stepped) so that two triangles sharing an
    // edge, whose coefficients are exact negatives, agree on every pixel: no gaps, no overlaps.
    for (Edge& E : e) E.negInvA = E.a != 0 ? -1.0f / E.a : 0.0f;
    for (int y = y0; y <= y1; ++y) {
        float yc = static_cast<float>(y) + 0.5f;
        int xs = bx0, xe = bx1;
        bool empty = false;
        for (Edge& E : e) {
            if (E.a == 0) {
                float w = E.b * yc + E.c;
                if (w < 0 || (w == 0 && !E.topLeft)) empty = true;
                continue;
            }
            int cut = FastCeil((E.b * yc + E.c) * E.negInvA - 0.5f);
            if (E.a > 0)
                xs = std::max(xs, cut);
            else
                xe = std::min(xe, cut - 1);
        }
        if (empty || xs > xe) continue;
        uint32_t* row = pixels_ + static_cast<size_t>(y) * pitch_;
        if (flat) {
            if (fa >= 256)
                std::fill(row + xs, row + xe + 1, opaque);
            else
                for (int x = xs; x <= xe; ++x) row[x] = Over(row[x], fr, fg, fb, fa);
            continue;
        }
        // Interpolated colours: each pixel's weights come from its own centre, not stepped from
        // the span's start, so a pixel looks the same however the span was clipped.
        float rowPart[3], dw[3];
        for (int i = 0; i < 3; ++i) {
            rowPart[i] = (e[i].b * yc + e[i].c) / total;
            dw[i] = e[i].a / total;
        }
        for (int x = xs; x <= xe; ++x) {
            float xc = static_cast<float>(x) + 0.5f;
            float r = 0, g = 0, b = 0, a = 0;
            for (int i = 0; i < 3; ++i) {
                float wi = std::max(dw[i] * xc + rowPart[i], 0.0f);
                r += col[i]->r * wi;
                g += col[i]->g * wi;
                b += col[i]->b * wi;
                a += col[i]->a * wi;
            }
            if (a <= 0) continue;
            auto c8 = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
            row[x] = Over(row[x], c8(r), c8(g), c8(b),
                          static_cast<uint32_t>(std::clamp(a, 0.0f, 1.0f) * 256 + 0.5f));
        }
    }
}

void SoftwareRasterizer::BlendMask(const uint8_t* coverage, int mw, int mh, int mpitch, Vec2 topLeft,
                                   float scale, float degrees, Color color, const std::optional<Rect>& clip) {
    if (coverage == nullptr || mw <= 0 || mh <= 0 || scale <= 0 || color.a <= 0) return;
    Box box = ClipBox(clip);
    const float h = static_cast<float>(height_);
    const uint32_t cr = static_cast<uint32_t>(std::clamp(color.r, 0.0f, 1.0f) * 255 + 0.5f);
    const uint32_t cg = static_cast<uint32_t>(std::clamp(color.g, 0.0f, 1.0f) * 255 + 0.5f);
    const uint32_t cb = static_cast<uint32_t>(std::clamp(color.b, 0.0f, 1.0f) * 255 + 0.5f);
    const uint32_t ca = static_cast<uint32_t>(std::clamp(color.a, 0.0f, 1.0f) * 256 + 0.5f);
    Vec2 origin{topLeft.x, h - topLeft.y};  // row space, y down

    if (degrees == 0 && scale == 1) {
        // Whole-pixel placement keeps glyphs as crisp as they were rendered.
        int ox = static_cast<int>(std::lround(origin.x)), oy = static_cast<int>(std::lround(origin.y));
        int x0 = std::max(box.x0, ox), x1 = std::min(box.x1, ox + mw);
        int y0 = std::max(box.y0, oy), y1 = std::min(box.y1, oy + mh);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* src = coverage + static_cast<size_t>(y - oy) * mpitch;
            uint32_t* row = pixels_ + static_cast<size_t>(y) * pitch_;
            for (int x = x0; x < x1; ++x) {
                uint32_t cov = src[x - ox];
                if (cov == 0) continue;
                row[x] = Over(row[x], cr, cg, cb, (cov * ca + 128) / 255);
            }
        }
        return;
    }
    // Scaled or turned: sample the mask bilinearly at each covered pixel's centre.
    float rad = degrees * 3.14159265f / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Row space turns the other way round because y points down.
    Vec2 ux{cs * scale, -sn * scale}, uy{sn * scale, cs * scale};
    Vec2 corners[4] = {origin, origin + ux * static_cast<float>(mw), origin + uy * static_cast<float>(mh),
                       origin + ux * static_cast<float>(mw) + uy * static_cast<float>(mh)};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (Vec2 c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    int x0 = std::max(box.x0, static_cast<int>(std::floor(minX))),
        x1 = std::min(box.x1, static_cast<int>(std::ceil(maxX)));
    int y0 = std::max(box.y0, static_cast<int>(std::floor(minY))),
        y1 = std::min(box.y1, static_cast<int>(std::ceil(maxY)));
    float inv = 1.0f / scale;
    auto at = [&](int sx, int sy) -> float {
        if (sx < 0 || sy < 0 || sx >= mw || sy >= mh) return 0;
        return coverage[static_cast<size_t>(sy) * mpitch + sx];
    };
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = pixels_ + static_cast<size_t>(y) * pitch_;
        for (int x = x0; x < x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - origin.x, dy = static_cast<float>(y) + 0.5f - origin.y;
            // Inverse of the rotation and scale: mask coordinates of this pixel centre.
            float mx = (dx * cs - dy * sn) * inv - 0.5f, my = (dx * sn + dy * cs) * inv - 0.5f;
            int ix = static_cast<int>(std::floor(mx)), iy = static_cast<int>(std::floor(my));
            if (ix < -1 || iy < -1 || ix >= mw || iy >= mh) continue;
            float fx = mx - static_cast<float>(ix), fy = my - static_cast<float>(iy);
            float cov = (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
                        (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
            if (cov < 0.5f) continue;
            row[x] =
                Over(row[x], cr, cg, cb, static_cast<uint32_t>(cov * static_cast<float>(ca) / 255.0f + 0.5f));
        }
    }
}

}  // namespace host
