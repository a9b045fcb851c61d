#pragma once
// A graphic that builds its own triangle mesh in local units (origin at the pivot).
#include <cstdint>
#include <vector>

#include "host/scene/Node.h"
#include "host/ui/Graphic.h"

namespace host {

struct Mesh {
    std::vector<Vec2> positions;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;  // three per triangle

    void Clear() {
        positions.clear();
        colors.clear();
        indices.clear();
    }
    uint32_t AddVertex(Vec2 p, Color c) {
        positions.push_back(p);
        colors.push_back(c);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
};

class MeshGraphic : public Graphic {
public:
    // Called when drawing; vertex colours are multiplied by `color` and the group alpha.
    virtual void PopulateMesh(Mesh& mesh) const = 0;
    // The mesh is made again when the rectangle or the world transform changes, or when a node
    // beside it is stamped; anything else it is made from says so here (a new shape, new points).
    // Fields set while the graphic is built need not.
    void SetMeshChanged();
};

inline void MeshGraphic::SetMeshChanged() {
    GetNode().MarkChanged();
}

}  // namespace host
