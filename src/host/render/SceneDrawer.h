#pragma once
// Keeps the frame's DrawList in step with the scene: canvases by sorting order, then tree order,
// each element's colour times its tint times the group alpha above it, clipped by the masks
// above it.
//
// Every element keeps its drawn pieces (tessellated triangles, laid-out text) in the drawer,
// with a key made of everything those pieces depend on (shape, rectangle, colours, world
// transform, group alpha, clip): the drawer reads an element only through its DrawnFields, and
// the key is written from those same fields. When nothing changed, nothing was added, removed or
// reordered, the list is left untouched and Update says so. The world rectangles that changed
// (an element's old and new bounds) are the frame's damage.
//
// A frame costs what changed. Each node keeps what the last walk found on it: its groups, mask
// and graphics (no type tests per frame), its layout fields, rectangle, world transform, alpha
// and clip. What fields cannot show (activation, parents, child order, components) arrives as
// the nodes' change stamps. A node is placed again only when its own layout fields or its
// parent's placement changed; a graphic's key is rebuilt and compared only when its placement
// or its own fields changed (a mesh, whose fields are its own output, is remade when its node or
// one beside it is stamped: MeshGraphic::SetMeshChanged);
// a subtree that draws nothing is skipped until a stamp says otherwise. SetFullWalkCheck runs a
// fresh drawer's full walk beside every Update and reports a picture that differs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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
class CanvasGroup;
class RectMask;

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
    // Nodes the last Update walked (those that draw something or hold something drawn).
    size_t WalkedCount() const { return walked_; }
    // Graphics whose key the last Update rebuilt and compared.
    size_t KeyedCount() const { return keyed_; }

    // While set (tests and debugging), every `every`th Update (of any drawer) also builds the
    // picture with a fresh drawer and hands `onDiffer` a description of the first difference,
    // after logging it. A missed change stays on screen till something redraws it, so a check
    // now and then finds it too, at a fraction of the cost.
    static void SetFullWalkCheck(std::function<void(const std::string&)> onDiffer, int every = 1);

private:
    enum class Kind : uint8_t { None, Image, Text, Mesh };
    // What one element drew last, relative to its own start.
    struct Piece {
        uint64_t id = 0;       // the graphic's DrawId
        uint64_t version = 0;  // new each time it is drawn, unique among all pieces
        Kind kind = Kind::None;
        std::vector<uint8_t> key;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<DrawCommand> commands;
        std::vector<TextCommand> texts;
        std::vector<RoundedRectShape> shapes;
        std::optional<Rect> bounds;
        uint64_t seen = 0;
        uint32_t order = 0;
        uint32_t fieldsAt = 0;  // where the kind's own fields start in the key
        Color color, tint;      // the graphic's, as last keyed
    };

    // Where a node's contents land: what its children are placed in.
    struct Placement {
        Affine toWorld;
        Rect rect;                 // local units
        float alpha = 1;           // the groups' from the root down
        std::optional<Rect> clip;  // for the children: the masks' from the root down
    };
    struct Slot {
        Graphic* graphic = nullptr;
        Kind kind = Kind::None;
        Piece* piece = nullptr;  // valid while the node is walked every frame
    };
    // What the walk found on one node, kept while the node is walked.
    struct NodeCache {
        uint64_t id = 0;
        uint64_t walked = 0;     // the frame that last walked it; 0 for a new one
        uint64_t derivedAt = 0;  // the newest stamp when its components were last read
        std::vector<Slot> slots;
        const CanvasGroup* group = nullptr;
        const RectMask* mask = nullptr;
        LayoutFields layout{};
        Placement placement;
        std::vector<Node*> drawingChildren;  // the children that draw, while childrenKnown
        bool childrenKnown = false;          // false: every child is walked next time
        bool piecesValid = false;
        bool draws = false;  // it or a descendant has a graphic
    };

    // Walks one node; true when it or a descendant draws something. `moved`: the parent's
    // placement changed since the last walk; `nearChange`: a stamp under the parent is new.
    bool Walk(Node& node, const Placement& parent, bool moved, bool nearChange);
    NodeCache& CacheFor(const Node& node);
    void Derive(const Node& node, NodeCache& cache);
    // Whether the graphic's own fields (not its placement) read the same as its key says.
    bool SameFields(const Slot& slot);
    void Visit(Graphic& g, Piece& p, bool added, const PlacedFields& placed);
    // Counts a piece as drawn this frame, in this place of the order.
    void Place(Piece& p, bool added, bool redrawn);
    void Sweep();
    static bool FullWalkCheck();
    void CheckAgainstFullWalk(Scene& scene, const DrawList& out) const;
    // Reads the graphic's fields into placed_ and its kind's fields, and writes key_ from them.
    void ReadFields(const Graphic& g, const PlacedFields& placed);
    // Appends the kind's own fields of `g` (kind_) to `key`.
    void AppendFieldKey(const Graphic& g, std::vector<uint8_t>& key);
    // Draws from the fields ReadFields read; `owner` only names the commands.
    void Draw(const Graphic* owner);
    void DrawImage(const Graphic* owner);
    void DrawText(const Graphic* owner);
    void Keep(Piece& piece);
    // Drops every kept piece and node, so the next Update draws the whole scene anew.
    void Forget();
    void AddDamage(const std::optional<Rect>& r);
    void MergeDamage();
    void Assemble(DrawList& out);

    std::unordered_map<uint64_t, Piece> pieces_;
    std::unordered_map<uint64_t, NodeCache> nodes_;                           // by node id
    std::vector<std::pair<uint64_t, NodeCache*>> walkOrder_, lastWalkOrder_;  // node ids, in walk order
    uint64_t appearance_ = 0;  // the look's version the kept pieces were drawn in
    uint64_t seenStamp_ = 0;   // the newest change stamp the last Update had seen
    size_t walked_ = 0, keyed_ = 0, placedPieces_ = 0;
    std::vector<const Piece*> drawOrder_, lastDrawOrder_;
    // Where each piece of the order went in the list the last Assemble wrote.
    struct Assembled {
        uint64_t version;
        uint32_t vertices, indices, commands, texts, shapes;
    };
    std::vector<Assembled> assembled_;
    const DrawList* assembledInto_ = nullptr;
    uint64_t lastVersion_ = 0;
    std::vector<Node*> roots_;
    Kind kind_ = Kind::None;  // the current graphic's, and its fields:
    PlacedFields placed_;
    uint32_t fieldsAt_ = 0;  // in key_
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
