// The guard behind the drawer's shortcuts: a fresh drawer walks the whole tree and reads every
// field, and its picture must be the one the kept pieces made.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "host/platform/Log.h"
#include "host/render/SceneDrawer.h"
#include "host/scene/Node.h"
#include "host/ui/Graphic.h"

namespace host {

namespace {

// Held inside the function, so the callback exists from its first use, whatever order static
// objects are built in. While it is empty, FullWalkCheck answers false.
std::function<void(const std::string&)>& OnDiffer() {
    static std::function<void(const std::string&)> onDiffer;
    return onDiffer;
}

// True while the comparison's own drawer runs its Update. FullWalkCheck then answers false and
// leaves the count alone, so a comparison cannot start another inside itself.
bool& Checking() {
    static bool checking = false;
    return checking;
}

// `count` runs from 0 to `every` - 1 and wraps.
struct Period {
    int every = 1;
    int count = 0;
};
Period& CheckPeriod() {
    static Period period;
    return period;
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Sources are compared as pointers, which works because both walks read the same live scene.
// Rounded shapes are left to FirstDifference, which compares their contents.
bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.clip == b.clip && a.source == b.source && a.firstVertex == b.firstVertex &&
           a.vertexCount == b.vertexCount && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount &&
           a.text == b.text;
}

// Floats are compared exactly: both lists come from the same arithmetic on the same fields, so no
// tolerance is called for.
bool SameText(const TextCommand& a, const TextCommand& b) {
    if (a.pixelSize != b.pixelSize || a.bold != b.bold || a.rotation != b.rotation ||
        a.lineHeight != b.lineHeight || a.runs.size() != b.runs.size())
        return false;
    for (size_t i = 0; i < a.runs.size(); ++i) {
        const TextRun &x = a.runs[i], &y = b.runs[i];
        if (x.text != y.text || !(x.color == y.color) || !(x.position == y.position) || x.width != y.width)
            return false;
    }
    return true;
}

// Which element made a vertex of the list, for the report.
std::string MakerOf(const DrawList& list, size_t vertex) {
    // A command with firstVertex 40 and vertexCount 10 owns vertices 40 to 49.
    for (const DrawCommand& c : list.commands)
        if (c.kind == DrawKind::Triangles && vertex >= c.firstVertex &&
            vertex < c.firstVertex + c.vertexCount)
            return c.source != nullptr
                       ? " (" + c.source->TypeName() + " on '" + c.source->GetNode().Name() + "')"
                       : "";
    return {};
}

// The first way the two lists differ; empty when they draw the same.
std::string FirstDifference(const DrawList& kept, const DrawList& fresh) {
    size_t n = std::min(kept.commands.size(), fresh.commands.size());
    for (size_t i = 0; i < n; ++i)
        if (!SameCommand(kept.commands[i], fresh.commands[i])) return "command " + std::to_string(i);
    if (kept.commands.size() != fresh.commands.size())
        return std::to_string(kept.commands.size()) + " commands against " +
               std::to_string(fresh.commands.size());
    // Vertices are compared before their counts, so a report can name the first one that differs
    // and its maker. The comparison is by bytes: 0 and -0 count as different.
    for (size_t i = 0; i < kept.vertices.size() && i < fresh.vertices.size(); ++i)
        if (std::memcmp(&kept.vertices[i], &fresh.vertices[i], sizeof(Vertex)) != 0)
            return "vertex " + std::to_string(i) + MakerOf(fresh, i);
    if (kept.vertices.size() != fresh.vertices.size()) return "the vertex count";
    if (!SameBytes(kept.indices, fresh.indices)) return "the indices";
    // The command counts are known to be equal here, so `n` covers both lists whole.
    for (size_t i = 0; i < n; ++i) {
        const RoundedRectShape *a = kept.ShapeOf(kept.commands[i]), *b = fresh.ShapeOf(fresh.commands[i]);
        if ((a == nullptr) != (b == nullptr) || (a != nullptr && std::memcmp(a, b, sizeof(*a)) != 0))
            return "the shape of command " + std::to_string(i);
    }
    if (kept.texts.size() != fresh.texts.size()) return "the text count";
    for (size_t i = 0; i < kept.texts.size(); ++i)
        if (!SameText(kept.texts[i], fresh.texts[i])) return "text " + std::to_string(i);
    return {};
}

}  // namespace

void SceneDrawer::SetFullWalkCheck(std::function<void(const std::string&)> onDiffer, int every) {
    OnDiffer() = std::move(onDiffer);
    // At least 1, since FullWalkCheck divides by it. The count starts over with each new setting.
    CheckPeriod() = {std::max(every, 1), 0};
}

bool SceneDrawer::FullWalkCheck() {
    if (!OnDiffer() || Checking()) return false;
    Period& p = CheckPeriod();
    // With `every` at 3 the count goes 1, 2, 0, so the third call is the one that checks.
    p.count = (p.count + 1) % p.every;
    return p.count == 0;
}

void SceneDrawer::CheckAgainstFullWalk(Scene& scene, const DrawList& out) const {
    // Raised just around the fresh Update and lowered before the callback runs.
    Checking() = true;
    SceneDrawer fresh;
    // The two edge styles make different vertices, so the fresh drawer must use this one's.
    fresh.SetEdgeStyle(edges_);
    DrawList list;
    fresh.Update(scene, list);
    Checking() = false;
    std::string difference = FirstDifference(out, list);
    if (difference.empty()) return;
    std::string message = "SceneDrawer: the kept picture differs from a full walk's at " + difference + ".";
    Log::Error(message);
    OnDiffer()(message);
}

}  // namespace host
