/*
 * Turns the ad settings JSON into typed fields and picks the set that belongs to the running
 * platform. Load walks the document section by section and hands each node to a small reader that
 * writes straight into the field it is given. A reader that finds no usable value leaves the field
 * alone, so the defaults are simply the values the fields held before the call. Both platforms'
 * sections are read on every system, and the choice between them is made later, by the Current
 * functions.
 */
#include "ads/MobileAdsSettings.h"

#include <array>
#include <string_view>

#include "host/platform/Log.h"
#include "host/services/Json.h"

namespace Larkspur {

namespace {

// The position in each table is the enumerator's number, so a table must change together with its
// enum. Entry 3 of the banner positions is "Bottom", for example, matching BannerPosition::Bottom
// = 3.
constexpr std::array<const char*, 3> kConsentSettingNames{"NotRequired", "RequireOnlyInEEA", "RequireAll"};
constexpr std::array<const char*, 6> kBannerPositionNames{"Top",    "TopLeft",    "TopRight",
                                                          "Bottom", "BottomLeft", "BottomRight"};
constexpr std::array<const char*, 5> kBannerSizeNames{"Banner", "MediumRectangle", "IABBanner", "Leaderboard",
                                                      "SmartBanner"};

// A value written by name or by number; anything else keeps the default, with a warning.
template <class E, size_t N>
void ReadEnum(const host::JsonNode& node, std::string_view key, const std::array<const char*, N>& names,
              E& out) {
    host::JsonNode value = node[key];
    if (!value.IsValid()) {
        return;
    }
    if (value.IsNumber()) {
        int index = value.AsInt();
        // The comparison with the double refuses fractions: 1.5 equals no int, so it falls through
        // to the warning instead of being rounded to a neighbouring choice. Negative and too large
        // numbers end there too.
        if (index >= 0 && static_cast<size_t>(index) < N && value.AsDouble() == index) {
            out = static_cast<E>(index);
            return;
        }
    } else if (value.IsString()) {
        for (size_t i = 0; i < N; ++i) {
            // Names must match exactly, including case: "top" is not "Top" and gets the warning.
            if (value.AsString() == names[i]) {
                out = static_cast<E>(i);
                return;
            }
        }
    }
    host::Log::Warning("[MobileAdsSettings] Unknown value for " + std::string(key) + ", keeping the default");
}

// A value of another type is ignored without a warning, unlike in ReadEnum; ReadBool and
// ReadNumber do the same.
void ReadString(const host::JsonNode& node, std::string_view key, std::string& out) {
    if (host::JsonNode value = node[key]; value.IsString()) {
        out = value.AsString();
    }
}

void ReadBool(const host::JsonNode& node, std::string_view key, bool& out) {
    if (host::JsonNode value = node[key]; value.IsBool()) {
        out = value.AsBool();
    }
}

template <class T>
void ReadNumber(const host::JsonNode& node, std::string_view key, T& out) {
    if (host::JsonNode value = node[key]; value.IsNumber()) {
        // Every number passes through a double, so an integer field loses its fraction: 2500.9
        // becomes 2500 in a long.
        out = static_cast<T>(value.AsDouble());
    }
}

void ReadStrings(const host::JsonNode& node, std::string_view key, std::vector<std::string>& out) {
    host::JsonNode value = node[key];
    if (!value.IsArray()) {
        return;
    }
    // Clearing comes after the array check, so an empty array empties the list while a missing key
    // keeps it. Items that are not strings are dropped and the rest keep their order.
    out.clear();
    for (const host::JsonNode& item : value.AsArray()) {
        if (item.IsString()) {
            out.push_back(item.AsString());
        }
    }
}

void ReadPlatform(const host::JsonNode& node, PlatformSettings& out) {
    ReadString(node, "bannerNetworkId", out.bannerNetworkId);
    ReadString(node, "interstitialNetworkId", out.interstitialNetworkId);
    ReadString(node, "rewardNetworkId", out.rewardNetworkId);
}

void ReadAdMob(const host::JsonNode& node, AdMobConfig::Config& out) {
    ReadString(node, "appId", out.appId);
    ReadString(node, "bannerUnitId", out.bannerUnitId);
    ReadString(node, "interstitialUnitId", out.interstitialUnitId);
    ReadString(node, "rewardUnitId", out.rewardUnitId);
    ReadBool(node, "showBannerOnStart", out.showBannerOnStart);
    ReadStrings(node, "deviceTestIds", out.deviceTestIds);
    ReadEnum(node, "bannerSize", kBannerSizeNames, out.bannerSize);
    ReadEnum(node, "bannerPosition", kBannerPositionNames, out.bannerPosition);
}

void ReadVantor(const host::JsonNode& node, VantorAdsConfig::Config& out) {
    ReadString(node, "gameId", out.gameId);
    ReadString(node, "bannerPlacement", out.bannerPlacement);
    ReadString(node, "interstitialPlacement", out.interstitialPlacement);
    ReadString(node, "rewardPlacement", out.rewardPlacement);
    ReadBool(node, "showBannerOnAppStart", out.showBannerOnAppStart);
    ReadEnum(node, "bannerPosition", kBannerPositionNames, out.bannerPosition);
}

void ReadLocalNetwork(const host::JsonNode& node, host::LocalAdNetworkOptions& out) {
    if (host::JsonNode fill = node["fill"]; fill.IsValid()) {
        out.fill = host::ParseLocalAdFill(fill.AsString());
        if (!out.fill) {
            host::Log::Warning("[MobileAdsSettings] Unknown value for fill, keeping the default");
        }
    }
    // The field is written only when a number is present; otherwise the option stays as it was.
    if (host::JsonNode delay = node["loadDelaySeconds"]; delay.IsNumber()) {
        out.loadDelaySeconds = static_cast<float>(delay.AsDouble());
    }
    if (host::JsonNode reward = node["rewardSeconds"]; reward.IsNumber()) {
        out.rewardSeconds = static_cast<float>(reward.AsDouble());
    }
}

// Fixed when compiling. __APPLE__ is defined on macOS as well as iOS, so a Mac build also uses the
// iOS sections.
constexpr bool kApplePlatform =
#if defined(__APPLE__)
    true;
#else
    false;
#endif

}  // namespace

const char* ConsentSettingName(ConsentSetting setting) {
    // A negative value becomes a huge size_t, so the single upper bound check catches both ends
    // and gives the fallback name.
    auto i = static_cast<size_t>(setting);
    return i < kConsentSettingNames.size() ? kConsentSettingNames[i] : "NotRequired";
}

const char* BannerPositionName(BannerPosition position) {
    auto i = static_cast<size_t>(position);
    return i < kBannerPositionNames.size() ? kBannerPositionNames[i] : "Bottom";
}

const std::vector<std::string>& MobileAdsSettings::NetworkIds() {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference.
    static const std::vector<std::string> ids{DisabledNetworkId, AdMobNetworkId, VantorAdsNetworkId};
    return ids;
}

const AdMobConfig::Config& AdMobConfig::Current() const {
    return kApplePlatform ? iosConfig : androidConfig;
}

const VantorAdsConfig::Config& VantorAdsConfig::Current() const {
    return kApplePlatform ? iosConfig : androidConfig;
}

const PlatformSettings& MobileAdsSettings::CurrentPlatformSettings() const {
    // The reference points into this object: it sees later Load calls and must not outlive the
    // settings.
    return kApplePlatform ? iosSettings : androidSettings;
}

// Calling this again overlays the new document on the current values; keys it lacks keep what an
// earlier load set. Sections are not checked for presence here, since the readers test each value
// themselves.
void MobileAdsSettings::Load(const host::JsonNode& json) {
    ReadBool(json, "adsEnabled", adsEnabled);
    ReadEnum(json, "consentSetting", kConsentSettingNames, consentSetting);
    ReadPlatform(json["androidSettings"], androidSettings);
    ReadPlatform(json["iosSettings"], iosSettings);

    host::JsonNode adMob = json["adMobConfig"];
    ReadAdMob(adMob["androidConfig"], adMobConfig.androidConfig);
    ReadAdMob(adMob["iosConfig"], adMobConfig.iosConfig);
    // Read from the network's own node, not from a platform section, so one value serves both
    // platforms.
    ReadBool(adMob, "isChildDirected", adMobConfig.isChildDirected);

    host::JsonNode vantor = json["vantorAdsConfig"];
    ReadVantor(vantor["androidConfig"], vantorAdsConfig.androidConfig);
    ReadVantor(vantor["iosConfig"], vantorAdsConfig.iosConfig);
    ReadBool(vantor, "enableTestAds", vantorAdsConfig.enableTestAds);

    ReadString(json, "locationCheckUrl", locationCheckUrl);
    ReadNumber(json, "locationCheckConnectTimeoutMs", locationCheckConnectTimeoutMs);
    ReadNumber(json, "locationCheckTimeoutMs", locationCheckTimeoutMs);
    ReadLocalNetwork(json["localAdNetwork"], localAdNetwork);

    host::JsonNode setup = json["managerSetup"];
    ReadBool(setup, "retryLoadIfFailed", managerSetup.retryLoadIfFailed);
    ReadNumber(setup, "retryWaitTime", managerSetup.retryWaitTime);
    ReadBool(setup, "showConsentPopup", managerSetup.showConsentPopup);
    ReadString(setup, "consentPopupId", managerSetup.consentPopupId);
}

}  // namespace Larkspur
