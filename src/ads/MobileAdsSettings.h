#pragma once
// The ad settings asset (assets/settings/MobileAdsSettings.json): master switch, consent rule,
// the network serving each ad kind per platform, and each network's configuration. The asset's
// keys are the field names below; enumerations may be written by name or by number.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/pools/SingletonAsset.h"
#include "host/services/LocalAdNetwork.h"

namespace host {
class JsonNode;
}

namespace Larkspur {

enum class ConsentSetting : int32_t { NotRequired = 0, RequireOnlyInEEA = 1, RequireAll = 2 };
enum class BannerPosition : int32_t {
    Top = 0,
    TopLeft = 1,
    TopRight = 2,
    Bottom = 3,
    BottomLeft = 4,
    BottomRight = 5
};
enum class BannerSize : int32_t {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    SmartBanner = 4
};

const char* ConsentSettingName(ConsentSetting setting);
const char* BannerPositionName(BannerPosition position);

struct PlatformSettings {
    std::string bannerNetworkId = "None";
    std::string interstitialNetworkId = "None";
    std::string rewardNetworkId = "None";
};

struct AdMobConfig {
    struct Config {
        std::string appId;
        std::string bannerUnitId;
        std::string interstitialUnitId;
        std::string rewardUnitId;
        bool showBannerOnStart = false;
        std::vector<std::string> deviceTestIds;
        BannerSize bannerSize = BannerSize::Banner;
        BannerPosition bannerPosition = BannerPosition::Bottom;
    };
    Config androidConfig;
    Config iosConfig;
    bool isChildDirected = false;

    // The running platform's values.
    const Config& Current() const;
    const std::string& AppId() const { return Current().appId; }
    const std::string& BannerPlacementId() const { return Current().bannerUnitId; }
    const std::string& InterstitialPlacementId() const { return Current().interstitialUnitId; }
    const std::string& RewardPlacementId() const { return Current().rewardUnitId; }
    bool ShowBannerOnStart() const { return Current().showBannerOnStart; }
    BannerSize GetBannerSize() const { return Current().bannerSize; }
    BannerPosition GetBannerPosition() const { return Current().bannerPosition; }
    const std::vector<std::string>& DeviceTestIds() const { return Current().deviceTestIds; }
};

struct VantorAdsConfig {
    struct Config {
        std::string gameId;
        std::string bannerPlacement;
        std::string interstitialPlacement;
        std::string rewardPlacement;
        bool showBannerOnAppStart = false;
        BannerPosition bannerPosition = BannerPosition::Bottom;
    };
    Config androidConfig;
    Config iosConfig;
    bool enableTestAds = false;

    const Config& Current() const;
    const std::string& GameId() const { return Current().gameId; }
    const std::string& BannerPlacement() const { return Current().bannerPlacement; }
    const std::string& InterstitialPlacement() const { return Current().interstitialPlacement; }
    const std::string& RewardPlacement() const { return Current().rewardPlacement; }
    bool ShowBannerOnAppStart() const { return Current().showBannerOnAppStart; }
    BannerPosition GetBannerPosition() const { return Current().bannerPosition; }
};

class MobileAdsSettings : public SingletonAsset<MobileAdsSettings> {
public:
    static constexpr const char* DisabledNetworkId = "None";
    static constexpr const char* AdMobNetworkId = "AdMob";
    static constexpr const char* VantorAdsNetworkId = "VantorAds";
    static const std::vector<std::string>& NetworkIds();

    bool adsEnabled = false;
    ConsentSetting consentSetting = ConsentSetting::NotRequired;
    PlatformSettings androidSettings;
    PlatformSettings iosSettings;
    AdMobConfig adMobConfig;
    VantorAdsConfig vantorAdsConfig;

    // The location check: one GET answering {"is_request_in_eea_or_unknown": bool}. Both limits
    // always apply, so a hung endpoint cannot hold the game's start back.
    std::string locationCheckUrl = "https://adservice.admob.invalid/getconfig/pubvendors";
    long locationCheckConnectTimeoutMs = 5000;
    long locationCheckTimeoutMs = 10000;

    // How the local test network answers (the command line may override it).
    host::LocalAdNetworkOptions localAdNetwork;

    // Values the scene assembly gives the ad manager (its scene-set fields).
    struct ManagerSetup {
        bool retryLoadIfFailed = true;
        float retryWaitTime = 3.0f;
        bool showConsentPopup = false;
        std::string consentPopupId;
    };
    ManagerSetup managerSetup;

    // Android settings everywhere but on Apple systems: the desktop build plays a phone.
    const PlatformSettings& CurrentPlatformSettings() const;
    const std::string& SelectedBannerAdNetworkId() const { return CurrentPlatformSettings().bannerNetworkId; }
    const std::string& SelectedInterstitialAdNetworkId() const {
        return CurrentPlatformSettings().interstitialNetworkId;
    }
    const std::string& SelectedRewardAdNetworkId() const { return CurrentPlatformSettings().rewardNetworkId; }
    bool AreBannerAdsEnabled() const { return SelectedBannerAdNetworkId() != DisabledNetworkId; }
    bool AreInterstitialAdsEnabled() const { return SelectedInterstitialAdNetworkId() != DisabledNetworkId; }
    bool AreRewardAdsEnabled() const { return SelectedRewardAdNetworkId() != DisabledNetworkId; }

    // Reads the asset; missing keys keep their defaults, unknown enumeration values log a warning.
    void Load(const host::JsonNode& json);
};

}  // namespace Larkspur
