#pragma once
// BannerInsets: what screens need to know about the banner advertisement, filled in by whoever
// shows ads (the ad manager registers itself while it lives). The framework learns the banner's
// height and edge through here and never sees the ad code; a scene without ads has no provider,
// and its screens leave the banner alone.
#include <memory>

#include "host/scene/Callback.h"
#include "host/scene/Ref.h"

namespace Larkspur {

class BannerInsets {
public:
    virtual ~BannerInsets() = default;

    // False until the provider has set up its banner; BannerReady() fires once it has (the
    // height is known only then).
    virtual bool IsBannerReady() const = 0;
    virtual host::Callback<>& BannerReady() = 0;
    virtual bool AreBannerAdsEnabled() const = 0;
    // Display pixels; 0 without a banner.
    virtual float GetBannerHeightInPixels() const = 0;
    virtual bool IsBannerAtTop() const = 0;
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;

    // The live provider, or nullptr. Cleared when the provider dies and at scene teardown.
    static BannerInsets* Current();
    // `life` is the provider's own token, so a destroyed provider reads as none.
    static void Register(BannerInsets* provider, const host::LifeToken& life);
};

}  // namespace Larkspur
