#pragma once
// ProgressBar: a horizontal fill bar. The fill's width is minSize at progress 0 and the whole
// fill area at 1 (W(p) = minSize + (area width - minSize) * p, not clamped), set at the end of
// the frame (once the fill area's layout has settled) or animated.
#include "host/scene/Component.h"
#include "host/time/Routine.h"

namespace host {
class RectTransform;
}

namespace Larkspur {

class ProgressBar : public host::Component {
public:
    host::RectTransform* barFillArea = nullptr;  // its width is the full bar
    host::RectTransform* bar = nullptr;          // the fill; its width is written, its height kept
    float minSize = 60;                          // reference pixels: the fill at progress 0

    // Applied at the end of the current frame; calls made before then apply in order.
    void SetProgress(float progress);
    // Cancels any tween of the fill, jumps to `fromProgress`, then grows (or shrinks) linearly to
    // `toProgress` over `animDuration` seconds after `startDelay` seconds.
    void SetProgressAnimated(float fromProgress, float toProgress, float animDuration, float startDelay);

    // W(progress) for the current fill area.
    float WidthFor(float progress) const;

protected:
    // A fill area that changed width (the display was resized) takes the fill along.
    void LateUpdate() override;

private:
    host::Routine SetProgressAtEndOfFrame(float progress);
    void SetBarWidth(float width);
    float fullWidthSeen_ = -1;  // the fill area's width when the fill was last written
};

}  // namespace Larkspur
