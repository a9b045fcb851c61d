#pragma once
// One piece of a drawn line inside a cell: arms from the centre to the sides it joins and a disc
// at the centre (the round joint, the rounded head, or the end point dot). Pieces of neighbouring
// cells overlap by a pixel where they meet, so a line reads as one stroke across the board.
#include "host/ui/MeshGraphic.h"

namespace Larkspur::Tanglewire {

class LinePiece : public host::MeshGraphic {
public:
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
    // Fractions of the rectangle's shorter side.
    float thickness = 0.3f;
    float discDiameter = 0.3f;

    void PopulateMesh(host::Mesh& mesh) const override;
};

}  // namespace Larkspur::Tanglewire
