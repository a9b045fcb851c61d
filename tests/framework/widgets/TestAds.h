#pragma once
// An ad manager for interface tests: ads on with only an AdMob banner, on the local network.
// With consent required the manager waits for a choice (SetConsentStatus) before it
// initialises, which is how a test holds it "not yet initialised".
#include <memory>

#include "ads/MobileAdsManager.h"
#include "ads/MobileAdsSettings.h"
#include "host/scene/Scene.h"
#include "host/services/LocalAdNetwork.h"

namespace Larkspur::testads {

inline MobileAdsSettings BannerSettings(bool consentRequired,
                                        BannerPosition position = BannerPosition::Bottom) {
    MobileAdsSettings settings;
    settings.adsEnabled = true;
    settings.consentSetting = consentRequired ? ConsentSetting::RequireAll : ConsentSetting::NotRequired;
    PlatformSettings bannerOnly{"AdMob", "None", "None"};
    settings.androidSettings = bannerOnly;
    settings.iosSettings = bannerOnly;
    AdMobConfig::Config config;
    config.appId = "test-app-0001";
    config.bannerUnitId = "test-banner-0002";
    config.bannerPosition = position;
    settings.adMobConfig.androidConfig = config;
    settings.adMobConfig.iosConfig = config;
    return settings;
}

// Installs the settings and adds the manager; it decides on consent at the next frame's start.
inline MobileAdsManager* AddAdsManager(host::Scene& scene, const MobileAdsSettings& settings) {
    host::LocalAdNetwork::ResetConfiguration();
    host::LocalAdNetwork::Configure(
        {.fill = host::LocalAdFill::Fill, .loadDelaySeconds = 0, .rewardSeconds = 1});
    MobileAdsSettings::SetInstance(std::make_unique<MobileAdsSettings>(settings));
    return scene.CreateNode("MobileAdsManager")->AddComponent<MobileAdsManager>();
}

}  // namespace Larkspur::testads
