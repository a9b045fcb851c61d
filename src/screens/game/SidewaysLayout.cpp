/*
 * Switches a set of rects between their built placement and a sideways one, checking the body's
 * size in each LateUpdate and laying out again only when the height or the wider-than-high answer
 * has changed.
 */
#include "screens/game/SidewaysLayout.h"

#include "host/ui/RectTransform.h"

namespace Larkspur::Tanglewire {

void SidewaysLayout::LateUpdate() {
    if (body != nullptr && (body->Size().y != laidOutFor_ || (body->Size().x > laidOutFor_) != wider_))
        Apply();
}

void SidewaysLayout::Apply() {
    if (body == nullptr) return;
    // Recorded once, before the first move. built_ runs parallel to `sideways`, null rects
    // included, so the list must be complete before the first Apply.
    if (built_.empty())
        for (const Placement& p : sideways)
            built_.push_back(p.rect != nullptr ? Built{p.rect->anchorMin, p.rect->anchorMax, p.rect->pivot,
                                                       p.rect->anchoredPosition}
                                               : Built{});
    laidOutFor_ = body->Size().y;
    wider_ = body->Size().x > laidOutFor_;
    // With shortHeight 900, a body of 1600 x 700 goes sideways; 600 x 700 and 1600 x 1000 stay
    // upright.
    sideways_ = wider_ && laidOutFor_ < shortHeight;
    for (size_t i = 0; i < sideways.size(); ++i) {
        host::RectTransform* rect = sideways[i].rect;
        if (rect == nullptr) continue;
        if (sideways_) {
            rect->anchorMin = rect->anchorMax = sideways[i].anchor;
            rect->pivot = sideways[i].pivot;
            rect->anchoredPosition = sideways[i].position;
        } else {
            rect->anchorMin = built_[i].anchorMin;
            rect->anchorMax = built_[i].anchorMax;
            rect->pivot = built_[i].pivot;
            rect->anchoredPosition = built_[i].position;
        }
    }
}

}  // namespace Larkspur::Tanglewire
