#pragma once
// The root of a drawn interface. It scales a reference layout (1080 x 1920) to the display,
// matching width or height, whichever keeps the whole layout visible, and fills the display. On a
// display wider than high the scale can have a floor in points, so a short display (a phone held
// sideways) gets a shorter layout rather than controls too small for a finger.
#include "host/math/Vec.h"
#include "host/scene/Component.h"

namespace host {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    int sortingOrder = 0;  // higher draws on top and is hit first
    // Sideways, the least a reference pixel is drawn at, in points (1/160 inch); 0 for no floor.
    float minPointsPerUnitSideways = 0;

    float ScaleFactor() const;
    // Refits the root rectangle to the display; cheap, called whenever layout is read.
    void Refresh();
    // Refits every canvas of the current scene.
    static void RefreshAll();

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    unsigned displayVersion_ = 0;
};

class Node;
// The nearest canvas on the node or its ancestors; none when there is none.
Canvas* FindCanvas(const Node& node);

}  // namespace host
