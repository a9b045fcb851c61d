#pragma once
// AdNetworkHandler: adapts one ad network to the ad manager. The base holds what every network
// shares: which ad kinds it serves, the consent to apply, one AdState per kind, the guarded
// public requests with their log lines, and the notifications that move the states and raise the
// events the manager listens to. A concrete handler supplies the Do* operations and calls the
// Notify* ones; all of this runs on the main thread.
//
// Interstitial and reward states:  None -> Loading -> Loaded -> Showing -> Shown -> None (closed),
// and a failed load back to None. The banner's state belongs to the concrete handler.
#include <string>

#include "ads/AdTypes.h"
#include "ads/MobileAdsSettings.h"

namespace Larkspur {

class AdNetworkHandler {
public:
    virtual ~AdNetworkHandler() = default;
    AdNetworkHandler(const AdNetworkHandler&) = delete;
    AdNetworkHandler& operator=(const AdNetworkHandler&) = delete;

    // The kinds this handler serves; set by the manager when it assigns a kind.
    bool bannerAdsEnabled = false;
    bool interstitialAdsEnabled = false;
    bool rewardAdsEnabled = false;
    // Load at initialisation and again after each close.
    bool preLoadBannerAds = false;
    bool preLoadInterstitialAds = false;
    bool preLoadRewardAds = false;

    AdEvent OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdFailedToLoad, OnBannerAdShown, OnBannerAdHidden;
    AdEvent OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdFailedToLoad,
        OnInterstitialAdShowing, OnInterstitialAdShown, OnInterstitialAdClosed;
    AdEvent OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdFailedToLoad, OnRewardAdShowing, OnRewardAdShown,
        OnRewardAdClosed;
    RewardAdGrantedEvent OnRewardAdGranted;

    virtual std::string LogTag() const = 0;

    bool IsInitialized() const { return isInitialized_; }
    ConsentType GetConsentStatus() const { return consentStatus_; }
    AdState BannerAdState() const { return bannerAdState_; }
    AdState InterstitialAdState() const { return interstitialAdState_; }
    AdState RewardAdState() const { return rewardAdState_; }

    void Initialize();
    bool LoadBannerAd();
    void ShowBannerAd();
    void HideBannerAd();
    bool LoadInterstitialAd();
    bool LoadRewardAd();
    // True when an ad starts showing.
    bool ShowInterstitialAd();
    bool ShowRewardAd();
    // A changed status is applied to the next ad requests.
    void SetConsentStatus(ConsentType status);
    // Pixels; 0 until the handler is initialised.
    float GetBannerHeightInPixels();
    BannerPosition GetBannerPosition();

protected:
    AdNetworkHandler() = default;

    virtual void DoInitialize() = 0;
    virtual void DoLoadBannerAd() = 0;
    virtual void DoShowBannerAd() = 0;
    virtual void DoHideBannerAd() = 0;
    virtual void DoLoadInterstitialAd() = 0;
    virtual void DoShowInterstitialAd() = 0;
    virtual void DoLoadRewardAd() = 0;
    virtual void DoShowRewardAd() = 0;
    virtual void ConsentStatusUpdated() = 0;
    virtual float DoGetBannerHeightInPixels() = 0;
    virtual BannerPosition DoGetBannerPosition() = 0;

    void PreLoadBannerAd();
    void PreLoadInterstitialAd();
    void PreLoadRewardAd();

    void NotifyBannerAdLoading();
    void NotifyBannerAdLoaded();
    void NotifyBannerAdFailedToLoad(const std::string& error);
    void NotifyBannerAdShown();
    void NotifyBannerAdHidden();
    void NotifyInterstitialAdLoading();
    void NotifyInterstitialAdLoaded();
    void NotifyInterstitialAdFailedToLoad(const std::string& error);
    void NotifyInterstitialAdShowing();
    void NotifyInterstitialAdShown();
    void NotifyInterstitialAdClosed();
    void NotifyRewardAdLoading();
    void NotifyRewardAdLoaded();
    void NotifyRewardAdFailedToLoad(const std::string& error);
    void NotifyRewardAdShowing();
    void NotifyRewardAdShown();
    void NotifyRewardAdClosed();
    void NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount);

    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;

    bool isInitialized_ = false;
    ConsentType consentStatus_ = ConsentType::Unknown;
    // The concrete handler owns the banner's state; the base never changes it.
    AdState bannerAdState_ = AdState::None;
    // Moved by the notifications; a network with a waiting state of its own may set Wait.
    AdState interstitialAdState_ = AdState::None;
    AdState rewardAdState_ = AdState::None;
};

}  // namespace Larkspur
