#pragma once
// BoardLoupe: a magnifier for boards whose cells are smaller than a fingertip. While a line is
// being drawn on a board with cells under kMaxCellPoints, a rounded square clear of the finger
// shows the cells round the finger at kScale times their size, the line being drawn among them
// and a ring where the finger is; it goes on release or cancel.
//
// It is a second view, not a second board: its cells are made from the board's own cell template
// and copy what the board's views show (GridCell::ShowAs), so whatever the board draws, the loupe
// draws too. It only reads the board: it takes no pointer and changes no line, count or log.
//
// Placement: above the finger by kClearancePoints; below it where the top of the safe area is too
// near, beside it where neither fits; always inside the safe area. A point is 1/160 inch.
//
// Life: BuildGameGrid makes it with its layer (over the board's area, unclipped, above the cursor).
// Update, every frame, decides whether it shows, places it and copies the cells under the finger.
// Its cell views are made on first use and kept for reuse.
#include <optional>
#include <vector>

#include "host/math/Rect.h"
#include "host/math/Vec.h"
#include "host/scene/Component.h"
#include "host/scene/Template.h"

namespace host {
class Image;
class Node;
class RectTransform;
}  // namespace host

namespace Larkspur::Tanglewire {

class GameGrid;
class GridCell;

class BoardLoupe : public host::Component {
public:
    static constexpr float kMaxCellPoints = 32;
    static constexpr float kSidePoints = 120;
    static constexpr float kClearancePoints = 48;  // from the finger to the loupe's near edge
    static constexpr float kScale = 2;
    static constexpr float kPopSeconds = 0.12f;

    // Set up in the scene.
    GameGrid* board = nullptr;
    host::RectTransform* layer = nullptr;  // stretched over the board's area, not clipped
    host::Template<host::Node> cellTemplate;

    // Builds the loupe's nodes under `layer`; once, after the fields are set.
    void Build();

    bool Visible() const { return visible_; }
    // While visible: the loupe's centre and side in display pixels (origin bottom left).
    host::Vec2 Center() const { return center_; }
    float Side() const { return side_; }
    // Where the loupe goes for a finger at `finger` (display pixels, origin bottom left): clear of
    // the finger by `clearance` and inside `safe`, for a loupe of `side` pixels.
    static host::Vec2 PlaceFor(host::Vec2 finger, float side, float clearance, const host::Rect& safe);

protected:
    void Update() override;

private:
    // The board's cells in points, or none without a level.
    std::optional<float> CellPoints() const;
    bool Wanted() const;
    void Show(host::Vec2 finger);
    void Hide();
    void CopyCells(host::Vec2 fingerLocal);
    GridCell* ViewAt(size_t index);
    void ApplyPop(double now);

    host::Node* root_ = nullptr;
    host::Node* content_ = nullptr;  // in the board container's units, scaled; its origin is the finger
    host::Image* mark_ = nullptr;
    host::Image* shadow_ = nullptr;
    host::Image* rim_ = nullptr;
    host::Image* rimLine_ = nullptr;
    std::vector<GridCell*> views_;
    bool visible_ = false;
    host::Vec2 center_{};
    float side_ = 0;
    double shownAt_ = 0;  // game time it appeared
};

}  // namespace Larkspur::Tanglewire
