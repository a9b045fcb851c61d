#pragma once
// The "VantorAds" network. No SDK of it is wired into this game, so the handler only says so:
// it never becomes initialised and every request ends in the base's "not initialized" message.
#include <string>

#include "ads/AdNetworkHandler.h"

namespace Larkspur {

class VantorAdsNetworkHandler : public AdNetworkHandler {
public:
    VantorAdsNetworkHandler();

    std::string LogTag() const override { return "VantorAds"; }

protected:
    void DoInitialize() override;
    void DoLoadBannerAd() override {}
    void DoShowBannerAd() override {}
    void DoHideBannerAd() override {}
    void DoLoadInterstitialAd() override {}
    void DoShowInterstitialAd() override {}
    void DoLoadRewardAd() override {}
    void DoShowRewardAd() override {}
    void ConsentStatusUpdated() override {}
    // A 50-point banner at the display's density, in whole pixels.
    float DoGetBannerHeightInPixels() override;
    BannerPosition DoGetBannerPosition() override;
};

}  // namespace Larkspur
