#pragma once
// MobileAdsManager: the one entry point for advertisements. It decides whether ads may run
// (master switch, consent, and where consent is needed only in the European Economic Area, a
// location check), creates one network handler per network in use, routes each ad kind's
// requests to its handler, re-raises the handlers' notifications as its own events, retries
// failed loads, and keeps the user's consent in the save record "mobile_ads_manager".
//
// Start-up: created -> (location check, only for RequireOnlyInEEA without a stored choice) ->
// ads initialised, or waiting for SetConsentStatus -> ads initialised. Ads initialise at most
// once per run; the handlers then live as long as the manager. Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdNetworkHandler.h"
#include "ads/AdTypes.h"
#include "ads/MobileAdsSettings.h"
#include "framework/save/ISaveable.h"
#include "framework/widgets/BannerInsets.h"
#include "host/scene/Component.h"
#include "host/time/Routine.h"

namespace Larkspur {

class MobileAdsManager : public host::Component, public ISaveable, public BannerInsets {
public:
    using ConsentType = Larkspur::ConsentType;
    using UserLocation = Larkspur::UserLocation;

    static constexpr const char* kLogTag = "MobileAdsManager";

    // Set up in the scene.
    bool retryLoadIfFailed = true;
    float retryWaitTime = 3.0f;  // seconds of game time
    bool showConsentPopup = false;
    std::string consentPopupId;
    // Copies the scene values that the ad settings carry.
    void ApplySetup(const MobileAdsSettings::ManagerSetup& setup);

    AdEvent OnInitialized;
    AdEvent OnBannerAdLoading, OnBannerAdLoaded, OnBannerAdFailedToLoad, OnBannerAdShown, OnBannerAdHidden;
    AdEvent OnInterstitialAdLoading, OnInterstitialAdLoaded, OnInterstitialAdFailedToLoad,
        OnInterstitialAdShowing, OnInterstitialAdShown, OnInterstitialAdClosed;
    AdEvent OnRewardAdLoading, OnRewardAdLoaded, OnRewardAdFailedToLoad, OnRewardAdShowing, OnRewardAdShown,
        OnRewardAdClosed;
    RewardAdGrantedEvent OnRewardAdGranted;

    // The manager; with none set, the scene's manager is used, and with none there, a node
    // "MobileAdsManager" is made for one.
    static MobileAdsManager* Instance();
    // Whether a manager is set up; neither searches nor creates.
    static bool Exists();

    std::string SaveId() const override { return "mobile_ads_manager"; }
    SaveMap Save() override;
    // Reads "consent_status" from the save file; false when there is no record.
    bool LoadSave();

    bool IsInitialized() const { return isInstanceInitialized_ && isAdsInitialized_; }
    bool AreAdsEnabled() const;
    bool AreBannerAdsEnabled() const override;
    bool AreInterstitialAdsEnabled() const;
    bool AreRewardAdsEnabled() const;

    // The handler under the kind's selected network; none before initialisation.
    AdNetworkHandler* BannerAdHandler() const;
    AdNetworkHandler* InterstitialAdHandler() const;
    AdNetworkHandler* RewardAdHandler() const;
    AdState BannerAdState() const;
    AdState InterstitialAdState() const;
    AdState RewardAdState() const;

    ConsentType ConsentStatus() const { return consentStatus_; }
    UserLocation CurrentUserLocation() const { return userLocation_; }

    // Requests; all are ignored until ads are initialised.
    void LoadBannerAd();
    void ShowBannerAd() override;
    void HideBannerAd() override;
    void LoadInterstitialAd();
    void LoadRewardAd();
    // True when an ad starts showing. `onFinished` runs when it closes (an empty one is "none").
    bool ShowInterstitialAd();
    bool ShowInterstitialAd(AdEvent onFinished);
    bool ShowRewardAd();
    bool ShowRewardAd(AdEvent onClosedCallback, RewardAdGrantedEvent onRewardGrantedCallback);

    // For interface bindings: 1 personalised, 0 non-personalised; anything else is refused.
    void SetConsentStatus(int consentStatus);
    void SetConsentStatus(ConsentType consentStatus);

    // 0 without a banner handler or before it is initialised.
    float GetBannerHeightInPixels() const override;
    // Bottom without a banner handler.
    BannerPosition GetBannerPosition() const;

    // What the screens' safe-area layout reads.
    bool IsBannerReady() const override { return IsInitialized(); }
    host::Callback<>& BannerReady() override { return OnInitialized; }
    bool IsBannerAtTop() const override;

protected:
    void Awake() override;
    void Start() override;

private:
    enum class Kind { Banner, Interstitial, Reward };

    void SetupInstance();
    host::Routine CheckUserLocation();
    void InitializeAds();
    void CreateNetworkHandlers();
    void AssignKind(Kind kind, const std::string& networkId);
    AdNetworkHandler* GetOrCreateHandler(const std::string& networkId, std::string& failure);
    AdNetworkHandler* HandlerFor(const std::string& networkId) const;

    void ScheduleRetry(Kind kind);
    host::Routine RetryLoad(Kind kind);
    host::RoutineHandle& RetryRoutine(Kind kind);
    void CancelRetry(Kind kind);

    void HandleBannerFailed();
    void HandleInterstitialFailed();
    void HandleInterstitialClosed();
    void HandleRewardFailed();
    void HandleRewardClosed();
    void HandleRewardGranted(std::string rewardId, double rewardAmount);

    bool isInstanceInitialized_ = false;
    bool isAdsInitialized_ = false;
    UserLocation userLocation_ = UserLocation::Unknown;
    // In creation order, so handlers initialise in the order the kinds named them.
    std::vector<std::pair<std::string, std::unique_ptr<AdNetworkHandler>>> networkHandlers_;
    AdEvent onInterstitialAdClosedCallback_;
    AdEvent onRewardAdClosedCallback_;
    RewardAdGrantedEvent onRewardGrantedCallback_;
    host::RoutineHandle bannerRetryRoutine_, interstitialRetryRoutine_, rewardRetryRoutine_;
    ConsentType consentStatus_ = ConsentType::Unknown;
};

}  // namespace Larkspur
