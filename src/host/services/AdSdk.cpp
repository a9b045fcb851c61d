/*
 * Turns ad sizes and positions into names and dimensions, gathers the options of an ad request,
 * and holds the process-wide choice of ad SDK. Chained builder calls edit one private AdRequest,
 * of which Build hands out a copy for Extra to search. Install and Get share one static slot, so
 * the latest Install decides what Get returns.
 */
#include "host/services/AdSdk.h"

#include "host/services/LocalAdNetwork.h"

namespace host {

const char* AdSizeName(AdSize size) {
    switch (size) {
        case AdSize::Banner:
            return "Banner";
        case AdSize::MediumRectangle:
            return "MediumRectangle";
        case AdSize::IABBanner:
            return "IABBanner";
        case AdSize::Leaderboard:
            return "Leaderboard";
        case AdSize::SmartBanner:
            return "SmartBanner";
    }
    // Reached only when the enum holds a number outside its named values, such as a cast from 9;
    // the size functions below fall back to Banner's 320 by 50 likewise.
    return "Banner";
}

const char* AdPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
    }
    return "Bottom";
}

float AdSizeHeightPoints(AdSize size) {
    switch (size) {
        case AdSize::MediumRectangle:
            return 250;
        case AdSize::IABBanner:
            return 60;
        case AdSize::Leaderboard:
            return 90;
        case AdSize::Banner:
        case AdSize::SmartBanner:
            return 50;
    }
    return 50;
}

float AdSizeWidthPoints(AdSize size) {
    switch (size) {
        case AdSize::MediumRectangle:
            return 300;
        case AdSize::IABBanner:
            return 468;
        case AdSize::Leaderboard:
            return 728;
        case AdSize::Banner:
            return 320;
        case AdSize::SmartBanner:
            return 0;
    }
    return 320;
}

AdRequestBuilder& AdRequestBuilder::AddTestDevice(std::string deviceId) {
    request_.testDevices_.push_back(std::move(deviceId));
    return *this;
}

// Scans the pairs in order, so a replaced key keeps its place: adding a=1, b=2, a=3 leaves a=3,
// b=2.
AdRequestBuilder& AdRequestBuilder::AddExtra(std::string key, std::string value) {
    for (auto& [k, v] : request_.extras_) {
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    }
    request_.extras_.emplace_back(std::move(key), std::move(value));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::TagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected_ = childDirected;
    return *this;
}

std::optional<std::string> AdRequest::Extra(std::string_view key) const {
    for (const auto& [k, v] : extras_) {
        if (k == key) {
            return v;
        }
    }
    return std::nullopt;
}

namespace {
std::shared_ptr<AdSdk>& Installed() {
    static std::shared_ptr<AdSdk> sdk;
    return sdk;
}
}  // namespace

AdSdk& AdSdk::Get() {
    // An empty slot tests false, whether nothing was installed or nullptr was. The returned
    // reference shares no ownership, so do not keep it across an Install.
    if (auto& sdk = Installed()) {
        return *sdk;
    }
    return LocalAdNetwork::Instance();
}

void AdSdk::Install(std::shared_ptr<AdSdk> sdk) {
    Installed() = std::move(sdk);
}

}  // namespace host
