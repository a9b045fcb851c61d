#pragma once
// Keeps the frame's DrawList in step with the scene: canvases by sorting order, then tree order,
// each element's colour times its tint times the group alpha above it, clipped by the masks
// above it.
//
// Every element keeps its drawn pieces (tessellated triangles, laid-out text) in the drawer,
// with a key made of everything those pieces depend on (shape, rectangle, colours, world
// transform, group alpha, clip): the drawer reads an element only through its DrawnFields, and
// the key is written from those same fields. Each Update walks the tree, compares keys and remakes only the
// pieces whose key changed; when nothing changed, nothing was added, removed or reordered, the
// list is left untouched and Update says so. The world rectangles that changed (an element's
// old and new bounds) are the frame's damage.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "host/render/DrawList.h"
#include "host/render/DrawnFields.h"
#include "host/render/ShapePainter.h"
#include "host/ui/MeshGraphic.h"

namespace host {

class Scene;
class Node;
class Graphic;

class SceneDrawer {
public:
    // Brings `out` up to what `scene` shows now; true when the picture changed since the last
    // Update (always after Invalidate). `out` must be the same list every time.
    bool Update(Scene& scene, DrawList& out);
    // Replaces `out` with what `scene` shows now.
    void Build(Scene& scene, DrawList& out);
    // Counts everything as changed at the next Update (the window lost its contents).
    void Invalidate() { invalid_ = true; }
    // How shapes are smoothed: feathered (the default) for backends that only fill triangles,
    // coverage for targets that anti-alias outlines themselves. A change remakes every piece.
    void SetEdgeStyle(EdgeStyle edges);

    // World rectangles (display pixels, y up) that the last Update changed, clipped to the
    // display; one rectangle covering the display after Invalidate or a size change.
    const std::vector<Rect>& Damage() const { return damage_; }
    // Pixels covered by the damage (overlaps counted once per rectangle).
    double DamageArea() const;
    // Elements with cached pieces.
    size_t CachedCount() const { return pieces_.size(); }

private:
    enum class Kind : uint8_t { None, Image, Text, Mesh };
    // What one element drew last, relative to its own start.
    struct Piece {
        Kind kind = Kind::None;
        std::vector<uint8_t> key;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<DrawCommand> commands;
        std::vector<TextCommand> texts;
        std::optional<Rect> bounds;
        uint64_t seen = 0;
        uint32_t order = 0;
    };

    void Walk(Node& node, const Affine& parentToWorld, const Rect& parentRect, float parentAlpha,
              const std::optional<Rect>& clip);
    void Visit(Graphic& g, const Affine& toWorld, float alpha, const std::optional<Rect>& clip);
    // Reads the graphic's fields into placed_ and its kind's fields, and writes key_ from them.
    void ReadFields(const Graphic& g, const Affine& toWorld, float alpha, const std::optional<Rect>& clip);
    // Draws from the fields ReadFields read; `owner` only names the commands.
    void Draw(const Graphic* owner);
    void DrawImage(const Graphic* owner);
    void DrawText(const Graphic* owner);
    void Keep(Piece& piece);
    void AddDamage(const std::optional<Rect>& r);
    void MergeDamage();
    void Assemble(DrawList& out) const;

    std::unordered_map<uint64_t, Piece> pieces_;
    std::vector<const Piece*> drawOrder_;
    std::vector<Node*> roots_;
    std::vector<Graphic*> graphics_;  // the current node's
    Rect rect_;                       // the current node's rectangle, local units
    Kind kind_ = Kind::None;          // the current graphic's, and its fields:
    PlacedFields placed_;
    ImageFields image_;
    TextFields text_;
    Mesh scratch_;
    std::vector<Rect> damage_;
    mutable std::vector<float> areaXs_;  // DamageArea's working buffers
    mutable std::vector<std::pair<float, float>> areaSpans_;
    std::vector<uint8_t> key_;
    DrawList scratchList_;  // one element's fresh pieces
    DrawList* out_ = nullptr;
    EdgeStyle edges_ = EdgeStyle::Feathered;
    ShapeScratch shapes_;
    std::vector<Vec2> contour_, inner_, clipped_;  // an image's outlines, local units
    uint64_t frame_ = 0;
    uint32_t maxOrder_ = 0;
    bool changed_ = false;
    bool invalid_ = true;
    int width_ = -1, height_ = -1;
};

}  // namespace host
