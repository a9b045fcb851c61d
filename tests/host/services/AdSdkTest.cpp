/*
 * Drives the local ad network through whole ad lifecycles and checks what it reports, what it
 * draws and when. The tests share one network instance and its process-wide configuration, so the
 * fixture resets that configuration before and after each test. Time moves only through
 * Scene::Tick in quarter-second frames, which lets a delay be checked to the exact frame.
 * Callbacks arrive on the network's own thread and are collected in a locked Calls list, which the
 * test thread compares after ticking. Handlers are therefore added before LoadAd, and frames are
 * run before a callback's result is expected.
 */
#include "host/services/AdSdk.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "host/platform/Display.h"
#include "host/platform/Platform.h"
#include "host/scene/Scene.h"
#include "host/services/LocalAdNetwork.h"
#include "host/services/LocalAdNetworkView.h"
#include "host/time/FrameRequests.h"
#include "host/ui/Button.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/Text.h"

namespace host {
namespace {

constexpr float kFrame = 0.25f;

// Everything the SDK thread reported, read by the test between frames.
struct Calls {
    // Guards both lists. Add pushes to them under one lock, so events[i] and threads[i] describe
    // the same callback.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    void Add(std::string what) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy, so the test can compare it while the network's thread goes on adding.
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
};

class LocalAdNetworkTest : public ::testing::Test {
protected:
    LocalAdNetworkTest() {
        LocalAdNetwork::ResetConfiguration();
        // With quarter-second frames, a load is answered on the second frame and a rewarded
        // countdown takes four.
        LocalAdNetwork::Configure(
            {.fill = LocalAdFill::Fill, .loadDelaySeconds = 0.5f, .rewardSeconds = 1.0f});
        Display::Set(1080, 1920, 320);
    }
    ~LocalAdNetworkTest() override { LocalAdNetwork::ResetConfiguration(); }

    LocalAdNetwork& network = LocalAdNetwork::Instance();
    Scene scene;
    Calls calls;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Tick(kFrame);
        }
    }

    // The handlers go on before the load. The two frames add up to the 0.5 s load delay, so the ad
    // comes back already answered.
    std::shared_ptr<InterstitialAd> LoadedInterstitial() {
        auto ad = network.CreateInterstitial("unit-i");
        ad->OnAdOpening.Add([this] { calls.Add("opening"); });
        ad->OnAdClosed.Add([this] { calls.Add("closed"); });
        ad->LoadAd(AdRequest::Builder().Build());
        Frames(2);
        return ad;
    }

    // Null while no full-screen ad is on screen. The node is looked up afresh on each call because
    // the panel comes and goes with the ad.
    Button* CloseButton() const {
        Node* node = scene.FindNode(LocalAdNetworkView::kCloseButtonName);
        return node != nullptr ? node->GetComponent<Button>() : nullptr;
    }
};

TEST_F(LocalAdNetworkTest, LoadsAnswerAfterTheDelayOnTheNetworksOwnThread) {
    struct Case {
        LocalAdFill fill;
        std::string expected;
    };
    for (const Case& c : {Case{LocalAdFill::Fill, "loaded"}, Case{LocalAdFill::NoFill, "failed: No fill"},
                          Case{LocalAdFill::Error, "failed: Network error"}}) {
        SCOPED_TRACE(LocalAdFillName(c.fill));
        // Names only the fill. The checks below still count on a 0.5 s load delay.
        LocalAdNetwork::Configure({.fill = c.fill});
        // Declared before the ad so that it is destroyed after it, since the ad's handlers hold a
        // reference to it.
        Calls seen;
        auto ad = network.CreateInterstitial("unit-i");
        ad->OnAdLoaded.Add([&seen] { seen.Add("loaded"); });
        ad->OnAdFailedToLoad.Add([&seen](const std::string& message) { seen.Add("failed: " + message); });
        ad->LoadAd(AdRequest::Builder().Build());

        scene.Tick(kFrame);  // 0.25 s of the 0.5 s delay
        EXPECT_TRUE(seen.Events().empty());
        scene.Tick(kFrame);
        // Checked straight after Tick with no waiting, so a due answer must have been handed over
        // by the time Tick returns.
        ASSERT_EQ(seen.Events(), std::vector<std::string>{c.expected});
        // Reading threads without the lock works here: Events() has just taken the lock and seen
        // the event, and Add pushed the thread id in that same locked step.
        EXPECT_NE(seen.threads[0], std::this_thread::get_id());
        EXPECT_EQ(seen.threads[0], network.WorkerThreadId());
        EXPECT_EQ(ad->IsLoaded(), c.fill == LocalAdFill::Fill);
    }
}

// At namespace scope because the wake handler captures nothing, and atomic so that a wake may come
// from another thread.
std::atomic<int> wakes{0};

TEST_F(LocalAdNetworkTest, AnAnswerOnItsWayWakesAndTimesAPageThatRests) {
    wakes = 0;
    Platform::SetWakeHandler([] { ++wakes; });
    (void)FrameRequests::Take();
    auto ad = network.CreateInterstitial("unit-i");
    ad->LoadAd(AdRequest::Builder().Build());  // answers 0.5 s of game time from now
    EXPECT_GE(wakes.load(), 1);
    scene.Tick(kFrame);
    // The time asked for is when the answer is due, counted from the load: still 0.5 after one
    // frame, not the 0.25 s that remain.
    EXPECT_DOUBLE_EQ(FrameRequests::Take(), 0.5);
    scene.Tick(kFrame);  // answered: nothing more is due
    EXPECT_EQ(FrameRequests::Take(), FrameRequests::kNone);
    // The handler is global, so it is taken off before other tests run.
    Platform::SetWakeHandler(nullptr);
}

TEST_F(LocalAdNetworkTest, RecordsWhatEachRequestAsked) {
    auto banner = network.CreateBannerView("unit-b", AdSize::Banner, AdPosition::Bottom);
    // Test devices add up, while an extra given twice keeps one entry with the later value: "npa"
    // ends as "1".
    banner->LoadAd(AdRequest::Builder()
                       .AddTestDevice("device-1")
                       .AddTestDevice("device-2")
                       .AddExtra("npa", "0")
                       .AddExtra("npa", "1")
                       .TagForChildDirectedTreatment(true)
                       .Build());
    network.RewardBasedVideo()->LoadAd(AdRequest::Builder().Build(), "unit-r");

    // No frame has run yet, so a request is recorded when LoadAd is called, not when it is
    // answered.
    auto requests = network.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, LocalAdKind::Banner);
    EXPECT_EQ(requests[0].unitId, "unit-b");
    EXPECT_EQ(requests[0].request.TestDevices(), (std::vector<std::string>{"device-1", "device-2"}));
    EXPECT_EQ(requests[0].request.Extras().size(), 1u);
    EXPECT_EQ(requests[0].request.Extra("npa"), "1");
    EXPECT_EQ(requests[0].request.ChildDirected(), true);
    EXPECT_EQ(requests[1].kind, LocalAdKind::Reward);
    EXPECT_EQ(requests[1].unitId, "unit-r");
    EXPECT_FALSE(requests[1].request.Extra("npa").has_value());
    // Never having set the tag stays distinct from having set it to false.
    EXPECT_FALSE(requests[1].request.ChildDirected().has_value());
}

TEST_F(LocalAdNetworkTest, InterstitialShowsOurPanelAndClosesFromItsButton) {
    auto unloaded = network.CreateInterstitial("unit-x");
    unloaded->Show();
    EXPECT_FALSE(network.FullScreenAd().has_value());

    auto ad = LoadedInterstitial();
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // Showing uses up the loaded ad; another show would need another load.
    EXPECT_FALSE(ad->IsLoaded());
    Node* panel = scene.FindNode(LocalAdNetworkView::kPanelName);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FindChild("test_ad_title")->GetComponent<Text>()->text, "Test advertisement");
    scene.Tick(kFrame);
    EXPECT_EQ(calls.Events(), std::vector<std::string>{"opening"});

    // A real tap on the close button: the network's canvas is above everything.
    PointerRouter router(scene);
    Vec2 centre = CloseButton()->Transform().WorldRect().Center();
    router.Press(0, centre);
    router.Release(0, centre);
    // The release ends the ad at once, but the panel's removal and the closed event are only
    // checked after the next frame.
    EXPECT_FALSE(network.FullScreenAd().has_value());
    scene.Tick(kFrame);
    EXPECT_EQ(scene.FindNode(LocalAdNetworkView::kPanelName), nullptr);
    EXPECT_EQ(calls.Events(), (std::vector<std::string>{"opening", "closed"}));
}

TEST_F(LocalAdNetworkTest, RewardedAdCountsDownAndRewardsBeforeItMayClose) {
    auto video = network.RewardBasedVideo();
    // There is one shared rewarded video, which is why its unit id is passed to LoadAd and not
    // fixed at creation.
    EXPECT_EQ(video, network.RewardBasedVideo());
    video->OnAdRewarded.Add(
        [this](const AdReward& r) { calls.Add(r.type + " " + std::to_string(int(r.amount))); });
    video->OnAdClosed.Add([this] { calls.Add("closed"); });
    video->LoadAd(AdRequest::Builder().Build(), "unit-r");
    Frames(2);
    video->Show();

    // Invoking onClick directly bypasses the router and the interactable flag, so the close
    // handler itself has to refuse during the countdown.
    CloseButton()->onClick.Invoke();  // still counting down: the button is not live yet
    EXPECT_FALSE(CloseButton()->interactable);
    EXPECT_TRUE(network.FullScreenAd().has_value());
    // Four frames make up the 1 s countdown and the fifth delivers the callback.
    Frames(5);  // 1 s countdown, then the reward's delivery
    EXPECT_EQ(calls.Events(), std::vector<std::string>{"reward 1"});
    ASSERT_TRUE(CloseButton()->interactable);
    CloseButton()->onClick.Invoke();
    scene.Tick(kFrame);
    EXPECT_EQ(calls.Events(), (std::vector<std::string>{"reward 1", "closed"}));
}

TEST_F(LocalAdNetworkTest, ClosingARewardedAdEarlyGivesNoReward) {
    auto video = network.RewardBasedVideo();
    video->OnAdRewarded.Add([this](const AdReward&) { calls.Add("rewarded"); });
    video->OnAdClosed.Add([this] { calls.Add("closed"); });
    video->LoadAd(AdRequest::Builder().Build(), "unit-r");
    Frames(2);
    video->Show();
    network.CloseFullScreenAd();
    // Two seconds, twice the countdown, so a reward that was still running after the close would
    // show up.
    Frames(8);
    EXPECT_EQ(calls.Events(), std::vector<std::string>{"closed"});
}

TEST_F(LocalAdNetworkTest, BannerStripFollowsShowHideAndTheReportedHeight) {
    struct Case {
        AdPosition position;
        // World y grows upwards, so a 100 px strip at the top of a 1920 px display has its bottom
        // at 1820.
        float expectedY;  // bottom of the strip, display pixels
    };
    for (const Case& c : {Case{AdPosition::Bottom, 0}, Case{AdPosition::Top, 1920 - 100}}) {
        SCOPED_TRACE(AdPositionName(c.position));
        auto banner = network.CreateBannerView("unit-b", AdSize::Banner, c.position);
        EXPECT_FLOAT_EQ(banner->GetHeightInPixels(), 100);  // 50 points at 320 dpi
        banner->Show();
        banner->LoadAd(AdRequest::Builder().Build());
        EXPECT_FALSE(network.IsBannerVisible());  // shown but not answered yet
        Frames(2);
        ASSERT_TRUE(network.IsBannerVisible());
        Node* strip = scene.FindNode(LocalAdNetworkView::kBannerName);
        ASSERT_NE(strip, nullptr);
        Rect world = strip->Transform().WorldRect();
        EXPECT_FLOAT_EQ(world.height, 100);
        EXPECT_FLOAT_EQ(world.width, 640);  // 320 points
        EXPECT_FLOAT_EQ(world.y, c.expectedY);

        banner->Hide();
        scene.Tick(kFrame);
        EXPECT_EQ(scene.FindNode(LocalAdNetworkView::kBannerName), nullptr);
        // Hiding keeps the loaded ad: showing again makes it visible at once, without another load
        // or frame.
        banner->Show();
        EXPECT_TRUE(network.IsBannerVisible());
        banner->Destroy();
        scene.Tick(kFrame);
        EXPECT_FALSE(network.IsBannerVisible());
        EXPECT_EQ(scene.FindNode(LocalAdNetworkView::kBannerName), nullptr);
        // Destroy ends the view for this count even though the test still holds its pointer.
        EXPECT_EQ(network.BannerViewsAlive(), 0);
    }
    // One view per pass of the loop; destroying a view does not lower this total.
    EXPECT_EQ(network.BannerViewsCreated(), 2);
}

// Values are merged field by field: the app's, then the settings', then the default. Here the fill
// comes from Configure, the delay of 2 s from ApplySettings because the app left it out, and the
// reward time from neither. Without the fixture, the test has to reset the shared configuration
// itself at both ends.
TEST(LocalAdNetworkSettings, AppValuesWinOverTheAdSettings) {
    LocalAdNetwork::ResetConfiguration();
    auto& network = LocalAdNetwork::Instance();
    EXPECT_EQ(network.Fill(), LocalAdFill::Fill);
    LocalAdNetwork::ApplySettings({.fill = LocalAdFill::Error, .loadDelaySeconds = 2.0f});
    LocalAdNetwork::Configure({.fill = LocalAdFill::NoFill});
    EXPECT_EQ(network.Fill(), LocalAdFill::NoFill);
    EXPECT_FLOAT_EQ(network.LoadDelaySeconds(), 2.0f);
    EXPECT_FLOAT_EQ(network.RewardSeconds(), LocalAdNetwork::kDefaultRewardSeconds);
    LocalAdNetwork::ResetConfiguration();

    for (auto fill : {LocalAdFill::Fill, LocalAdFill::NoFill, LocalAdFill::Error}) {
        EXPECT_EQ(ParseLocalAdFill(LocalAdFillName(fill)), fill);
    }
    // Parsing is exact: the round trip above accepts the network's own name for this value, and a
    // different spelling gives no value.
    EXPECT_FALSE(ParseLocalAdFill("Fill").has_value());
}

}  // namespace
}  // namespace host
