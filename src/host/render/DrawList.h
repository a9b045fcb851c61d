#pragma once
// What to draw this frame, in order, independent of any backend: triangles with per-vertex
// colours and text runs, all in world space (display pixels, origin bottom left, y up), each
// command with the clip rectangle of the scroll views around it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/math/Rect.h"
#include "host/math/Vec.h"

namespace host {

class Graphic;

struct Vertex {
    Vec2 position;
    Color color;
};

// One line fragment of one colour. `position` is the world point of the run's top-left corner
// (before rotation); `width` is its measured advance in pixels.
struct TextRun {
    std::string text;
    Color color;
    Vec2 position;
    float width = 0;
};

struct TextCommand {
    float pixelSize = 0;  // font size at the output's pixel density
    bool bold = false;
    float rotation = 0;    // degrees counter-clockwise about each run's top-left corner
    float lineHeight = 0;  // pixels from one line's top to the next one's
    std::vector<TextRun> runs;
};

enum class DrawKind { Triangles, Text };

// A rounded rectangle, or the band inside its outline, that a triangle command holds and nothing
// else: a target that knows the shape can draw it without working out its outline.
struct RoundedRectShape {
    Rect rect;         // world pixels, axis-aligned
    float radius = 0;  // world pixels, at most half the shorter side
    float band = 0;    // an outline band this wide inside the edge; 0 fills the whole shape
    int segments = 0;  // per corner, as the triangles have them
    Color color;
    uint32_t indexEnd = 0;  // the command's index count when it held only this shape
};
constexpr uint32_t kNoShape = 0xFFFFFFFFu;

struct DrawCommand {
    DrawKind kind = DrawKind::Triangles;
    std::optional<Rect> clip;         // world pixels; none draws unclipped
    const Graphic* source = nullptr;  // the element that made it; valid only during its frame
    // Triangles: ranges of the list's vertices and indices; indices count from firstVertex.
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // Text: index into the list's texts.
    uint32_t text = 0;
    uint32_t shape = kNoShape;  // index into the list's shapes, when it holds one
};

class DrawList {
public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;
    std::vector<TextCommand> texts;
    std::vector<RoundedRectShape> shapes;

    void Clear();

    // Opens a triangle command; vertices and triangles go into it until the next Begin or text.
    void BeginTriangles(const std::optional<Rect>& clip, const Graphic* source);
    // Index of the new vertex within the open command.
    uint32_t AddVertex(Vec2 position, Color color);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    uint32_t OpenVertexCount() const;
    // Marks the open command as holding only `shape`, made of the triangles from index
    // `firstIndex` on; nothing happens when the command holds anything before them.
    void NoteShape(uint32_t firstIndex, RoundedRectShape shape);
    // The shape a command holds and nothing else, or null.
    const RoundedRectShape* ShapeOf(const DrawCommand& command) const;
    void AddText(TextCommand text, const std::optional<Rect>& clip, const Graphic* source);

    // The commands that a given element produced, in order (tests and debugging).
    std::vector<const DrawCommand*> CommandsOf(const Graphic* source) const;

private:
    void DropEmptyOpenCommand();
    bool open_ = false;
};

}  // namespace host
