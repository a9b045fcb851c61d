#pragma once
// The colour-blind aid: a small shape drawn on an end point (and on the cursor), one per colour
// index, so lines can be told apart without their colours. Drawn in a tone that stands out from
// the line colour under it, and sized as a fraction of its rectangle, so it scales with the cell.
#include "host/ui/MeshGraphic.h"

namespace Larkspur::Tanglewire {

class EndSymbol : public host::MeshGraphic {
public:
    // circle, square, triangle, diamond, star, cross, ring, bar, saltire, upright bar, triangle down,
    // hollow square, two dots, half disc, hourglass, bullseye
    static constexpr int kShapeCount = 16;

    // Across, as a fraction of the rectangle's shorter side.
    float size = 0.38f;

    int Shape() const { return shape_; }
    // Taken modulo kShapeCount.
    void SetShape(int shape);

    // Dark on light line colours, light on dark ones.
    static host::Color ToneFor(host::Color lineColor);

    void PopulateMesh(host::Mesh& mesh) const override;

private:
    int shape_ = 0;
};

}  // namespace Larkspur::Tanglewire
