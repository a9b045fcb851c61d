#pragma once
// UILine: a graphic that draws a thick polyline with round caps and round joints, as a mesh in
// local units (origin at the pivot). The mesh is rebuilt only when asked (new points, or the
// caller's own changes to LinePoints announced), and when thickness or roundness change.
#include <vector>

#include "host/math/Vec.h"
#include "host/ui/MeshGraphic.h"

namespace Larkspur {

class UILine : public host::MeshGraphic {
public:
    float thickness = 4;    // half the line width, local units
    int lineRoundness = 8;  // triangles per round cap or joint

    std::vector<host::Vec2>& LinePoints() { return linePoints_; }
    // Copies the points, keeping one of each run of equal neighbours, and asks for a rebuild.
    void SetPoints(const std::vector<host::Vec2>& newPoints);
    // Asks for a rebuild after the caller changed LinePoints directly.
    void LinePointsUpdated() {
        rebuildRequested_ = true;
        SetMeshChanged();
    }

    // The current mesh (white vertices: the host multiplies in the element's colour).
    const host::Mesh& LineMesh() const;
    void PopulateMesh(host::Mesh& mesh) const override;

private:
    void Rebuild() const;
    // A fan of lineRoundness triangles at `centre` over `degrees`, centred on `facing`.
    void AddRound(host::Vec2 centre, host::Vec2 facing, float degrees) const;

    std::vector<host::Vec2> linePoints_;
    mutable host::Mesh mesh_;
    mutable bool rebuildRequested_ = true;
    mutable float builtThickness_ = 0;
    mutable int builtRoundness_ = 0;
};

}  // namespace Larkspur
