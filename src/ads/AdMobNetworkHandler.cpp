/*
 * Drives AdMob banner, interstitial and reward ads through the host's ad SDK and reports each step
 * through Notify calls. DoInitialize must come first: it sets up the SDK and the main-thread
 * queue, then starts the preloads for the enabled kinds. SDK events pass through OnMainThread, so
 * the handlers that change state run from that queue. The banner moves between None, Loading,
 * Loaded and Shown, with showBannerAd_ remembering whether it is wanted on screen. Interstitial
 * and reward ads instead cycle: load, show, close, and a new preload on close.
 */
#include "ads/AdMobNetworkHandler.h"

#include <any>
#include <utility>

#include "framework/log/InvokeOnMainThread.h"
#include "host/services/LocalAdNetwork.h"

namespace Larkspur {

namespace {
const AdMobConfig& Config() {
    return MobileAdsSettings::Instance().adMobConfig;
}
}  // namespace

host::AdSize ToSdkSize(BannerSize size) {
    switch (size) {
        case BannerSize::Banner:
            return host::AdSize::Banner;
        case BannerSize::MediumRectangle:
            return host::AdSize::MediumRectangle;
        case BannerSize::IABBanner:
            return host::AdSize::IABBanner;
        case BannerSize::Leaderboard:
            return host::AdSize::Leaderboard;
        case BannerSize::SmartBanner:
            return host::AdSize::SmartBanner;
    }
    // Reached only by a value outside the cases above; it falls back to the plain banner.
    return host::AdSize::Banner;
}

host::AdPosition ToSdkPosition(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top:
            return host::AdPosition::Top;
        case BannerPosition::TopLeft:
            return host::AdPosition::TopLeft;
        case BannerPosition::TopRight:
            return host::AdPosition::TopRight;
        case BannerPosition::Bottom:
            return host::AdPosition::Bottom;
        case BannerPosition::BottomLeft:
            return host::AdPosition::BottomLeft;
        case BannerPosition::BottomRight:
            return host::AdPosition::BottomRight;
    }
    return host::AdPosition::Bottom;
}

// The preload flags are on from construction. For banners the flag also matters after loading:
// OnBannerLoaded shows a wanted banner only while preLoadBannerAds is set.
AdMobNetworkHandler::AdMobNetworkHandler() {
    preLoadBannerAds = true;
    preLoadInterstitialAds = true;
    preLoadRewardAds = true;
}

// rewardBasedVideo_ is null unless DoInitialize ran with reward ads enabled, hence the check.
AdMobNetworkHandler::~AdMobNetworkHandler() {
    // Only unsubscribes: this runs at teardown, when the SDK must not be asked to change the screen.
    if (rewardBasedVideo_) {
        rewardBasedVideo_->OnAdLoaded.Remove(rewardSubscriptions_.loaded);
        rewardBasedVideo_->OnAdFailedToLoad.Remove(rewardSubscriptions_.failed);
        rewardBasedVideo_->OnAdRewarded.Remove(rewardSubscriptions_.rewarded);
        rewardBasedVideo_->OnAdOpening.Remove(rewardSubscriptions_.opening);
        rewardBasedVideo_->OnAdClosed.Remove(rewardSubscriptions_.closed);
    }
}

// Wraps a handler so that an SDK event queues it rather than running it. The arguments are
// captured by value because the action may run after the SDK's call has returned.
template <class... Args, class Work>
std::function<void(Args...)> AdMobNetworkHandler::OnMainThread(Work work) {
    // A weak pointer does not keep alive_ going, so it expires with this handler. The test is made
    // when the queued action runs, which also drops events that were queued before destruction;
    // without it, work would use a dangling this.
    std::weak_ptr<char> alive = alive_;
    // Runs on the SDK's thread: it touches nothing but the main thread's queue.
    return [alive, work](Args... args) {
        InvokeOnMainThread::Action(
            [alive, work, args...](const std::any&) {
                if (!alive.expired()) {
                    work(args...);
                }
            },
            {});
    };
}

void AdMobNetworkHandler::DoInitialize() {
    const AdMobConfig& config = Config();
    Log("Initializing AdMob, App Id: " + config.AppId());
    host::LocalAdNetwork::ApplySettings(MobileAdsSettings::Instance().localAdNetwork);
    host::AdSdk::Get().Initialize(config.AppId());
    isInitialized_ = true;
    // Comes before the first load, whose events are delivered through InvokeOnMainThread.
    InvokeOnMainThread::CreateInstance();

    if (bannerAdsEnabled) {
        Log("Banner ads enabled, Unit Id: " + config.BannerPlacementId());
        // Set before the preload so that OnBannerLoaded knows whether to show the banner when it
        // arrives.
        showBannerAd_ = config.ShowBannerOnStart();
        PreLoadBannerAd();
    }
    if (interstitialAdsEnabled) {
        Log("Interstitial ads enabled, Unit Id: " + config.InterstitialPlacementId());
        PreLoadInterstitialAd();
    }
    if (rewardAdsEnabled) {
        Log("Reward ads enabled, Unit Id: " + config.RewardPlacementId());
        rewardBasedVideo_ = host::AdSdk::Get().RewardBasedVideo();
        auto& video = *rewardBasedVideo_;
        // The subscriptions are kept so the destructor can remove them, and are made before the
        // preload so its result is heard.
        rewardSubscriptions_.loaded =
            video.OnAdLoaded.Add(OnMainThread<>([this] { NotifyRewardAdLoaded(); }));
        rewardSubscriptions_.failed = video.OnAdFailedToLoad.Add(OnMainThread<std::string>(
            [this](const std::string& message) { NotifyRewardAdFailedToLoad(message); }));
        rewardSubscriptions_.rewarded = video.OnAdRewarded.Add(OnMainThread<host::AdReward>(
            [this](const host::AdReward& reward) { NotifyRewardAdGranted(reward.type, reward.amount); }));
        rewardSubscriptions_.opening =
            video.OnAdOpening.Add(OnMainThread<>([this] { NotifyRewardAdShown(); }));
        rewardSubscriptions_.closed = video.OnAdClosed.Add(OnMainThread<>([this] { OnRewardClosed(); }));
        PreLoadRewardAd();
    }
}

// Built afresh for each load, so a change of consent or settings takes effect from the next
// request.
host::AdRequest AdMobNetworkHandler::CreateAdRequest() const {
    host::AdRequestBuilder builder;
    for (const std::string& id : Config().DeviceTestIds()) {
        builder.AddTestDevice(id);
    }
    // AdMob reads npa=1 as a request for non-personalized ads. Any other consent value leaves the
    // extra out.
    if (consentStatus_ == ConsentType::NonPersonalized) {
        builder.AddExtra("npa", "1");
    }
    if (Config().isChildDirected) {
        builder.TagForChildDirectedTreatment(true);
    }
    return builder.Build();
}

void AdMobNetworkHandler::CreateBanner() {
    // Loading is set before the SDK is called, so a further DoLoadBannerAd or DoShowBannerAd does
    // not create a second banner.
    bannerAdState_ = AdState::Loading;
    NotifyBannerAdLoading();
    const AdMobConfig& config = Config();
    bannerView_ = host::AdSdk::Get().CreateBannerView(
        config.BannerPlacementId(), ToSdkSize(config.GetBannerSize()), ToSdkPosition(DoGetBannerPosition()));
    bannerView_->OnAdLoaded.Add(OnMainThread<>([this] { OnBannerLoaded(); }));
    bannerView_->OnAdFailedToLoad.Add(
        OnMainThread<std::string>([this](const std::string& message) { OnBannerFailedToLoad(message); }));
    bannerView_->LoadAd(CreateAdRequest());
    // Loading alone must not put the banner on screen; it stays hidden until DoShowBannerAd calls
    // Show.
    bannerView_->Hide();
}

void AdMobNetworkHandler::OnBannerLoaded() {
    bannerAdState_ = AdState::Loaded;
    NotifyBannerAdLoaded();
    // Completes a show request made before the ad was ready. For example, DoShowBannerAd in None
    // sets showBannerAd_ and starts a load, and the banner is shown from here. A DoHideBannerAd
    // during the load clears the flag, and the banner stays Loaded but hidden.
    if (showBannerAd_ && preLoadBannerAds) {
        ShowBannerAd();
    }
}

void AdMobNetworkHandler::OnBannerFailedToLoad(const std::string& message) {
    if (bannerView_) {
        bannerView_->Destroy();
    }
    bannerView_.reset();
    // A banner already on screen can fail too; listeners then hear that it was hidden before they
    // hear of the failure.
    const bool wasShown = bannerAdState_ == AdState::Shown;
    if (wasShown) {
        NotifyBannerAdHidden();
    }
    // Back to None before the failure is reported, so the next load or show request creates a new
    // banner.
    bannerAdState_ = AdState::None;
    NotifyBannerAdFailedToLoad(message);
}

void AdMobNetworkHandler::DoLoadBannerAd() {
    if (bannerAdState_ == AdState::None) {
        CreateBanner();
    }
}

void AdMobNetworkHandler::DoShowBannerAd() {
    showBannerAd_ = true;
    switch (bannerAdState_) {
        case AdState::Loaded:
            bannerView_->Show();
            bannerAdState_ = AdState::Shown;
            NotifyBannerAdShown();
            return;
        case AdState::None:
            CreateBanner();
            return;
        default:
            Log(std::string("DoShowBannerAd: Nothing will happen because BannerAdState is: ") +
                AdStateName(bannerAdState_));
    }
}

void AdMobNetworkHandler::DoHideBannerAd() {
    // Cleared whatever the state, so hiding during Loading also cancels the pending show.
    showBannerAd_ = false;
    if (bannerAdState_ == AdState::Shown) {
        bannerView_->Hide();
        // The hidden banner keeps its ad, so the next show needs no new load.
        bannerAdState_ = AdState::Loaded;
        NotifyBannerAdHidden();
        return;
    }
    Log(std::string("DoHideBannerAd: Nothing will happen because BannerAdState is: ") +
        AdStateName(bannerAdState_));
}

void AdMobNetworkHandler::DoLoadInterstitialAd() {
    // One interstitial object serves every load. Subscribing only on creation keeps a reload from
    // adding the handlers again and reporting each event twice.
    if (!interstitialAd_) {
        interstitialAd_ = host::AdSdk::Get().CreateInterstitial(Config().InterstitialPlacementId());
        interstitialAd_->OnAdLoaded.Add(OnMainThread<>([this] { NotifyInterstitialAdLoaded(); }));
        interstitialAd_->OnAdFailedToLoad.Add(OnMainThread<std::string>(
            [this](const std::string& message) { NotifyInterstitialAdFailedToLoad(message); }));
        interstitialAd_->OnAdOpening.Add(OnMainThread<>([this] { NotifyInterstitialAdShown(); }));
        interstitialAd_->OnAdClosed.Add(OnMainThread<>([this] { OnInterstitialClosed(); }));
    }
    NotifyInterstitialAdLoading();
    interstitialAd_->LoadAd(CreateAdRequest());
}

void AdMobNetworkHandler::OnInterstitialClosed() {
    // The close is reported before the preload starts, so listeners hear of it ahead of the next
    // loading notice.
    NotifyInterstitialAdClosed();
    PreLoadInterstitialAd();
}

// Needs an earlier DoLoadInterstitialAd, which creates the object used here.
void AdMobNetworkHandler::DoShowInterstitialAd() {
    NotifyInterstitialAdShowing();
    interstitialAd_->Show();
}

// Needs DoInitialize to have run with reward ads enabled, since only that sets rewardBasedVideo_.
void AdMobNetworkHandler::DoLoadRewardAd() {
    NotifyRewardAdLoading();
    rewardBasedVideo_->LoadAd(CreateAdRequest(), Config().RewardPlacementId());
}

void AdMobNetworkHandler::OnRewardClosed() {
    NotifyRewardAdClosed();
    PreLoadRewardAd();
}

void AdMobNetworkHandler::DoShowRewardAd() {
    NotifyRewardAdShowing();
    rewardBasedVideo_->Show();
}

float AdMobNetworkHandler::DoGetBannerHeightInPixels() {
    // Zero means not measured yet. Once a height is found, later calls return it without asking
    // the SDK.
    if (bannerHeight_ != 0) {
        return bannerHeight_;
    }
    if (bannerView_) {
        bannerHeight_ = bannerView_->GetHeightInPixels();
    } else {
        // No banner yet: measure a throw-away one of the configured size.
        auto probe = host::AdSdk::Get().CreateBannerView(
            Config().BannerPlacementId(), ToSdkSize(Config().GetBannerSize()), host::AdPosition::Bottom);
        bannerHeight_ = probe->GetHeightInPixels();
        probe->Destroy();
    }
    return bannerHeight_;
}

BannerPosition AdMobNetworkHandler::DoGetBannerPosition() {
    return Config().GetBannerPosition();
}

}  // namespace Larkspur
