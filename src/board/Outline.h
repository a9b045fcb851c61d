#pragma once
// The board outline, drawn cell by cell: a band along each side that faces the outside, and a
// quarter ring at each outer corner. Where a corner shows, the bands next to it stop short, so
// the outline bends round the corner concentric with the rounded cell instead of meeting square.
#include "host/ui/MeshGraphic.h"

namespace Larkspur::Tanglewire {

// A straight band filling its rectangle, along its longer side.
class OutlineSide : public host::MeshGraphic {
public:
    // Corners at the band's start (left or bottom) and end (right or top); the band leaves
    // `trim` local units free at an end whose corner is shown.
    const host::Graphic* startCorner = nullptr;
    const host::Graphic* endCorner = nullptr;
    float trim = 0;

    void PopulateMesh(host::Mesh& mesh) const override;
};

// A quarter ring, `thickness` wide, whose outer radius is the rectangle's side; centred on the
// rectangle's corner at `hub` (fractions, 0 or 1 each) and bending away from it.
class OutlineCorner : public host::MeshGraphic {
public:
    host::Vec2 hub{0, 0};
    float thickness = 5;

    void PopulateMesh(host::Mesh& mesh) const override;
};

}  // namespace Larkspur::Tanglewire
