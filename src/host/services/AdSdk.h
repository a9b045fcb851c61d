#pragma once
// The ad network SDK as the game sees it: banner views, interstitials, the one shared
// rewarded-video object and the request they load with. Calls are made on the main thread;
// every callback (loaded, failed, opening, closed, rewarded) arrives on a thread of the SDK's
// own, so a subscriber must hand its work to the main thread before it touches the scene.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

enum class AdSize : int32_t {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    SmartBanner = 4
};
enum class AdPosition : int32_t {
    Top = 0,
    TopLeft = 1,
    TopRight = 2,
    Bottom = 3,
    BottomLeft = 4,
    BottomRight = 5
};

const char* AdSizeName(AdSize size);
const char* AdPositionName(AdPosition position);

class AdRequestBuilder;

// What one load asks of the network. Made by AdRequest::Builder.
class AdRequest {
public:
    using Builder = AdRequestBuilder;

    const std::vector<std::string>& TestDevices() const { return testDevices_; }
    const std::vector<std::pair<std::string, std::string>>& Extras() const { return extras_; }
    std::optional<std::string> Extra(std::string_view key) const;
    // Nothing when the request was not tagged either way.
    std::optional<bool> ChildDirected() const { return childDirected_; }

private:
    friend class AdRequestBuilder;
    std::vector<std::string> testDevices_;
    std::vector<std::pair<std::string, std::string>> extras_;
    std::optional<bool> childDirected_;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddTestDevice(std::string deviceId);
    // A later value for the same key replaces the earlier one.
    AdRequestBuilder& AddExtra(std::string key, std::string value);
    AdRequestBuilder& TagForChildDirectedTreatment(bool childDirected);
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

// A callback list that the main thread subscribes to and the SDK's thread raises. Invoke calls
// copies of the subscribers outside the lock, so a subscriber may subscribe or unsubscribe.
template <typename... Args>
class AdSdkEvent {
public:
    using Fn = std::function<void(Args...)>;

    int Add(Fn fn) {
        std::lock_guard lock(mutex_);
        entries_.emplace_back(++lastHandle_, std::move(fn));
        return lastHandle_;
    }
    void Remove(int handle) {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [handle](const auto& e) { return e.first == handle; });
    }
    void Invoke(Args... args) const {
        std::vector<Fn> fns;
        {
            std::lock_guard lock(mutex_);
            for (const auto& e : entries_) {
                fns.push_back(e.second);
            }
        }
        for (auto& fn : fns) {
            if (fn) {
                fn(args...);
            }
        }
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Fn>> entries_;
    int lastHandle_ = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    AdSdkEvent<> OnAdLoaded;
    AdSdkEvent<std::string> OnAdFailedToLoad;  // the network's message

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The view is gone from the screen and loads nothing more; callbacks still queued are dropped.
    virtual void Destroy() = 0;
    virtual float GetHeightInPixels() const = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    AdSdkEvent<> OnAdLoaded;
    AdSdkEvent<std::string> OnAdFailedToLoad;
    AdSdkEvent<> OnAdOpening;
    AdSdkEvent<> OnAdClosed;

    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Does nothing unless an ad is loaded.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    AdSdkEvent<> OnAdLoaded;
    AdSdkEvent<std::string> OnAdFailedToLoad;
    AdSdkEvent<AdReward> OnAdRewarded;
    AdSdkEvent<> OnAdOpening;
    AdSdkEvent<> OnAdClosed;

    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;

    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    // The one rewarded-video object of the process; every call returns the same one.
    virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;

    // The SDK chosen at start: the installed one, else the local test network.
    static AdSdk& Get();
    // Main thread, before the first ad is asked for; nullptr goes back to the local network.
    static void Install(std::shared_ptr<AdSdk> sdk);
};

// Height of a banner of this size, in points (a point is 1/160 inch).
float AdSizeHeightPoints(AdSize size);
// Width in points; 0 for a banner that spans the screen.
float AdSizeWidthPoints(AdSize size);

}  // namespace host
