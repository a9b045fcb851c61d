#pragma once
// A shape drawn by the host in the element's rectangle: no image files are used anywhere.
#include "host/ui/Graphic.h"

namespace host {

enum class ImageShape { Rect, RoundedRect, Ellipse, Ring, Icon };

// Drawn icons, made of shapes.
enum class Icon {
    None,
    Star,
    Lock,
    Play,
    Check,
    BackArrow,
    Gear,
    Lightbulb,
    Undo,
    Reset,
    Close,
    Gift,
    Film,
    Chart,
    Calendar
};

class Image : public Graphic {
public:
    ImageShape shape = ImageShape::Rect;
    // Local units. For RoundedRect; a radius of half the short side or more gives a pill.
    float cornerRadius = 0;
    // Ring width in local units.
    float ringThickness = 4;
    Icon icon = Icon::None;
    // Fraction of the rectangle filled from the left (progress bars); 1 draws it whole.
    float fillAmount = 1;
    // An outline drawn just inside the shape, in local units; 0 for none.
    float outlineWidth = 0;
    Color outlineColor{1, 1, 1, 1};
};

}  // namespace host
