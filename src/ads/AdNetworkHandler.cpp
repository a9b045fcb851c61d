/*
 * Checks each request against the handler's own flags and ad states before passing it to the
 * concrete network's Do* operation, and turns the network's reports into state changes and events.
 * Requests go inwards: initialised, kind enabled, state suitable, then Do*. Reports come back
 * through the Notify* methods, which log, move the state and only then raise the event. The two
 * halves meet in interstitialAdState_ and rewardAdState_, which the notifications write and the
 * load and show requests read. The concrete handler has to set isInitialized_ itself, because this
 * code only reads it.
 */
#include "ads/AdNetworkHandler.h"

#include <sstream>

#include "framework/log/Logger.h"

namespace Larkspur {

namespace {
// An empty error adds nothing, so "Banner Ad failed to load" stays as it is; with the error
// "timeout" it becomes "Banner Ad failed to load, error: timeout".
std::string WithError(const char* line, const std::string& error) {
    return error.empty() ? std::string(line) : std::string(line) + ", error: " + error;
}

// 1 as "1", 2.5 as "2.5": the shortest form people read.
std::string AmountText(double amount) {
    std::ostringstream out;
    out << amount;
    return out.str();
}
}  // namespace

void AdNetworkHandler::Log(const std::string& message) const {
    Logger::Log(LogTag(), message);
}
void AdNetworkHandler::LogError(const std::string& message) const {
    Logger::LogError(LogTag(), message);
}

// DoInitialize must see to it that isInitialized_ becomes true, at once or later; until then the
// load and show requests below are refused with an error line.
void AdNetworkHandler::Initialize() {
    if (!isInitialized_) {
        DoInitialize();
    }
}

// True means the request reached the network, not that a banner arrived. Unlike the other two
// kinds there is no state check here, so DoLoadBannerAd has to cope with being called while a
// banner is loading or loaded.
bool AdNetworkHandler::LoadBannerAd() {
    if (!isInitialized_) {
        LogError("Cannot show banner, network handler has not been initialized");
        return false;
    }
    if (!bannerAdsEnabled) {
        LogError("Cannot show banner, banner ads have not been selected for this ad network");
        return false;
    }
    DoLoadBannerAd();
    return true;
}

void AdNetworkHandler::ShowBannerAd() {
    Log("Showing banner ad");
    if (!isInitialized_) {
        LogError("Cannot show banner, network handler has not been initialized");
        return;
    }
    if (!bannerAdsEnabled) {
        LogError("Cannot show banner, banner ads have not been selected for this ad network");
        return;
    }
    // Passed on whatever the banner's state, so DoShowBannerAd must also handle a show request
    // that comes before any banner has loaded.
    DoShowBannerAd();
}

void AdNetworkHandler::HideBannerAd() {
    Log("Hiding banner ad");
    if (!isInitialized_) {
        LogError("Cannot show/hide banner, network handler has not been initialized");
        return;
    }
    if (!bannerAdsEnabled) {
        LogError("Cannot show/hide banner, banner ads have not been selected for this ad network");
        return;
    }
    DoHideBannerAd();
}

// Starts a load only from None, so an ad that is loading, loaded or on screen is never replaced.
// True means the load was handed to the network; its outcome arrives through the notifications.
bool AdNetworkHandler::LoadInterstitialAd() {
    if (!isInitialized_) {
        LogError("Cannot pre-load interstitial ad, network handler has not been initialized");
        return false;
    }
    if (!interstitialAdsEnabled) {
        LogError(
            "Cannot pre-load interstitial ad, interstitial ads have not been selected for this ad network");
        return false;
    }
    if (interstitialAdState_ != AdState::None) {
        // An ordinary refusal, such as a second request while the first is still loading, hence a
        // plain log line and not an error.
        Log(std::string("Interstitial ad will not be pre-loaded because the AdState is not None, AdState: ") +
            AdStateName(interstitialAdState_));
        return false;
    }
    DoLoadInterstitialAd();
    return true;
}

// Follows the interstitial rules on rewardAdState_ alone, so a reward ad may load while an
// interstitial is loading or showing.
bool AdNetworkHandler::LoadRewardAd() {
    if (!isInitialized_) {
        LogError("Cannot pre-load reward ad, network handler has not been initialized");
        return false;
    }
    if (!rewardAdsEnabled) {
        LogError("Cannot pre-load reward ad, reward ads have not been selected for this ad network");
        return false;
    }
    if (rewardAdState_ != AdState::None) {
        Log(std::string("Reward ad will not be pre-loaded because the AdState is not None, AdState: ") +
            AdStateName(rewardAdState_));
        return false;
    }
    DoLoadRewardAd();
    return true;
}

// Returns true only from Loaded, the one state in which there is an ad to hand to the network.
bool AdNetworkHandler::ShowInterstitialAd() {
    Log("Showing interstitial ad");
    if (!isInitialized_) {
        LogError("Cannot show interstitial ad, network handler has not been initialized");
        return false;
    }
    if (!interstitialAdsEnabled) {
        LogError("Cannot show interstitial ad, interstitial ads have not been selected for this ad network");
        return false;
    }
    // Keeps two full-screen ads from overlapping. Only Showing and Shown block; a reward ad that
    // is merely loading or loaded does not.
    if (rewardAdState_ == AdState::Showing || rewardAdState_ == AdState::Shown) {
        Log("Interstitial ad will not show because the reward ad is showing");
        return false;
    }
    switch (interstitialAdState_) {
        case AdState::None:
            Log("Interstitial ad will not show because there is no loaded interstitial ad to show, loading "
                "one now");
            // The guards of LoadInterstitialAd have already passed here, so the load is started
            // directly. The result is still false: this ad is not shown by itself when it arrives,
            // and the caller has to ask again.
            DoLoadInterstitialAd();
            return false;
        case AdState::Loading:
            Log("Interstitial ad will not show because there is no loaded interstitial ad to show, the "
                "interstitial ad is currently being loaded");
            return false;
        case AdState::Loaded:
            DoShowInterstitialAd();
            return true;
        case AdState::Showing:
            Log("Interstitial ad is about to show");
            return false;
        case AdState::Shown:
            Log("Interstitial ad is already showing");
            return false;
        case AdState::Wait:
            Log("Interstitial ad will not show because the AdState is set to Wait");
            return false;
    }
    // Reached only by a value outside the enumeration, since every AdState returns from the
    // switch.
    return false;
}

// Mirror image of ShowInterstitialAd, with the roles of the two states exchanged; a change to the
// rules of one belongs in the other as well.
bool AdNetworkHandler::ShowRewardAd() {
    Log("Showing reward ad");
    if (!isInitialized_) {
        LogError("Cannot show reward ad, network handler has not been initialized");
        return false;
    }
    if (!rewardAdsEnabled) {
        LogError("Cannot show reward ad, reward ads have not been selected for this ad network");
        return false;
    }
    if (interstitialAdState_ == AdState::Showing || interstitialAdState_ == AdState::Shown) {
        Log("Reward ad will not show because the interstitial ad is showing");
        return false;
    }
    switch (rewardAdState_) {
        case AdState::None:
            Log("Reward ad will not show because there is no loaded reward ad to show, loading one now");
            // As with interstitials, the load starts but the answer is false, so a caller must not
            // expect a closed or granted event from this request.
            DoLoadRewardAd();
            return false;
        case AdState::Loading:
            Log("Reward ad will not show because there is no loaded reward ad to show, the reward ad is "
                "currently "
                "being loaded");
            return false;
        case AdState::Loaded:
            DoShowRewardAd();
            return true;
        case AdState::Showing:
            Log("Reward ad is about to show");
            return false;
        case AdState::Shown:
            Log("Reward ad is already showing");
            return false;
        case AdState::Wait:
            Log("Reward ad will not show because the AdState is set to Wait");
            return false;
    }
    return false;
}

// Before initialisation the status is only stored, ready for DoInitialize to read. Afterwards a
// real change also reaches the concrete handler, while setting the same status again does nothing.
void AdNetworkHandler::SetConsentStatus(ConsentType status) {
    if (status == consentStatus_) {
        return;
    }
    consentStatus_ = status;
    if (isInitialized_) {
        ConsentStatusUpdated();
    }
}

float AdNetworkHandler::GetBannerHeightInPixels() {
    return isInitialized_ ? DoGetBannerHeightInPixels() : 0.0f;
}

// Has no initialisation guard, unlike the height, so DoGetBannerPosition must be able to answer
// before DoInitialize has run.
BannerPosition AdNetworkHandler::GetBannerPosition() {
    return DoGetBannerPosition();
}

// For concrete handlers to call. It goes through the public load request, so isInitialized_ must
// already be true or the preload is refused with an error line.
void AdNetworkHandler::PreLoadBannerAd() {
    if (preLoadBannerAds) {
        LoadBannerAd();
    }
}
// Also depends on the state being None: after a close, NotifyInterstitialAdClosed has to come
// first, or the request is refused because the state is still Shown.
void AdNetworkHandler::PreLoadInterstitialAd() {
    if (preLoadInterstitialAds) {
        LoadInterstitialAd();
    }
}
void AdNetworkHandler::PreLoadRewardAd() {
    if (preLoadRewardAds) {
        LoadRewardAd();
    }
}

// The banner notifications log and raise events but leave bannerAdState_ alone. The concrete
// handler moves it, and must do so before notifying if listeners are to read the new state.
void AdNetworkHandler::NotifyBannerAdLoading() {
    Log("Banner Ad loading");
    OnBannerAdLoading.Invoke();
}
void AdNetworkHandler::NotifyBannerAdLoaded() {
    Log("Banner Ad loaded");
    OnBannerAdLoaded.Invoke();
}
void AdNetworkHandler::NotifyBannerAdFailedToLoad(const std::string& error) {
    LogError(WithError("Banner Ad failed to load", error));
    OnBannerAdFailedToLoad.Invoke();
}
void AdNetworkHandler::NotifyBannerAdShown() {
    Log("Banner Ad shown");
    OnBannerAdShown.Invoke();
}
void AdNetworkHandler::NotifyBannerAdHidden() {
    Log("Banner Ad hidden");
    OnBannerAdHidden.Invoke();
}

// In this group the state changes before the event is raised, so a listener that asks for the
// state or makes a new request from inside the event sees the new value.
void AdNetworkHandler::NotifyInterstitialAdLoading() {
    Log("Interstitial Ad loading");
    interstitialAdState_ = AdState::Loading;
    OnInterstitialAdLoading.Invoke();
}
void AdNetworkHandler::NotifyInterstitialAdLoaded() {
    Log("Interstitial Ad loaded");
    interstitialAdState_ = AdState::Loaded;
    OnInterstitialAdLoaded.Invoke();
}
void AdNetworkHandler::NotifyInterstitialAdFailedToLoad(const std::string& error) {
    LogError(WithError("Interstitial Ad failed to load", error));
    // Back to None, the only state LoadInterstitialAd accepts, so a later retry can get through.
    interstitialAdState_ = AdState::None;
    OnInterstitialAdFailedToLoad.Invoke();
}
// From here until the close ShowRewardAd is refused.
void AdNetworkHandler::NotifyInterstitialAdShowing() {
    Log("Interstitial Ad showing");
    interstitialAdState_ = AdState::Showing;
    OnInterstitialAdShowing.Invoke();
}
void AdNetworkHandler::NotifyInterstitialAdShown() {
    Log("Interstitial Ad shown");
    interstitialAdState_ = AdState::Shown;
    OnInterstitialAdShown.Invoke();
}
void AdNetworkHandler::NotifyInterstitialAdClosed() {
    Log("Interstitial Ad closed");
    // Already None when listeners run, so one of them can start the next load from inside the
    // closed event.
    interstitialAdState_ = AdState::None;
    OnInterstitialAdClosed.Invoke();
}

// The reward notifications keep the same order of log, state, event, on rewardAdState_.
void AdNetworkHandler::NotifyRewardAdLoading() {
    Log("Reward Ad loading");
    rewardAdState_ = AdState::Loading;
    OnRewardAdLoading.Invoke();
}
void AdNetworkHandler::NotifyRewardAdLoaded() {
    Log("Reward Ad loaded");
    rewardAdState_ = AdState::Loaded;
    OnRewardAdLoaded.Invoke();
}
void AdNetworkHandler::NotifyRewardAdFailedToLoad(const std::string& error) {
    LogError(WithError("Reward Ad failed to load", error));
    rewardAdState_ = AdState::None;
    OnRewardAdFailedToLoad.Invoke();
}
void AdNetworkHandler::NotifyRewardAdShowing() {
    Log("Reward Ad showing");
    rewardAdState_ = AdState::Showing;
    OnRewardAdShowing.Invoke();
}
void AdNetworkHandler::NotifyRewardAdShown() {
    Log("Reward Ad shown");
    rewardAdState_ = AdState::Shown;
    OnRewardAdShown.Invoke();
}
void AdNetworkHandler::NotifyRewardAdClosed() {
    Log("Reward Ad closed");
    // A close that arrives while a new ad is already loading leaves that load alone.
    if (rewardAdState_ == AdState::Showing || rewardAdState_ == AdState::Shown) {
        rewardAdState_ = AdState::None;
    }
    // Raised whether or not the state moved, so listeners hear of the close even when the state
    // stays at Loading.
    OnRewardAdClosed.Invoke();
}
// Leaves rewardAdState_ alone: earning the reward does not end the ad, and only the close does.
void AdNetworkHandler::NotifyRewardAdGranted(const std::string& rewardId, double rewardAmount) {
    Log("Reward Ad reward granted, rewardId: " + rewardId + ", rewardAmount: " + AmountText(rewardAmount));
    OnRewardAdGranted.Invoke(rewardId, rewardAmount);
}

}  // namespace Larkspur
