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

AdMobNetworkHandler::AdMobNetworkHandler() {
    preLoadBannerAds = true;
    preLoadInterstitialAds = true;
    preLoadRewardAds = true;
}

AdMobNetworkHandler::~AdMobNetworkHandler() {
    // Only unsubscribes: this runs at teardown, when the SDK must not be asked to change the screen.
    if (rewardBasedVideo) {
        rewardBasedVideo->OnAdLoaded.Remove(rewardSubscriptions_.loaded);
        rewardBasedVideo->OnAdFailedToLoad.Remove(rewardSubscriptions_.failed);
        rewardBasedVideo->OnAdRewarded.Remove(rewardSubscriptions_.rewarded);
        rewardBasedVideo->OnAdOpening.Remove(rewardSubscriptions_.opening);
        rewardBasedVideo->OnAdClosed.Remove(rewardSubscriptions_.closed);
    }
}

template <class... Args, class Work>
std::function<void(Args...)> AdMobNetworkHandler::OnMainThread(Work work) {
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
    isInitialized = true;
    InvokeOnMainThread::CreateInstance();

    if (bannerAdsEnabled) {
        Log("Banner ads enabled, Unit Id: " + config.BannerPlacementId());
        showBannerAd = config.ShowBannerOnStart();
        PreLoadBannerAd();
    }
    if (interstitialAdsEnabled) {
        Log("Interstitial ads enabled, Unit Id: " + config.InterstitialPlacementId());
        PreLoadInterstitialAd();
    }
    if (rewardAdsEnabled) {
        Log("Reward ads enabled, Unit Id: " + config.RewardPlacementId());
        rewardBasedVideo = host::AdSdk::Get().RewardBasedVideo();
        auto& video = *rewardBasedVideo;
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

host::AdRequest AdMobNetworkHandler::CreateAdRequest() const {
    host::AdRequestBuilder builder;
    for (const std::string& id : Config().DeviceTestIds()) {
        builder.AddTestDevice(id);
    }
    if (consentStatus == ConsentType::NonPersonalized) {
        builder.AddExtra("npa", "1");
    }
    if (Config().isChildDirected) {
        builder.TagForChildDirectedTreatment(true);
    }
    return builder.Build();
}

void AdMobNetworkHandler::CreateBanner() {
    bannerAdState = AdState::Loading;
    NotifyBannerAdLoading();
    const AdMobConfig& config = Config();
    bannerView = host::AdSdk::Get().CreateBannerView(
        config.BannerPlacementId(), ToSdkSize(config.GetBannerSize()), ToSdkPosition(DoGetBannerPosition()));
    bannerView->OnAdLoaded.Add(OnMainThread<>([this] { OnBannerLoaded(); }));
    bannerView->OnAdFailedToLoad.Add(
        OnMainThread<std::string>([this](const std::string& message) { OnBannerFailedToLoad(message); }));
    bannerView->LoadAd(CreateAdRequest());
    bannerView->Hide();
}

void AdMobNetworkHandler::OnBannerLoaded() {
    bannerAdState = AdState::Loaded;
    NotifyBannerAdLoaded();
    if (showBannerAd && preLoadBannerAds) {
        ShowBannerAd();
    }
}

void AdMobNetworkHandler::OnBannerFailedToLoad(const std::string& message) {
    if (bannerView) {
        bannerView->Destroy();
    }
    bannerView.reset();
    const bool wasShown = bannerAdState == AdState::Shown;
    if (wasShown) {
        NotifyBannerAdHidden();
    }
    bannerAdState = AdState::None;
    NotifyBannerAdFailedToLoad(message);
}

void AdMobNetworkHandler::DoLoadBannerAd() {
    if (bannerAdState == AdState::None) {
        CreateBanner();
    }
}

void AdMobNetworkHandler::DoShowBannerAd() {
    showBannerAd = true;
    switch (bannerAdState) {
        case AdState::Loaded:
            bannerView->Show();
            bannerAdState = AdState::Shown;
            NotifyBannerAdShown();
            return;
        case AdState::None:
            CreateBanner();
            return;
        default:
            Log(std::string("DoShowBannerAd: Nothing will happen because BannerAdState is: ") +
                AdStateName(bannerAdState));
    }
}

void AdMobNetworkHandler::DoHideBannerAd() {
    showBannerAd = false;
    if (bannerAdState == AdState::Shown) {
        bannerView->Hide();
        bannerAdState = AdState::Loaded;
        NotifyBannerAdHidden();
        return;
    }
    Log(std::string("DoHideBannerAd: Nothing will happen because BannerAdState is: ") +
        AdStateName(bannerAdState));
}

void AdMobNetworkHandler::DoLoadInterstitialAd() {
    if (!interstitialAd) {
        interstitialAd = host::AdSdk::Get().CreateInterstitial(Config().InterstitialPlacementId());
        interstitialAd->OnAdLoaded.Add(OnMainThread<>([this] { NotifyInterstitialAdLoaded(); }));
        interstitialAd->OnAdFailedToLoad.Add(OnMainThread<std::string>(
            [this](const std::string& message) { NotifyInterstitialAdFailedToLoad(message); }));
        interstitialAd->OnAdOpening.Add(OnMainThread<>([this] { NotifyInterstitialAdShown(); }));
        interstitialAd->OnAdClosed.Add(OnMainThread<>([this] { OnInterstitialClosed(); }));
    }
    NotifyInterstitialAdLoading();
    interstitialAd->LoadAd(CreateAdRequest());
}

void AdMobNetworkHandler::OnInterstitialClosed() {
    NotifyInterstitialAdClosed();
    PreLoadInterstitialAd();
}

void AdMobNetworkHandler::DoShowInterstitialAd() {
    NotifyInterstitialAdShowing();
    interstitialAd->Show();
}

void AdMobNetworkHandler::DoLoadRewardAd() {
    NotifyRewardAdLoading();
    rewardBasedVideo->LoadAd(CreateAdRequest(), Config().RewardPlacementId());
}

void AdMobNetworkHandler::OnRewardClosed() {
    NotifyRewardAdClosed();
    PreLoadRewardAd();
}

void AdMobNetworkHandler::DoShowRewardAd() {
    NotifyRewardAdShowing();
    rewardBasedVideo->Show();
}

float AdMobNetworkHandler::DoGetBannerHeightInPixels() {
    if (bannerHeight != 0) {
        return bannerHeight;
    }
    if (bannerView) {
        bannerHeight = bannerView->GetHeightInPixels();
    } else {
        // No banner yet: measure a throw-away one of the configured size.
        auto probe = host::AdSdk::Get().CreateBannerView(
            Config().BannerPlacementId(), ToSdkSize(Config().GetBannerSize()), host::AdPosition::Bottom);
        bannerHeight = probe->GetHeightInPixels();
        probe->Destroy();
    }
    return bannerHeight;
}

BannerPosition AdMobNetworkHandler::DoGetBannerPosition() {
    return Config().GetBannerPosition();
}

}  // namespace Larkspur
