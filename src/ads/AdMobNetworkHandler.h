#pragma once
// The "AdMob" network through the ad SDK bridge. The SDK calls back on its own thread; every
// callback here only queues its work, with its arguments, onto the main thread, where it runs
// during the next frame. So every state change and notification happens on the main thread.
//
// Banner: None -> Loading -> Loaded <-> Shown, and back to None (view destroyed) on a failure.
#include <functional>
#include <memory>
#include <string>

#include "ads/AdNetworkHandler.h"
#include "host/services/AdSdk.h"

namespace Larkspur {

class AdMobNetworkHandler : public AdNetworkHandler {
public:
    AdMobNetworkHandler();
    ~AdMobNetworkHandler() override;

    std::string LogTag() const override { return "AdMob"; }

    // Whether the banner is wanted on screen.
    bool IsBannerWanted() const { return showBannerAd_; }

protected:
    void DoInitialize() override;
    void DoLoadBannerAd() override;
    void DoShowBannerAd() override;
    void DoHideBannerAd() override;
    void DoLoadInterstitialAd() override;
    void DoShowInterstitialAd() override;
    void DoLoadRewardAd() override;
    void DoShowRewardAd() override;
    void ConsentStatusUpdated() override {}
    float DoGetBannerHeightInPixels() override;
    BannerPosition DoGetBannerPosition() override;

private:
    host::AdRequest CreateAdRequest() const;
    void CreateBanner();

    void OnBannerLoaded();
    void OnBannerFailedToLoad(const std::string& message);
    void OnInterstitialClosed();
    void OnRewardClosed();

    // Wraps main-thread work into a callback the SDK may raise on any thread.
    template <class... Args, class Work>
    std::function<void(Args...)> OnMainThread(Work work);

    std::shared_ptr<host::BannerView> bannerView_;
    std::shared_ptr<host::InterstitialAd> interstitialAd_;
    std::shared_ptr<host::RewardBasedVideoAd> rewardBasedVideo_;
    bool showBannerAd_ = false;
    float bannerHeight_ = 0;  // pixels; 0 until measured, then kept

    // Queued work checks this before it runs, so work that outlives the handler does nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    // On the shared rewarded-video object, which outlives this handler.
    struct RewardSubscriptions {
        int loaded = 0, failed = 0, rewarded = 0, opening = 0, closed = 0;
    } rewardSubscriptions_;
};

host::AdSize ToSdkSize(BannerSize size);
// A value outside the enumeration maps to Bottom.
host::AdPosition ToSdkPosition(BannerPosition position);

}  // namespace Larkspur
