#pragma once
// AdjustRectForSafeArea: base of every screen. It keeps the node's rectangle vertically inside
// the display's safe area (clear of cut-outs and system bars at the top and bottom) and, with
// adjustForBannerAd, also clear of the banner advertisement on the edge the banner sits on.
// Horizontal offsets are left alone.
//
// At start it adjusts once; when the banner provider is not ready yet it adjusts again as soon as
// the provider reports that it is (the banner's height is known only then). A change of the
// display (a window resize, a rotation) adjusts it again before the frame is drawn.
#include "framework/animation/UIComponent.h"
#include "framework/widgets/BannerInsets.h"

namespace Larkspur {

class AdjustRectForSafeArea : public UIComponent {
public:
    bool adjustForBannerAd = false;

    void AdjustScreen();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The banner's provider, never made on demand: screens of a scene without ads (tests, tools)
    // leave the banner alone.
    static BannerInsets* Banner() { return BannerInsets::Current(); }

private:
    void OnAdsInitialized();
    bool waitingForAds_ = false;
    unsigned adjustedForDisplay_ = 0;  // the Display version last adjusted for
};

}  // namespace Larkspur
