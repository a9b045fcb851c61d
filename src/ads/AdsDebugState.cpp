/*
 * Takes a snapshot of the advertising state as one line of JSON, asking the manager and the local
 * ad network at the moment of the call. Nothing is cached, and with no manager set up its values
 * fall back to false, Unknown or None.
 */
#include "ads/AdsDebugState.h"

#include "ads/MobileAdsManager.h"
#include "host/services/LocalAdNetwork.h"

namespace Larkspur {

namespace {
// Does no escaping, so the text must hold no quotes or backslashes; the enum names passed in below
// meet that.
std::string Quoted(const char* text) {
    return std::string("\"") + text + "\"";
}
const char* Bool(bool value) {
    return value ? "true" : "false";
}
}  // namespace

std::string AdsDebugStateJson() {
    // Reads the manager only when there is one; a dump must not create it.
    MobileAdsManager* ads = MobileAdsManager::Exists() ? MobileAdsManager::Instance() : nullptr;
    const bool initialized = ads != nullptr && ads->IsInitialized();
    const ConsentType consent = ads != nullptr ? ads->ConsentStatus() : ConsentType::Unknown;
    const UserLocation location = ads != nullptr ? ads->CurrentUserLocation() : UserLocation::Unknown;
    const AdState banner = ads != nullptr ? ads->BannerAdState() : AdState::None;
    const AdState interstitial = ads != nullptr ? ads->InterstitialAdState() : AdState::None;
    const AdState reward = ads != nullptr ? ads->RewardAdState() : AdState::None;
    // Asked of the local network directly, so it is reported even when there is no manager.
    const bool bannerVisible = host::LocalAdNetwork::Instance().IsBannerVisible();

    return std::string("{\"initialized\":") + Bool(initialized) +
           ",\"consent\":" + Quoted(ConsentTypeName(consent)) +
           ",\"location\":" + Quoted(UserLocationName(location)) +
           ",\"banner\":" + Quoted(AdStateName(banner)) +
           ",\"interstitial\":" + Quoted(AdStateName(interstitial)) +
           ",\"reward\":" + Quoted(AdStateName(reward)) + ",\"banner_visible\":" + Bool(bannerVisible) + "}";
}

}  // namespace Larkspur
