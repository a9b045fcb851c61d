#include "ads/VantorAdsNetworkHandler.h"

#include <cmath>

#include "host/platform/Display.h"

namespace Larkspur {

VantorAdsNetworkHandler::VantorAdsNetworkHandler() {
    preLoadBannerAds = true;
    preLoadInterstitialAds = true;
    preLoadRewardAds = true;
}

void VantorAdsNetworkHandler::DoInitialize() {
    Log("Initializing Vantor Ads");
    LogError("Vantor Ads has not been setup in Mobile Ads Settings");
}

float VantorAdsNetworkHandler::DoGetBannerHeightInPixels() {
    // nearbyint rounds a half to the even neighbour under the default rounding mode.
    return static_cast<float>(std::nearbyint(static_cast<double>(host::Display::Dpi()) * 50.0 / 160.0));
}

BannerPosition VantorAdsNetworkHandler::DoGetBannerPosition() {
    return MobileAdsSettings::Instance().vantorAdsConfig.GetBannerPosition();
}

}  // namespace Larkspur
