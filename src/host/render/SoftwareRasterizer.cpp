/*
 * Draws triangle commands and coverage masks straight into a 32-bit pixel buffer whose rows run
 * downward, while incoming positions have y pointing up. Prepare goes first: it notes a list's
 * opaque rectangles, so that Clear and earlier commands can leave out pixels a later rectangle
 * will paint. FillTriangles then tries the cheapest way that fits: a known rounded rectangle, a
 * scan of the outline around triangles of one colour, and last each triangle by itself. Masks take
 * their own path, copied at whole pixels, resampled first, or sampled pixel by pixel, and ignore
 * the noted rectangles. The limit box bounds everything drawn. After a Clear that follows Prepare,
 * that same list has to be drawn, or the skipped pixels keep their old contents.
 */
#include "host/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/render/RasterMask.h"
#include "host/render/RasterMath.h"

namespace host {

using namespace raster;

namespace {

// Both values are compared with the index of an occluder's command, which hides only what has a
// lower number: -1 lies below index 0, and the largest int64 lies above every index.
constexpr int64_t kBeforeAll = -1;                                    // the clear: every occluder hides it
constexpr int64_t kUnprepared = std::numeric_limits<int64_t>::max();  // nothing is known to hide it

// Narrows a row's span [xs, xe] and its wholly covered middle [fs, fe] by one slanted outline edge:
// its coverage runs from zero half a pixel outside the line to whole half a pixel inside.
template <class SlantedEdge>
inline void NarrowToOutline(const SlantedEdge& E, float row, int& xs, int& xe, int& fs, int& fe) {
    // Solves w = -halfLen and w = +halfLen for x in this row; the 0.5 turns a pixel centre into
    // its index. A left edge at x = 10.25 with length 4 has a = 4 and row = -41, so outer is 9.25
    // and inner 10.25: the span starts at pixel 10, which is three quarters covered, and the whole
    // part at pixel 11.
    const float outer = Pin((row + E.halfLen) * E.negInvA - 0.5f);
    const float inner = Pin((row - E.halfLen) * E.negInvA - 0.5f);
    if (E.a > 0) {
        xs = std::max(xs, FastCeil(outer));
        fs = std::max(fs, FastCeil(inner));
    } else {
        // On a right-hand edge, ceil - 1 drops a pixel whose coverage is exactly zero, while floor
        // keeps one that is exactly whole.
        xe = std::min(xe, FastCeil(outer) - 1);
        fe = std::min(fe, FastFloor(inner));
    }
}

// One side of a triangle as a line equation in row space (y down). The value w grows with the
// edge's length as well as with the distance from it, so it must be multiplied by invLen to become
// a distance in pixels.
struct Edge {
    float a, b, c;  // w(x, y) = a*x + b*y + c, positive inside
    bool topLeft;   // owns the pixels exactly on it
    bool aa;        // an outline edge: pixels fade by how much of them lies inside
    float negInvA;  // -1 / a: where w = k crosses a row is (b*y + c - k) * negInvA
    float halfLen;  // half the edge's length: w = ±halfLen lies half a pixel either side
    // 1 / length. Filled in, like halfLen, for outline edges only; both stay 0 on other edges and
    // on an edge without length.
    float invLen;
};

}  // namespace

// The pixel memory stays the caller's and is written in place, so it must outlive the drawing
// calls. The pitch counts pixels, not bytes, because it is added to a uint32_t pointer.
SoftwareRasterizer::SoftwareRasterizer(uint32_t* pixels, int width, int height, int pitch)
    : pixels_(pixels),
      width_(width),
      height_(height),
      pitch_(pitch),
      limit_{0, 0, width, height},
      spans_(&raster::Spans(raster::BestSimdLevel())) {}

void SoftwareRasterizer::UseSimd(raster::SimdLevel level) {
    spans_ = &raster::Spans(level);
}

// Rounds outward, so a pixel the damage merely touches is redrawn too. With height 100, damage
// from y = 10.2 to 20.5 becomes rows 79 up to but not including 90. Each upper bound is clamped to
// no less than its lower one, so damage off the target gives an empty box, not an inverted one.
void SoftwareRasterizer::LimitTo(const Rect& damage) {
    const float h = static_cast<float>(height_);
    limit_.x0 = std::clamp(static_cast<int>(std::floor(Pin(damage.xMin()))), 0, width_);
    limit_.x1 = std::clamp(static_cast<int>(std::ceil(Pin(damage.xMax()))), limit_.x0, width_);
    limit_.y0 = std::clamp(static_cast<int>(std::floor(Pin(h - damage.yMax()))), 0, height_);
    limit_.y1 = std::clamp(static_cast<int>(std::ceil(Pin(h - damage.yMin()))), limit_.y0, height_);
}

void SoftwareRasterizer::LimitToWhole() {
    limit_ = {0, 0, width_, height_};
}

// Boxes are half-open, so two that only touch do not overlap, and the {0, 0, 0, 0} that Bounds
// gives for no vertices overlaps nothing inside the target.
bool SoftwareRasterizer::Overlaps(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The result may be inverted when clip and limit do not meet; callers have to test for x0 >= x1
// and y0 >= y1 or loop in a way that allows for it.
SoftwareRasterizer::Box SoftwareRasterizer::ClipBox(const std::optional<Rect>& clip) const {
    Box box = limit_;
    if (clip) {
        // Pixels whose centres lie inside the clip (y flipped to rows).
        const float h = static_cast<float>(height_);
        // A centre exactly on the lower bound is in and one on the upper bound is out: a clip
        // ending at 10.5 stops before pixel 10 and one starting at 10.5 begins with it, so
        // adjoining clips share no column.
        box.x0 = std::max(box.x0, static_cast<int>(std::ceil(Pin(clip->xMin() - 0.5f))));
        box.x1 = std::min(box.x1, static_cast<int>(std::ceil(Pin(clip->xMax() - 0.5f))));
        box.y0 = std::max(box.y0, static_cast<int>(std::ceil(Pin(h - clip->yMax() - 0.5f))));
        box.y1 = std::min(box.y1, static_cast<int>(std::ceil(Pin(h - clip->yMin() - 0.5f))));
    }
    return box;
}

// Covers all the command's vertices, indexed or not, which can only make the box larger than
// needed. That is harmless, as it serves just to skip commands that miss the limit.
SoftwareRasterizer::Box SoftwareRasterizer::Bounds(const Vertex* v, uint32_t count) const {
    if (count == 0) return {0, 0, 0, 0};
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (uint32_t k = 1; k < count; ++k) {
        x0 = std::min(x0, v[k].position.x);
        x1 = std::max(x1, v[k].position.x);
        y0 = std::min(y0, v[k].position.y);
        y1 = std::max(y1, v[k].position.y);
    }
    // A pixel of slack each way for the anti-aliased fringe.
    const float h = static_cast<float>(height_);
    // The highest y becomes the top row because of the flip.
    return {FastFloor(Pin(x0)) - 1, FastFloor(Pin(h - y1)) - 1, FastCeil(Pin(x1)) + 1,
            FastCeil(Pin(h - y0)) + 1};
}

// Keeps the list's address, command indices and bounds, so it must run again after the list
// changes. Occluders are cut to the limit in force now; a different limit later leaves them valid,
// though rectangles outside the present one are not noted.
void SoftwareRasterizer::Prepare(const DrawList& list) {
    prepared_ = &list;
    commandBounds_.resize(list.commands.size());
    occluders_.clear();
    const float h = static_cast<float>(height_);
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& cmd = list.commands[i];
        // Left greater than right is the mark for "not worked out"; Bounds cannot return that, not
        // even for an empty command, so no result is mistaken for it.
        commandBounds_[i] = {1, 1, 0, 0};  // worked out when a limit first needs it
        // A rectangle is two or four triangles, twelve with its soft rim; larger meshes are passed.
        if (cmd.kind != DrawKind::Triangles || cmd.vertexCount == 0 || cmd.indexCount > 12 * 3) continue;
        const Vertex* v = list.vertices.data() + cmd.firstVertex;
        // An opaque rectangle: the command's opaque triangles, two on its corners or a fan of four
        // about a centre, tiling a box exactly. Pixels half a pixel inside are painted over whole.
        const uint32_t* idx = list.indices.data() + cmd.firstIndex;
        // Each triangle needs a single opaque colour, but two triangles may differ, since hiding
        // depends on opacity and not on hue. Rim triangles that fade to alpha 0 fail here and stay
        // out of the area and the extent.
        auto opaque = [&](uint32_t t) {
            if (idx[t] >= cmd.vertexCount || idx[t + 1] >= cmd.vertexCount || idx[t + 2] >= cmd.vertexCount)
                return false;
            const Color& a = v[idx[t]].color;
            return a.a >= 1 && a == v[idx[t + 1]].color && a == v[idx[t + 2]].color;
        };
        uint32_t solid = 0;
        float area = 0, sx0 = 0, sx1 = 0, sy0 = 0, sy1 = 0;
        for (uint32_t t = 0; t + 2 < cmd.indexCount; t += 3) {
            if (!opaque(t)) continue;
            Vec2 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
            // The absolute value makes the winding irrelevant.
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
            if (solid++ == 0) {
                sx0 = sx1 = a.x;
                sy0 = sy1 = a.y;
            }
            for (Vec2 q : {a, b, c}) {
                sx0 = std::min(sx0, q.x);
                sx1 = std::max(sx1, q.x);
                sy0 = std::min(sy0, q.y);
                sy1 = std::max(sy1, q.y);
            }
        }
        // The summed area must match the extent's box within a thousandth. Two halves of a 100 by
        // 20 rectangle give 1000 + 1000 = 2000 and pass; a diamond of four triangles in the same
        // box gives only 1000 and is turned down. Boxes under 64 square pixels save too little to
        // be noted.
        const float boxArea = (sx1 - sx0) * (sy1 - sy0);
        if ((solid != 2 && solid != 4) || boxArea < 64 || std::fabs(area - boxArea) > 1e-3f * boxArea)
            continue;
        // Corners and one centre only: then no vertex sits on another triangle's edge.
        auto near = [](float p, float q) { return std::fabs(p - q) < 1e-3f; };
        bool rectangle = true;
        int centres = 0;
        for (uint32_t t = 0; t + 2 < cmd.indexCount && rectangle; t += 3) {
            if (!opaque(t)) continue;
            for (uint32_t j = 0; j < 3; ++j) {
                Vec2 q = v[idx[t + j]].position;
                // A point on one side's line but not at a corner rules the command out; a point
                // off all four lines counts as a centre.
                bool onX = near(q.x, sx0) || near(q.x, sx1), onY = near(q.y, sy0) || near(q.y, sy1);
                if (onX && onY) continue;
                if (onX || onY) rectangle = false;
                ++centres;
            }
        }
        // In a fan of four each triangle touches the centre once, hence 4; a pair of triangles
        // must have no such point.
        if (!rectangle || centres != (solid == 4 ? 4 : 0)) continue;
        // Rounds inward, the opposite of LimitTo: sides at 10.3 and 20.7 give pixels 11 to 19. A
        // partly covered pixel lets what lies beneath show through, so it must not count as
        // hidden.
        Box box = ClipBox(cmd.clip);
        box.x0 = std::max(box.x0, static_cast<int>(std::ceil(Pin(sx0))));
        box.x1 = std::min(box.x1, static_cast<int>(std::floor(Pin(sx1))));
        box.y0 = std::max(box.y0, static_cast<int>(std::ceil(Pin(h - sy1))));
        box.y1 = std::min(box.y1, static_cast<int>(std::floor(Pin(h - sy0))));
        if (box.x0 >= box.x1 || box.y0 >= box.y1) continue;
        Occluder o{box, static_cast<int64_t>(i)};
        auto size = [](const Occluder& q) {
            return static_cast<int64_t>(q.box.x1 - q.box.x0) * (q.box.y1 - q.box.y0);
        };
        // With the table full, a larger rectangle takes the smallest one's place. Leaving one out
        // costs only speed, as the pixels below it are then painted twice. After a replacement the
        // entries may no longer be in command order, so searches must look at each entry's
        // command.
        if (occluders_.size() < kMaxOccluders) {
            occluders_.push_back(o);
        } else {
            auto smallest =
                std::min_element(occluders_.begin(), occluders_.end(),
                                 [&](const Occluder& p, const Occluder& q) { return size(p) < size(q); });
            if (size(*smallest) < size(o)) *smallest = o;
        }
    }
}

// Overwrites without blending, alpha included, and only within the limit. Once a list is prepared,
// pixels under its occluders are left untouched for the later rectangle to fill.
void SoftwareRasterizer::Clear(Color color) {
    const uint32_t v = (Channel(color.a, 255) << 24) | Rgb(color);
    const int64_t who = prepared_ != nullptr ? kBeforeAll : kUnprepared;
    for (int y = limit_.y0; y < limit_.y1; ++y) {
        uint32_t* row = pixels_ + static_cast<size_t>(y) * pitch_;
        // Unhidden takes both ends inclusive, hence the - 1, and the check before it keeps an
        // empty limit from being passed on.
        if (limit_.x0 < limit_.x1)
            Unhidden(y, limit_.x0, limit_.x1 - 1, who,
                     [&](int a, int b) { spans_->fill(row + a, b - a + 1, v); });
    }
}

// Draws one command in runs of triangles, falling back from the fast ways to the general one. Each
// faster way reports failure before it has touched a pixel, so a translucent shape is not blended
// twice.
void SoftwareRasterizer::FillTriangles(const DrawList& list, const DrawCommand& cmd) {
    if (cmd.kind != DrawKind::Triangles || cmd.indexCount < 3) return;
    Box box = ClipBox(cmd.clip);
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return;
    // Until the command is known to belong to the prepared list, nothing may be taken to hide it.
    int64_t command = kUnprepared;
    // The index comes from the command's address inside list.commands, so a copy of a command is
    // drawn correctly but without skipping hidden pixels.
    if (prepared_ == &list && &cmd >= list.commands.data() &&
        &cmd < list.commands.data() + list.commands.size()) {
        command = &cmd - list.commands.data();
        // Bounds are worth their pass over the vertices only when the limit is smaller than the
        // target; they are then kept for later draws of the same prepared list.
        if (limit_.x0 > 0 || limit_.y0 > 0 || limit_.x1 < width_ || limit_.y1 < height_) {
            Box& bounds = commandBounds_[static_cast<size_t>(command)];
            if (bounds.x0 > bounds.x1)
                bounds = Bounds(list.vertices.data() + cmd.firstVertex, cmd.vertexCount);
            if (!Overlaps(box, bounds)) return;
        }
    }
    // A false result means the shape was not drawn, and its triangles are filled below instead.
    if (const RoundedRectShape* shape = list.ShapeOf(cmd);
        shape != nullptr && FillRoundedShape(*shape, box, command))
        return;
    const Vertex* v = list.vertices.data() + cmd.firstVertex;
    const uint32_t* idx = list.indices.data() + cmd.firstIndex;
    const float h = static_cast<float>(height_);
    corners_.resize(cmd.vertexCount);
    bool uniform = cmd.vertexCount > 0 && v[0].color.a > 0;  // every vertex one colour, at a finite place
    for (uint32_t k = 0; k < cmd.vertexCount; ++k) {
        // Far-off places are pinned; NaN stays NaN in the place, so its triangles end at once.
        const float px = Pin(v[k].position.x), py = Pin(h - v[k].position.y);
        const float x = std::isnan(v[k].position.x) ? v[k].position.x : px;
        const float y = std::isnan(v[k].position.y) ? v[k].position.y : py;
        corners_[k] = {x, y, 0, 0, &v[k].color};  // channels once a triangle needs them
        // The sum is finite only if both parts are, so one test finds a NaN in either.
        uniform = uniform && v[k].color == v[0].color && std::isfinite(x + y);
    }
    // Also turns down triangles with a bad index, a clear corner or a NaN place. They become runs
    // of their own and are dropped or handled in the general loop.
    auto oneColour = [&](uint32_t t) {
        if (idx[t] >= cmd.vertexCount || idx[t + 1] >= cmd.vertexCount || idx[t + 2] >= cmd.vertexCount)
            return false;
        const Corner &a = corners_[idx[t]], &b = corners_[idx[t + 1]], &c = corners_[idx[t + 2]];
        return a.color->a > 0 && *a.color == *b.color && *a.color == *c.color &&
               std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y);
    };
    auto sameColour = [&](uint32_t s, uint32_t t) {
        return *corners_[idx[s]].color == *corners_[idx[t]].color;
    };
    // One or two leftover indices at the end do not make a triangle and are ignored.
    const uint32_t end = cmd.indexCount - cmd.indexCount % 3;
    // Runs: stretches of triangles of one colour, and each other triangle alone.
    runs_.clear();
    uint32_t highest = 0;
    // When all vertices share a colour, the whole command is one run and the comparison of
    // triangles is skipped, provided no index points past the vertices. Otherwise runs_ stays
    // empty and the loop below builds it.
    for (uint32_t t = 0; t < end && uniform; ++t) highest = std::max(highest, idx[t]);
    if (uniform && highest < cmd.vertexCount) runs_.push_back({0, end, true});
    // Four triangles coloured red, red, red fading out, blue give the runs [0, 6) plain, [6, 9)
    // not plain and [9, 12) plain.
    for (uint32_t t = runs_.empty() ? 0 : end; t < end;) {
        uint32_t runEnd = t + 3;
        const bool plain = oneColour(t);
        if (plain)
            while (runEnd < end && oneColour(runEnd) && sameColour(t, runEnd)) runEnd += 3;
        runs_.push_back({t, runEnd, plain});
        t = runEnd;
    }
    // Runs that share no place with another fill without the outline pass: edges inside a run
    // cancel out anyway. The pass is made once something needs it.
    outline_.Start(idx, cmd.indexCount, cmd.vertexCount);
    const bool apart = outline_.RunsApart(v, idx, cmd.vertexCount, runs_);
    bool outlineFound = false;
    // Runs at most once per command. Besides finding the outline it fills in rgb and a256 of the
    // corners, which Triangle reads, so it must come before the general loop.
    auto findOutline = [&] {
        if (outlineFound) return;
        outlineFound = true;
        outline_.FindOutline(v, idx, cmd.indexCount, cmd.vertexCount);
        for (Corner& c : corners_) {
            c.rgb = Rgb(*c.color);
            c.a256 = Channel(c.color->a, 256);
        }
    };
    using EdgeChoice = OutlineBuilder::EdgeChoice;
    for (const TriangleRun& run : runs_) {
        // Tries the run without the outline pass if runs lie apart, then with it. If both fail,
        // the run's triangles are drawn singly below.
        if (run.oneColour) {
            if (apart && FillOneColour(idx, run, box, command, EdgeChoice::Uncancelled)) continue;
            findOutline();
            if (outline_.AnyOutlineCandidate() && FillOneColour(idx, run, box, command, EdgeChoice::Outline))
                continue;
        }
        findOutline();
        for (uint32_t i = run.from; i < run.to; i += 3) {
            const uint32_t k[3] = {idx[i], idx[i + 1], idx[i + 2]};
            if (k[0] >= cmd.vertexCount || k[1] >= cmd.vertexCount || k[2] >= cmd.vertexCount) continue;
            const Corner* c[3] = {&corners_[k[0]], &corners_[k[1]], &corners_[k[2]]};
            // The OR is zero only if all three opacities are, so a triangle with one visible
            // corner is still drawn.
            if ((c[0]->a256 | c[1]->a256 | c[2]->a256) == 0) continue;
            // Edge j is the one opposite corner j.
            bool aa[3] = {false, false, false};
            if (outline_.AnyOutlineCandidate())
                for (uint32_t j = 0; j < 3; ++j)
                    aa[j] = outline_.IsOutline(i + (j + 1) % 3);  // from corner j + 1 to j + 2
            Triangle(c, aa, box, command);
        }
    }
}

// Fills one triangle from three edge equations, row by row. Corners need their rgb and a256 set
// beforehand. Triangles with neither outline edges nor anything in front take a short loop; the
// rest go through a second one that adds coverage and cuts out hidden pixels.
void SoftwareRasterizer::Triangle(const Corner* (&c)[3], const bool (&aaIn)[3], const Box& box,
                                  int64_t command) {
    // Most triangles here are slivers of soft edges: a box with no pixel centre ends them early.
    const bool anyAa = aaIn[0] || aaIn[1] || aaIn[2];
    const int fringe = anyAa ? 1 : 0;  // outline edges reach half a pixel further out
    // Rows and columns whose pixel centres are not outside the corners' extent.
    const float minX = Pin(std::min({c[0]->x, c[1]->x, c[2]->x})),
                maxX = Pin(std::max({c[0]->x, c[1]->x, c[2]->x}));
    const float minY = Pin(std::min({c[0]->y, c[1]->y, c[2]->y})),
                maxY = Pin(std::max({c[0]->y, c[1]->y, c[2]->y}));
    // The first row whose centre is at or below the top corner, and in the next line the last one
    // not past the bottom corner. A sliver from 10.6 to 11.4 gives 11 and 10, so it is empty; with
    // the fringe it becomes rows 10 to 12, because its soft edges may still touch them.
    int y0 = std::max(box.y0, FastCeil(minY - 0.5f) - fringe);
    int y1 = std::min(box.y1 - 1, FastFloor(maxY - 0.5f) + fringe);
    int bx0 = std::max(box.x0, FastCeil(minX - 0.5f) - fringe);
    int bx1 = std::min(box.x1 - 1, FastFloor(maxX - 0.5f) + fringe);
    if (y0 > y1 || bx0 > bx1) return;
    const float X[3] = {c[0]->x, c[1]->x, c[2]->x}, Y[3] = {c[0]->y, c[1]->y, c[2]->y};
    float area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    // Written as a negated >= because comparisons with NaN are false, so a NaN area ends here too.
    // It also keeps the later division by total away from zero.
    if (!(std::fabs(area) >= 1e-6f)) return;
    const float total = std::fabs(area);

    // Edge i is opposite vertex i, so w_i / (w_0 + w_1 + w_2) is vertex i's weight.
    Edge e[3];
    for (int i = 0; i < 3; ++i) {
        const int s = (i + 1) % 3, t = (i + 2) % 3;
        Edge& E = e[i];
        // With these coefficients w at corner i equals the signed `area`, which is twice the
        // triangle's, and w is 0 at the other two corners.
        E.a = Y[s] - Y[t];
        E.b = X[t] - X[s];
        E.c = X[s] * Y[t] - Y[s] * X[t];
        // Inside is where the area's sign says; a shared edge's two sides stay exact negatives.
        if (area < 0) {
            E.a = -E.a;
            E.b = -E.b;
            E.c = -E.c;
        }
        // Shared edges belong to exactly one side: the left ones, and top ones when flat.
        E.topLeft = E.a > 0 || (E.a == 0 && E.b > 0);
        E.aa = aaIn[i];
        // Level edges have no crossing within a row; the 0 is only a filler, and the row loops
        // treat a == 0 apart before using it.
        E.negInvA = E.a != 0 ? -1.0f / E.a : 0.0f;
        E.halfLen = E.invLen = 0;
        if (E.aa) {
            float len = std::sqrt(E.a * E.a + E.b * E.b);
            E.halfLen = 0.5f * len;
            E.invLen = len > 0 ? 1.0f / len : 0.0f;
        }
    }

    const Color& c0 = *c[0]->color;
    const uint32_t rgb = c[0]->rgb, a256 = c[0]->a256;
    const bool sameRgb = c[1]->rgb == rgb && c[2]->rgb == rgb;
    const bool flat = sameRgb && c[1]->a256 == a256 && c[2]->a256 == a256;
    // Soft edges fade one colour's opacity only: then the colour is worked out once.
    const bool fadeOnly = !flat && sameRgb;
    // Colour planes for interpolated triangles: value = base + dx * (x - x0) + dy * (y - y0).
    float base[4] = {}, dx[4] = {}, dy[4] = {};
    if (!flat) {
        const float invTotal = 1.0f / total;
        for (int i = 0; i < 3; ++i) {
            const Color& col = *c[i]->color;
            const float v[4] = {col.r, col.g, col.b, col.a};
            const float wx = e[i].a * invTotal, wy = e[i].b * invTotal;
            for (int ch = fadeOnly ? 3 : 0; ch < 4; ++ch) {
                // A corner's weight changes by a / total per pixel in x and b / total in y, so the
                // sums are each channel's slopes. For corners (0,0), (4,0), (0,4) with alpha 1, 0,
                // 1, total is 16 and dx[3] is -4/16 = -0.25. With fadeOnly the colour slopes stay
                // 0 and go unread.
                dx[ch] += v[ch] * wx;
                dy[ch] += v[ch] * wy;
            }
        }
        base[0] = c0.r;
        base[1] = c0.g;
        base[2] = c0.b;
        base[3] = c0.a;
    }

    // Interpolated colours: each pixel's colour comes from its own centre, not stepped from the
    // span's start, so a pixel looks the same however the span was clipped.
    auto shade = [&](uint32_t* px, float xc, const float(&rowBase)[4], float cov) {
        if (fadeOnly) {
            // Coverage scales the opacity alone, on a scale where 256 is opaque; the colour is not
            // premultiplied.
            uint32_t a = Channel((rowBase[3] + dx[3] * xc) * cov, 256);
            if (a != 0) *px = raster::BlendPixel(*px, rgb, a);
            return;
        }
        float ch[4];
        for (int k = 0; k < 4; ++k) ch[k] = rowBase[k] + dx[k] * xc;
        uint32_t a = Channel(ch[3] * cov, 256);
        if (a == 0) return;
        uint32_t col = (Channel(ch[0], 255) << 16) | (Channel(ch[1], 255) << 8) | Channel(ch[2], 255);
        *px = raster::BlendPixel(*px, col, a);
    };
    auto startRow = [&](float yc, float(&rowBase)[4]) {
        // Folds corner 0's place into the row's base, leaving one multiplication and one addition
        // per channel for each pixel.
        for (int ch = 0; ch < 4; ++ch) rowBase[ch] = base[ch] + dy[ch] * (yc - Y[0]) - dx[ch] * X[0];
    };

    const bool hidden = HiddenAnywhere(y0, y1, bx0, bx1, command);
    if (!anyAa && !hidden) {
        // The common case, kept lean: every edge sampled at pixel centres, nothing in front.
        for (int y = y0; y <= y1; ++y) {
            const float yc = static_cast<float>(y) + 0.5f;
            int xs = bx0, xe = bx1;
            bool empty = false;
            for (const Edge& E : e) {
                const float row = E.b * yc + E.c;
                if (E.a == 0) {
                    // A level edge either lets the whole row through or shuts it out; centres
                    // exactly on it count only for the triangle that owns the edge.
                    empty = empty || row < 0 || (row == 0 && !E.topLeft);
                    continue;
                }
                // The first pixel whose centre is at or right of the crossing. For a shared
                // upright edge at x = 10.5 cut is 10: the triangle on the right starts at pixel 10
                // and the one on the left ends at 9.
                int cut = FastCeil(Pin(row * E.negInvA - 0.5f));
                if (E.a > 0)
                    xs = std::max(xs, cut);
                else
                    xe = std::min(xe, cut - 1);
            }
            if (empty) continue;
            if (xs > xe) continue;
            uint32_t* rowPixels = pixels_ + static_cast<size_t>(y) * pitch_;
            if (flat) {
                if (a256 >= 256)
                    spans_->fill(rowPixels + xs, xe - xs + 1, 0xFF000000u | rgb);
                else
                    spans_->blend(rowPixels + xs, xe - xs + 1, rgb, a256);
                continue;
            }
            float rowBase[4];
            startRow(yc, rowBase);
            for (int x = xs; x <= xe; ++x) shade(rowPixels + x, static_cast<float>(x) + 0.5f, rowBase, 1.0f);
        }
        return;
    }

    // Each row's crossings are computed afresh (not stepped) so that two triangles sharing an
    // edge, whose coefficients are exact negatives, agree on every pixel: no gaps, no overlaps.
    for (int y = y0; y <= y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        int xs = bx0, xe = bx1;  // every pixel with something of the triangle
        int fs = bx0, fe = bx1;  // those wholly inside the outline edges
        float rowCoverage = 1;   // from level outline edges, the same along the row
        bool empty = false;
        for (const Edge& E : e) {
            const float row = E.b * yc + E.c;
            if (E.a == 0) {
                if (E.aa) {
                    // The signed distance of the row's centre from the level edge. With a top edge
                    // at 10.25, row 10 has d = 0.25 and coverage 0.75; from half a pixel outside
                    // on, the row is empty.
                    float d = row * E.invLen;
                    if (d <= -0.5f)
                        empty = true;
                    else
                        rowCoverage = std::min(rowCoverage, std::min(1.0f, 0.5f + d));
                } else if (row < 0 || (row == 0 && !E.topLeft)) {
                    empty = true;
                }
                continue;
            }
            if (!E.aa) {
                int cut = FastCeil(Pin(row * E.negInvA - 0.5f));
                if (E.a > 0)
                    xs = std::max(xs, cut);
                else
                    xe = std::min(xe, cut - 1);
                continue;
            }
            NarrowToOutline(E, row, xs, xe, fs, fe);
        }
        if (empty || xs > xe) continue;
        uint32_t* rowPixels = pixels_ + static_cast<size_t>(y) * pitch_;

        // Takes the least coverage among the outline edges. Level edges are skipped because
        // rowCoverage already holds them.
        auto coverageAt = [&](float xc) {
            float cov = rowCoverage;
            for (const Edge& E : e)
                if (E.aa && E.a != 0)
                    cov =
                        std::min(cov, std::clamp(0.5f + (E.a * xc + E.b * yc + E.c) * E.invLen, 0.0f, 1.0f));
            return cov;
        };
        float rowBase[4] = {};
        if (!flat) startRow(yc, rowBase);
        auto shadeOne = [&](int x, float cov) {
            if (!flat) {
                shade(rowPixels + x, static_cast<float>(x) + 0.5f, rowBase, cov);
                return;
            }
            // Adding 0.5 before the cast rounds to the nearest step.
            uint32_t a = static_cast<uint32_t>(static_cast<float>(a256) * cov + 0.5f);
            if (a > 0) rowPixels[x] = raster::BlendPixel(rowPixels[x], rgb, a);
        };
        // Draws nothing when from > to, which the calls below rely on when a piece has no soft
        // pixels at one end.
        auto partial = [&](int from, int to) {
            for (int x = from; x <= to; ++x) shadeOne(x, coverageAt(static_cast<float>(x) + 0.5f));
        };
        // Cuts each visible piece into soft, whole and soft parts. With whole pixels 11 to 18, a
        // visible piece from 9 to 14 gives soft 9 to 10, whole 11 to 14 and no second soft part.
        Unhidden(y, xs, xe, command, [&](int s, int t) {
            const int f0 = std::max(s, fs), f1 = std::min(t, fe);
            // Either the triangle has no whole pixel in this row, or the piece lies entirely in
            // one soft end.
            if (f0 > f1) {
                partial(s, t);
                return;
            }
            partial(s, f0 - 1);
            if (flat) {
                uint32_t a = rowCoverage >= 1
                                 ? a256
                                 : static_cast<uint32_t>(static_cast<float>(a256) * rowCoverage + 0.5f);
                // At full opacity the pixels beneath need not be read, so a plain fill replaces
                // the blend.
                if (a >= 256)
                    spans_->fill(rowPixels + f0, f1 - f0 + 1, 0xFF000000u | rgb);
                else if (a > 0)
                    spans_->blend(rowPixels + f0, f1 - f0 + 1, rgb, a);
            } else {
                for (int x = f0; x <= f1; ++x) shadeOne(x, rowCoverage);
            }
            partial(f1 + 1, t);
        });
    }
}

// A coarse test that lets callers skip the cutting of spans: true means some pixel of the area may
// be hidden, not all. Here y1 and x1 are inclusive while occluder boxes are half-open, hence the
// mixed comparisons. The strict > keeps a rectangle from hiding itself.
bool SoftwareRasterizer::HiddenAnywhere(int y0, int y1, int x0, int x1, int64_t command) const {
    for (const Occluder& o : occluders_)
        if (o.command > command && o.box.y0 <= y1 && y0 < o.box.y1 && o.box.x0 <= x1 && x0 < o.box.x1)
            return true;
    return false;
}

// Fills a run as one shape from its outline, so seams between its triangles do not arise. False
// means no outline was made and nothing was drawn; true includes the case where no row falls
// inside the box.
bool SoftwareRasterizer::FillOneColour(const uint32_t* idx, const TriangleRun& run, const Box& box,
                                       int64_t command, OutlineBuilder::EdgeChoice choice) {
    if (!outline_.RunOutline(corners_.data(), idx, run.from, run.to, choice)) return false;
    const OutlineBounds& bounds = outline_.Bounds();
    int row0 = 0, row1 = 0;
    CoverageScanner::RowsOf(bounds, box, row0, row1);
    if (row0 > row1) return true;

    // Reads the Color itself, since the corners' rgb and a256 may not be filled in yet on this
    // path.
    const Color& colour = *corners_[idx[run.from]].color;
    // Only a later opaque rectangle over these pixels makes a row's spans worth cutting.
    const bool hidden =
        HiddenAnywhere(row0, row1, FastFloor(bounds.left) - 1, FastCeil(bounds.right), command);
    // A null occluder list tells the sink that no span needs cutting.
    ColourSpanSink sink(pixels_, pitch_, *spans_, Rgb(colour), Channel(colour.a, 256),
                        hidden ? &occluders_ : nullptr, command);
    scanner_.Scan(outline_.Edges(), bounds, box, sink);
    return true;
}

// Draws the shape noted for a command directly from its rectangle and radius. It returns false for
// a clear colour or a NaN place, and passes on the result of Draw otherwise; the caller then uses
// the triangles.
bool SoftwareRasterizer::FillRoundedShape(const RoundedRectShape& shape, const Box& box, int64_t command) {
    const Color& colour = shape.color;
    if (!(colour.a > 0)) return false;
    const float h = static_cast<float>(height_);
    // The flip makes yMax the top and yMin the bottom.
    const raster::RoundedBox rounded{Pin(shape.rect.xMin()), Pin(h - shape.rect.yMax()),
                                     Pin(shape.rect.xMax()), Pin(h - shape.rect.yMin()),
                                     shape.radius,           shape.band,
                                     shape.segments};
    if (!std::isfinite(rounded.left + rounded.top + rounded.right + rounded.bottom)) return false;
    const bool hidden = HiddenAnywhere(FastFloor(rounded.top), FastCeil(rounded.bottom),
                                       FastFloor(rounded.left), FastCeil(rounded.right), command);
    ColourSpanSink sink(pixels_, pitch_, *spans_, Rgb(colour), Channel(colour.a, 256),
                        hidden ? &occluders_ : nullptr, command);
    return rounded_.Draw(rounded, box, sink);
}

void SoftwareRasterizer::BlendMask(const uint8_t* coverage, int width, int height, int pitch, Vec2 topLeft,
                                   float scale, float degrees, Color color, const std::optional<Rect>& clip) {
    BlendMask(MaskView(coverage, width, height, pitch), topLeft, scale, degrees, color, clip);
}

// Draws nothing for an empty mask, a scale or opacity that is not above zero, or a mask that
// reaches outside its own box. The negated comparisons also catch NaN.
void SoftwareRasterizer::BlendMask(const MaskView& mask, Vec2 topLeft, float scale, float degrees,
                                   Color color, const std::optional<Rect>& clip) {
    if (mask.coverage == nullptr || mask.width <= 0 || mask.height <= 0 || !(scale > 0) || !(color.a > 0))
        return;
    if (mask.left < 0 || mask.top < 0 || mask.left + mask.width > mask.boxWidth ||
        mask.top + mask.height > mask.boxHeight)
        return;
    // With height 100, a top-left corner at (10.4, 30.3) lies at (10.4, 69.7) in rows and is
    // rounded to (10, 70), before the mask's own offset in its box is added.
    if (degrees == 0 && scale == 1) {
        // Whole-pixel placement keeps glyphs as crisp as they were rendered.
        const Vec2 origin = RowSpace(topLeft);
        BlendAt(mask.coverage, mask.width, mask.height, mask.pitch,
                static_cast<int>(std::lround(origin.x)) + mask.left,
                static_cast<int>(std::lround(origin.y)) + mask.top, color, clip);
        return;
    }
    // The resampled copy is preferred; only if it does not fit is the mask sampled afresh for each
    // target pixel.
    if (std::optional<MaskView> drawn = Resample(mask, topLeft, scale, degrees))
        BlendDrawnMask(*drawn, topLeft, color, clip);
    else
        BlendTurnedDirectly(mask, topLeft, scale, degrees, color, clip);
}

Vec2 SoftwareRasterizer::RowSpace(Vec2 topLeft) const {
    return {Pin(topLeft.x), Pin(static_cast<float>(height_) - topLeft.y)};
}

Vec2 SoftwareRasterizer::MaskPhase(Vec2 topLeft) const {
    return raster::AnchorOf(RowSpace(topLeft)).phase;
}

// The position enters only through its phase, so a result can be drawn by BlendDrawnMask at any
// other place with the same phase, as MaskPhase reports it. The view points into resampled_, which
// the next call reuses, so it must be drawn or copied before then.
std::optional<MaskView> SoftwareRasterizer::Resample(const MaskView& mask, Vec2 topLeft, float scale,
                                                     float degrees) {
    const raster::MaskAnchor anchor = raster::AnchorOf(RowSpace(topLeft));
    const raster::Resampled r = raster::ResampleMask(mask, anchor.phase, scale, degrees, resampled_);
    if (!r.fits) return std::nullopt;
    return MaskView(resampled_.data(), r.width, r.height, r.width, r.left, r.top, r.width, r.height);
}

// The mask is taken as already scaled and turned; its left and top count from the anchor pixel of
// topLeft.
void SoftwareRasterizer::BlendDrawnMask(const MaskView& drawn, Vec2 topLeft, Color color,
                                        const std::optional<Rect>& clip) {
    if (drawn.coverage == nullptr || drawn.width <= 0 || drawn.height <= 0 || !(color.a > 0)) return;
    const raster::MaskAnchor anchor = raster::AnchorOf(RowSpace(topLeft));
    BlendAt(drawn.coverage, drawn.width, drawn.height, drawn.pitch, anchor.x + drawn.left,
            anchor.y + drawn.top, color, clip);
}

void SoftwareRasterizer::BlendAt(const uint8_t* coverage, int mw, int mh, int mpitch, int ox, int oy,
                                 Color color, const std::optional<Rect>& clip) {
    const Box box = ClipBox(clip);
    const uint32_t rgb = Rgb(color), ca = Channel(color.a, 256);
    // Added in 64 bits, because a far-off origin plus the mask's size could overflow an int.
    const int64_t right = static_cast<int64_t>(ox) + mw, bottom = static_cast<int64_t>(oy) + mh;
    const int x0 = std::max(box.x0, ox), x1 = static_cast<int>(std::min<int64_t>(box.x1, right));
    const int y0 = std::max(box.y0, oy), y1 = static_cast<int>(std::min<int64_t>(box.y1, bottom));
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) {
        // Skips the source rows and columns cut off at the top and left: with ox = -3 and a box
        // starting at 0, reading begins at column 3.
        const uint8_t* src = coverage + static_cast<size_t>(y - oy) * mpitch + (x0 - ox);
        spans_->blendCoverage(pixels_ + static_cast<size_t>(y) * pitch_ + x0, src, x1 - x0, rgb, ca);
    }
}

void SoftwareRasterizer::BlendTurnedDirectly(const MaskView& mask, Vec2 topLeft, float scale, float degrees,
                                             Color color, const std::optional<Rect>& clip) {
    const Vec2 origin = RowSpace(topLeft);
    const Box reach = raster::TurnedFootprint(mask, origin, scale, degrees);
    Box box = ClipBox(clip);
    // Keeps the sampling to pixels that are both allowed by the clip and within reach of the
    // turned mask.
    box = {std::max(box.x0, reach.x0), std::max(box.y0, reach.y0), std::min(box.x1, reach.x1),
           std::min(box.y1, reach.y1)};
    const uint32_t rgb = Rgb(color), ca = Channel(color.a, 256);
    raster::SampleTurnedMask(mask, origin, scale, degrees, box, [&](int x, int y, uint32_t c) {
        uint32_t* px = pixels_ + static_cast<size_t>(y) * pitch_ + x;
        *px = raster::BlendPixel(*px, rgb, (raster::CoverageFactor(c) * ca) >> 8);
    });
}

}  // namespace host
