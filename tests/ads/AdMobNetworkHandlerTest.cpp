// The AdMob handler over the local test network: start-up, the SDK thread hand-over, the banner
// state machine, full-screen ads and what each request asks for.
#include "ads/AdMobNetworkHandler.h"

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTestScene.h"
#include "host/platform/Display.h"
#include "host/services/LocalAdNetwork.h"
#include "host/services/LocalAdNetworkView.h"

namespace Larkspur::adstest {
namespace {

using host::LocalAdNetwork;

// Fixture for the handler as the manager drives it. Settings and network behaviour have to be set
// before StartManager, because that call already initializes the handler and sends the first load
// requests.
class AdMobTest : public AdsTest {
protected:
    LocalAdNetwork& network = LocalAdNetwork::Instance();

    // Picks the network for each kind of ad; "None" leaves a kind unserved, so it sends no
    // request. Both platforms get the same choice, which keeps the tests independent of the
    // platform whose settings are read.
    void OnlyKind(const char* banner, const char* interstitial, const char* reward) {
        Settings().androidSettings = Settings().iosSettings = PlatformSettings{banner, interstitial, reward};
    }
    void ShowBannerOnStart() {
        Settings().adMobConfig.androidConfig.showBannerOnStart = true;
        Settings().adMobConfig.iosConfig.showBannerOnStart = true;
    }
};

TEST_F(AdMobTest, StartUpPreloadsEveryKindAndLogsItsAppAndUnitIds) {
    ShowBannerOnStart();
    StartManager();
    Frames(3);
    // The order matters here. All three loads are requested during start-up, before any answer is
    // handled, so the "loading" lines come first. The banner then goes straight from loaded to
    // shown because of showBannerOnStart, while the other two kinds stop at Loaded and wait for a
    // show request.
    EXPECT_EQ(Lines("AdMob"), (std::vector<std::string>{
                                  "Initializing AdMob, App Id: test-app-0001",
                                  "Banner ads enabled, Unit Id: test-banner-0002",
                                  "Banner Ad loading",
                                  "Interstitial ads enabled, Unit Id: test-interstitial-0003",
                                  "Interstitial Ad loading",
                                  "Reward ads enabled, Unit Id: test-reward-0004",
                                  "Reward Ad loading",
                                  "Banner Ad loaded",
                                  "Showing banner ad",
                                  "Banner Ad shown",
                                  "Interstitial Ad loaded",
                                  "Reward Ad loaded",
                              }));
    EXPECT_EQ(network.AppId(), "test-app-0001");
    EXPECT_TRUE(network.IsBannerVisible());
    auto* ads = MobileAdsManager::Instance();
    EXPECT_EQ(ads->BannerAdState(), AdState::Shown);
    EXPECT_EQ(ads->InterstitialAdState(), AdState::Loaded);
    EXPECT_EQ(ads->RewardAdState(), AdState::Loaded);
}

TEST_F(AdMobTest, SdkCallbacksArriveOnTheirOwnThreadAndTakeEffectAtTheNextDrain) {
    // The delay keeps the request unanswered after StartManager, so the Loading state can be seen
    // before the answer comes.
    LocalAdNetwork::Configure({.loadDelaySeconds = 0.5f});
    OnlyKind("None", "None", "AdMob");
    MobileAdsManager* ads = StartManager();
    ASSERT_EQ(ads->RewardAdState(), AdState::Loading);

    std::mutex mutex;
    std::optional<std::thread::id> callbackThread;
    // Subscribes to the SDK's own object, not to the manager, so this lambda runs on the SDK's
    // thread. The mutex is needed because the test thread reads callbackThread while the worker
    // may be writing it.
    network.RewardBasedVideo()->OnAdLoaded.Add([&] {
        std::lock_guard lock(mutex);
        callbackThread = std::this_thread::get_id();
    });
    auto answered = [&] {
        std::lock_guard lock(mutex);
        return callbackThread.has_value();
    };
    int loadedEvents = 0;
    // A plain counter is enough, as the manager raises its event from the main-thread queue and
    // not from the worker.
    ads->OnRewardAdLoaded.Add([&loadedEvents] { ++loadedEvents; });

    // Stops at the first frame after which the answer is seen. Running on would drain the queue
    // and lose the moment between the SDK's answer and its effect; the limit of 8 frames keeps a
    // missing answer from hanging the test.
    for (int frame = 0; frame < 8 && !answered(); ++frame) {
        Frames(1);
    }
    ASSERT_TRUE(answered());  // the SDK has answered on its thread...
    {
        std::lock_guard lock(mutex);
        EXPECT_NE(*callbackThread, std::this_thread::get_id());
        EXPECT_EQ(*callbackThread, network.WorkerThreadId());
    }
    EXPECT_EQ(ads->RewardAdState(), AdState::Loading);  // ...but nothing has changed yet
    EXPECT_EQ(loadedEvents, 0);
    Frames(1);  // the main-thread queue drains
    EXPECT_EQ(ads->RewardAdState(), AdState::Loaded);
    EXPECT_EQ(loadedEvents, 1);
}

// Walks the banner through Loading, Loaded, Shown, back to Loaded and Shown again, checking that a
// request that does not fit the state is only logged.
TEST_F(AdMobTest, BannerStateMachine) {
    LocalAdNetwork::Configure({.loadDelaySeconds = 1});
    OnlyKind("AdMob", "None", "None");
    MobileAdsManager* ads = StartManager();
    AdNetworkHandler* banner = ads->BannerAdHandler();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->BannerAdState(), AdState::Loading);
    // Drops the start-up lines, so the expected list begins with the first show request.
    log.Clear();

    ads->ShowBannerAd();  // wanted, but still loading
    Frames(6);
    ads->HideBannerAd();
    ads->HideBannerAd();
    ads->ShowBannerAd();
    // The early show request does nothing at once but is remembered: the second "Showing banner
    // ad" comes from the load itself, with no new call by the test. Hiding returns the state to
    // Loaded, which is why the second hide has nothing to do and the last show works without
    // another load.
    EXPECT_EQ(Lines("AdMob"), (std::vector<std::string>{
                                  "Showing banner ad",
                                  "DoShowBannerAd: Nothing will happen because BannerAdState is: Loading",
                                  "Banner Ad loaded",
                                  "Showing banner ad",
                                  "Banner Ad shown",
                                  "Hiding banner ad",
                                  "Banner Ad hidden",
                                  "Hiding banner ad",
                                  "DoHideBannerAd: Nothing will happen because BannerAdState is: Loaded",
                                  "Showing banner ad",
                                  "Banner Ad shown",
                              }));
    EXPECT_EQ(banner->BannerAdState(), AdState::Shown);
    EXPECT_TRUE(network.IsBannerVisible());
    // Hiding keeps the view, so the final show reuses it instead of creating a second one.
    EXPECT_EQ(network.BannerViewsAlive(), 1);
}

TEST_F(AdMobTest, AFailedBannerIsDestroyedAndRetried) {
    LocalAdNetwork::Configure({.fill = host::LocalAdFill::NoFill});
    OnlyKind("AdMob", "None", "None");
    MobileAdsManager* ads = StartManager();
    int failures = 0;
    ads->OnBannerAdFailedToLoad.Add([&failures] { ++failures; });
    Frames(2);
    EXPECT_EQ(log.Texts(host::LogLevel::Error),
              std::vector<std::string>{"[AdMob] Banner Ad failed to load, error: No fill"});
    EXPECT_EQ(failures, 1);
    // A failure has to leave None, not Loading, since the shared load guard accepts a new request
    // only in None.
    EXPECT_EQ(ads->BannerAdState(), AdState::None);
    EXPECT_EQ(network.BannerViewsAlive(), 0);

    // Changed only after the first failure, so the retry is the request that succeeds.
    LocalAdNetwork::Configure({.fill = host::LocalAdFill::Fill});
    Frames(14);  // 3 s after the failure the retry loads a fresh banner, answered two frames later
    // Loaded and not Shown, because nobody has asked for the banner to be visible.
    EXPECT_EQ(ads->BannerAdState(), AdState::Loaded);
    // One view failed and was destroyed, the other came from the retry: two created, one alive.
    EXPECT_EQ(network.BannerViewsCreated(), 2);
    EXPECT_EQ(network.BannerViewsAlive(), 1);
}

TEST_F(AdMobTest, BannerHeightIsMeasuredOnceWithAThrowAwayBanner) {
    OnlyKind("AdMob", "None", "None");
    MobileAdsManager* ads = StartManager();
    // The pre-load made a banner already; measure a handler that has none.
    AdMobNetworkHandler fresh;
    // Must be set before Initialize, so that this handler does not load a banner of its own and
    // has to create one just to measure it.
    fresh.bannerAdsEnabled = false;
    fresh.Initialize();
    const int before = network.BannerViewsCreated();
    // Points become pixels at dpi / 160, so 50 * 320 / 160 = 100.
    EXPECT_FLOAT_EQ(fresh.GetBannerHeightInPixels(), 100);  // 50 points at 320 dpi
    EXPECT_EQ(network.BannerViewsCreated(), before + 1);
    EXPECT_EQ(network.BannerViewsAlive(), 1);  // only the manager's own banner is left
    // At this density a new measurement would give 50 * 160 / 160 = 50, so a result that is still
    // 100 proves that the first value was kept.
    host::Display::Set(1080, 1920, 160);
    EXPECT_FLOAT_EQ(fresh.GetBannerHeightInPixels(), 100);  // kept, not measured again
    EXPECT_EQ(network.BannerViewsCreated(), before + 1);
    EXPECT_FLOAT_EQ(ads->GetBannerHeightInPixels(), 50);  // measured on its live banner
    // The display is shared, so its density is put back before the test ends.
    host::Display::Set(1080, 1920, 320);
    EXPECT_EQ(ads->GetBannerPosition(), BannerPosition::Bottom);
}

TEST_F(AdMobTest, InterstitialClosesToNoneAndPreloadsTheNextOne) {
    OnlyKind("None", "AdMob", "None");
    MobileAdsManager* ads = StartManager();
    Frames(2);
    ASSERT_EQ(ads->InterstitialAdState(), AdState::Loaded);

    std::vector<std::string> seen;
    AdEvent finished;
    // Records the state as the callback sees it, which tells whether the handler leaves Shown
    // before or after calling back.
    finished.Add(
        [&] { seen.push_back(std::string("finished in ") + AdStateName(ads->InterstitialAdState())); });
    ads->OnInterstitialAdShowing.Add([&] { seen.push_back("showing"); });
    ads->OnInterstitialAdShown.Add([&] { seen.push_back("shown"); });
    ads->OnInterstitialAdClosed.Add([&] { seen.push_back("closed"); });
    ASSERT_TRUE(ads->ShowInterstitialAd(finished));
    // The request only starts the ad; Shown follows once the SDK's answer has been handled in a
    // later frame.
    EXPECT_EQ(ads->InterstitialAdState(), AdState::Showing);
    Frames(2);
    EXPECT_EQ(ads->InterstitialAdState(), AdState::Shown);
    ASSERT_TRUE(Click(host::LocalAdNetworkView::kCloseButtonName));
    Frames(2);
    // The state is already None when the callback for this one show runs, and the general closed
    // event comes after it. The load of the next ad starts later still, otherwise the callback
    // would have seen Loading.
    EXPECT_EQ(seen, (std::vector<std::string>{"showing", "shown", "finished in None", "closed"}));
    EXPECT_EQ(ads->InterstitialAdState(), AdState::Loading);  // the next one, at once
    // One request from start-up and one from the close.
    EXPECT_EQ(network.Requests().size(), 2u);
}

TEST_F(AdMobTest, RewardGrantsThroughBothCallbacksAndBlocksInterstitials) {
    OnlyKind("None", "AdMob", "AdMob");
    MobileAdsManager* ads = StartManager();
    Frames(2);
    std::vector<std::string> seen;
    AdEvent closed;
    closed.Add([&] { seen.push_back("closed callback"); });
    RewardAdGrantedEvent granted;
    // The cast prints the amount as "1"; to_string on a double would give "1.000000".
    granted.Add([&](const std::string& id, double amount) {
        seen.push_back("granted " + id + " " + std::to_string(int(amount)));
    });
    ads->OnRewardAdGranted.Add([&](const std::string&, double) { seen.push_back("granted event"); });
    ASSERT_TRUE(ads->ShowRewardAd(closed, granted));
    Frames(2);
    EXPECT_EQ(ads->RewardAdState(), AdState::Shown);
    log.Clear();
    // Full-screen ads exclude each other: while the reward ad is Shown, the interstitial request
    // is refused and returns false.
    EXPECT_FALSE(ads->ShowInterstitialAd());
    EXPECT_EQ(Lines("AdMob"),
              (std::vector<std::string>{"Showing interstitial ad",
                                        "Interstitial ad will not show because the reward ad is showing"}));

    EXPECT_FALSE(Click(host::LocalAdNetworkView::kCloseButtonName));  // counting down
    // Lets the countdown run out, after which the close button can be clicked.
    Frames(6);
    ASSERT_TRUE(Click(host::LocalAdNetworkView::kCloseButtonName));
    Frames(2);
    // The grant comes before the close, and the callback passed to ShowRewardAd comes before the
    // manager's event. RewardAdButton uses this same pair: the grant gives the hints and the close
    // hides the button.
    EXPECT_EQ(seen, (std::vector<std::string>{"granted reward 1", "granted event", "closed callback"}));
    EXPECT_EQ(ads->RewardAdState(), AdState::Loading);
}

// Checks how saved consent and the child setting end up in each request. Without a save, or with 1
// stored, no "npa" extra is sent; with 2 stored it is "1".
TEST_F(AdMobTest, RequestsCarryTestDevicesConsentAndChildTag) {
    struct Case {
        std::optional<int> stored;
        bool childDirected;
        std::optional<std::string> npa;
    };
    for (const Case& c :
         {Case{std::nullopt, false, std::nullopt}, Case{1, false, std::nullopt}, Case{2, true, "1"}}) {
        SCOPED_TRACE(c.stored.value_or(-1));
        // Each round expects exactly three requests, not three, six and nine, so nothing may carry
        // over from the case before.
        FreshScene();
        if (c.stored) {
            // Has to be written before StartManager, since the start-up requests already carry the
            // consent.
            WriteSave(*c.stored);
        }
        Settings().adMobConfig.isChildDirected = c.childDirected;
        Settings().adMobConfig.androidConfig.deviceTestIds = {"DEVICE-A", "DEVICE-B"};
        Settings().adMobConfig.iosConfig.deviceTestIds = {"DEVICE-A", "DEVICE-B"};
        StartManager();
        auto requests = network.Requests();
        ASSERT_EQ(requests.size(), 3u);
        for (const auto& r : requests) {
            EXPECT_EQ(r.request.TestDevices(), (std::vector<std::string>{"DEVICE-A", "DEVICE-B"}));
            EXPECT_EQ(r.request.Extra("npa"), c.npa);
            // When the setting is off the tag is left out altogether; an explicit false would fail
            // here.
            EXPECT_EQ(r.request.ChildDirected(), c.childDirected ? std::optional<bool>(true) : std::nullopt);
        }
        // Start-up asks in a fixed order: banner, interstitial, reward.
        EXPECT_EQ(requests[0].unitId, "test-banner-0002");
        EXPECT_EQ(requests[1].unitId, "test-interstitial-0003");
        EXPECT_EQ(requests[2].unitId, "test-reward-0004");
    }
}

TEST(AdMobMapping, SettingsMapOntoTheSdksSizesAndPositions) {
    EXPECT_EQ(ToSdkSize(BannerSize::SmartBanner), host::AdSize::SmartBanner);
    EXPECT_EQ(ToSdkSize(BannerSize::IABBanner), host::AdSize::IABBanner);
    EXPECT_EQ(ToSdkPosition(BannerPosition::TopLeft), host::AdPosition::TopLeft);
    EXPECT_EQ(ToSdkPosition(BannerPosition::BottomRight), host::AdPosition::BottomRight);
    // A number outside the known positions falls back to Bottom instead of being passed on to the
    // SDK.
    EXPECT_EQ(ToSdkPosition(static_cast<BannerPosition>(17)), host::AdPosition::Bottom);
}

}  // namespace
}  // namespace Larkspur::adstest
