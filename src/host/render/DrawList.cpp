/*
 * Collects a frame's triangles and texts into shared arrays, with commands that point at ranges or
 * entries in them. At most one triangle command is open, and it is the last in the list. Beginning
 * another command or adding text closes it, and it is dropped if it has no triangles.
 */
#include "host/render/DrawList.h"

#include <utility>

namespace host {

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    texts.clear();
    shapes.clear();
    open_ = false;
}

void DrawList::DropEmptyOpenCommand() {
    // Without triangles there are no indices to undo, only vertices, so cutting back to
    // firstVertex removes what the command left.
    if (open_ && !commands.empty() && commands.back().indexCount == 0) {
        vertices.resize(commands.back().firstVertex);
        commands.pop_back();
    }
    open_ = false;
}

void DrawList::BeginTriangles(const std::optional<Rect>& clip, const Graphic* source) {
    DropEmptyOpenCommand();
    DrawCommand c;
    c.kind = DrawKind::Triangles;
    c.clip = clip;
    c.source = source;
    c.firstVertex = static_cast<uint32_t>(vertices.size());
    c.firstIndex = static_cast<uint32_t>(indices.size());
    commands.push_back(c);
    open_ = true;
}

uint32_t DrawList::AddVertex(Vec2 position, Color color) {
    if (!open_) BeginTriangles(std::nullopt, nullptr);
    DrawCommand& c = commands.back();
    vertices.push_back({position, color});
    // Indices restart at 0 in each command.
    return c.vertexCount++;
}

void DrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    if (!open_) return;
    DrawCommand& cmd = commands.back();
    // One bad corner drops the whole triangle: with four vertices, index 4 is refused.
    if (a >= cmd.vertexCount || b >= cmd.vertexCount || c >= cmd.vertexCount) return;
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    cmd.indexCount += 3;
}

uint32_t DrawList::OpenVertexCount() const {
    return open_ ? commands.back().vertexCount : 0;
}

void DrawList::NoteShape(uint32_t firstIndex, RoundedRectShape shape) {
    if (!open_) return;
    DrawCommand& c = commands.back();
    if (c.firstIndex != firstIndex || c.indexCount == 0) return;
    // Triangles added later make this count stale. A shape noted at 6 indices no longer matches at
    // 9, so ShapeOf returns null.
    shape.indexEnd = c.indexCount;
    c.shape = static_cast<uint32_t>(shapes.size());
    shapes.push_back(shape);
}

const RoundedRectShape* DrawList::ShapeOf(const DrawCommand& command) const {
    // kNoShape fails this bounds test too.
    if (command.kind != DrawKind::Triangles || command.shape >= shapes.size()) return nullptr;
    const RoundedRectShape& s = shapes[command.shape];
    return s.indexEnd == command.indexCount ? &s : nullptr;
}

void DrawList::AddText(TextCommand text, const std::optional<Rect>& clip, const Graphic* source) {
    DropEmptyOpenCommand();
    if (text.runs.empty()) return;
    DrawCommand c;
    c.kind = DrawKind::Text;
    c.clip = clip;
    c.source = source;
    c.text = static_cast<uint32_t>(texts.size());
    texts.push_back(std::move(text));
    commands.push_back(c);
}

// The pointers lead into commands, so adding to the list or clearing it can invalidate them.
std::vector<const DrawCommand*> DrawList::CommandsOf(const Graphic* source) const {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : commands)
        if (c.source == source) out.push_back(&c);
    return out;
}

}  // namespace host
