// The handlers' shared rules: guarded requests, the show tables, notifications and consent; and
// the stub of the network that has no SDK.
#include "ads/AdNetworkHandler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/VantorAdsNetworkHandler.h"
#include "host/platform/Display.h"
#include "host/scene/Scene.h"
#include "support/LogCapture.h"

namespace Larkspur {
namespace {

// Records which network operations the base asked for.
struct FakeHandler : AdNetworkHandler {
    // Operations in the order the base asked for them. The load and show overrides only record and
    // never move a state, so a test sees just the base's own decisions.
    std::vector<std::string> calls;
    int consentUpdates = 0;

    std::string LogTag() const override { return "Fake"; }
    // Writes the base's states directly, which allows combinations that would otherwise need a
    // whole ad run to reach.
    void SetStates(AdState interstitial, AdState reward) {
        interstitialAdState_ = interstitial;
        rewardAdState_ = reward;
    }
    using AdNetworkHandler::NotifyBannerAdFailedToLoad;
    using AdNetworkHandler::NotifyInterstitialAdFailedToLoad;
    using AdNetworkHandler::NotifyRewardAdClosed;
    using AdNetworkHandler::NotifyRewardAdGranted;
    using AdNetworkHandler::NotifyRewardAdLoading;

protected:
    void DoInitialize() override {
        calls.push_back("Initialize");
        // The base leaves this flag to the network's own start-up; a handler that does not set it
        // here stays uninitialised and has its requests refused.
        isInitialized_ = true;
    }
    void DoLoadBannerAd() override { calls.push_back("LoadBanner"); }
    void DoShowBannerAd() override { calls.push_back("ShowBanner"); }
    void DoHideBannerAd() override { calls.push_back("HideBanner"); }
    void DoLoadInterstitialAd() override { calls.push_back("LoadInterstitial"); }
    void DoShowInterstitialAd() override { calls.push_back("ShowInterstitial"); }
    void DoLoadRewardAd() override { calls.push_back("LoadReward"); }
    void DoShowRewardAd() override { calls.push_back("ShowReward"); }
    void ConsentStatusUpdated() override { ++consentUpdates; }
    // Differs from 0, the answer of an uninitialised handler, so a test can tell whether the base
    // got as far as asking the network.
    float DoGetBannerHeightInPixels() override { return 42; }
    BannerPosition DoGetBannerPosition() override { return BannerPosition::TopLeft; }
};

// Brings a handler past both guards, initialised and serving every kind. The list is cleared
// because Initialize records itself, and the tests compare the whole list.
void ServeEverything(FakeHandler& h) {
    h.bannerAdsEnabled = h.interstitialAdsEnabled = h.rewardAdsEnabled = true;
    h.Initialize();
    h.calls.clear();
}

// Runs the show rules for both full-screen kinds as a table of states against log line, result and
// network operation.
TEST(AdNetworkHandler, ShowRequestsAnswerByState) {
    struct Case {
        bool reward;  // which kind is asked for
        AdState interstitial, rewardState;
        std::string line;  // after "Showing ... ad"; "" for none
        bool result;
        std::string call;  // the network operation asked for, "" for none
    };
    using S = AdState;
    // Only a kind that is itself Loaded, with the other kind neither Showing nor Shown, returns
    // true. None also returns false but starts a load on the way, whereas Loading and Wait refuse
    // without asking the network for anything. The rows for the reward ad mirror those for the
    // interstitial.
    const std::vector<Case> cases = {
        {false, S::None, S::None,
         "Interstitial ad will not show because there is no loaded interstitial ad to show, loading one now",
         false, "LoadInterstitial"},
        {false, S::Loading, S::None,
         "Interstitial ad will not show because there is no loaded interstitial ad to show, the interstitial "
         "ad is "
         "currently being loaded",
         false, ""},
        {false, S::Loaded, S::None, "", true, "ShowInterstitial"},
        {false, S::Showing, S::None, "Interstitial ad is about to show", false, ""},
        {false, S::Shown, S::None, "Interstitial ad is already showing", false, ""},
        {false, S::Wait, S::None, "Interstitial ad will not show because the AdState is set to Wait", false,
         ""},
        {false, S::Loaded, S::Showing, "Interstitial ad will not show because the reward ad is showing",
         false, ""},
        {false, S::Loaded, S::Shown, "Interstitial ad will not show because the reward ad is showing", false,
         ""},
        {true, S::None, S::None,
         "Reward ad will not show because there is no loaded reward ad to show, loading one now", false,
         "LoadReward"},
        {true, S::None, S::Loading,
         "Reward ad will not show because there is no loaded reward ad to show, the reward ad is currently "
         "being "
         "loaded",
         false, ""},
        {true, S::None, S::Loaded, "", true, "ShowReward"},
        {true, S::None, S::Showing, "Reward ad is about to show", false, ""},
        {true, S::None, S::Shown, "Reward ad is already showing", false, ""},
        {true, S::None, S::Wait, "Reward ad will not show because the AdState is set to Wait", false, ""},
        {true, S::Showing, S::Loaded, "Reward ad will not show because the interstitial ad is showing", false,
         ""},
        {true, S::Shown, S::Loaded, "Reward ad will not show because the interstitial ad is showing", false,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reward ? "reward " : "interstitial ") + AdStateName(c.interstitial) + "/" +
                     AdStateName(c.rewardState));
        // A new handler for each row, so that no state or recorded call leaks into the next.
        FakeHandler h;
        ServeEverything(h);
        h.SetStates(c.interstitial, c.rewardState);
        // Created after the set-up, so the lines logged by Initialize are not captured.
        testsupport::LogCapture log;
        const bool shown = c.reward ? h.ShowRewardAd() : h.ShowInterstitialAd();
        // The "Showing" line is logged before the state is looked at, so it also appears for
        // requests that are then refused.
        std::vector<std::string> lines{c.reward ? "[Fake] Showing reward ad"
                                                : "[Fake] Showing interstitial ad"};
        if (!c.line.empty()) {
            lines.push_back("[Fake] " + c.line);
        }
        EXPECT_EQ(log.Texts(), lines);
        EXPECT_EQ(shown, c.result);
        // Compares the full list, so an extra load or show fails the test as well as a missing
        // one.
        EXPECT_EQ(h.calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
    }
}

// Checks the two conditions in front of each request, an initialised handler and a kind selected
// for this network, and then the extra rule that loads need the state None.
TEST(AdNetworkHandler, RequestsAreGuardedWithTheirErrors) {
    struct Case {
        const char* name;
        bool initialized, served;
        std::vector<std::string> lines;
    };
    // Turns the name in a table row into the call. A name without its own branch ends up at
    // ShowRewardAd, so a new request in the table needs a branch here too.
    auto run = [](FakeHandler& h, const char* name) -> bool {
        std::string n = name;
        if (n == "LoadBannerAd") {
            return h.LoadBannerAd();
        }
        if (n == "ShowBannerAd") {
            // The comma drops whatever the call yields and answers false, which lets banner
            // requests share the EXPECT_FALSE below.
            return h.ShowBannerAd(), false;
        }
        if (n == "HideBannerAd") {
            return h.HideBannerAd(), false;
        }
        if (n == "LoadInterstitialAd") {
            return h.LoadInterstitialAd();
        }
        if (n == "LoadRewardAd") {
            return h.LoadRewardAd();
        }
        if (n == "ShowInterstitialAd") {
            return h.ShowInterstitialAd();
        }
        return h.ShowRewardAd();
    };
    // Each row breaks exactly one of the two conditions, so the expected message shows which guard
    // refused the request.
    const std::vector<Case> cases = {
        {"LoadBannerAd",
         false,
         true,
         {"[Fake] Cannot show banner, network handler has not been initialized"}},
        {"LoadBannerAd",
         true,
         false,
         {"[Fake] Cannot show banner, banner ads have not been selected for this ad network"}},
        {"ShowBannerAd",
         false,
         true,
         {"[Fake] Showing banner ad", "[Fake] Cannot show banner, network handler has not been initialized"}},
        {"HideBannerAd",
         false,
         true,
         {"[Fake] Hiding banner ad",
          "[Fake] Cannot show/hide banner, network handler has not been initialized"}},
        {"HideBannerAd",
         true,
         false,
         {"[Fake] Hiding banner ad",
          "[Fake] Cannot show/hide banner, banner ads have not been selected for this ad network"}},
        {"LoadInterstitialAd",
         false,
         true,
         {"[Fake] Cannot pre-load interstitial ad, network handler has not been initialized"}},
        {"LoadInterstitialAd",
         true,
         false,
         {"[Fake] Cannot pre-load interstitial ad, interstitial ads have not been selected for this ad "
          "network"}},
        {"LoadRewardAd",
         false,
         true,
         {"[Fake] Cannot pre-load reward ad, network handler has not been initialized"}},
        {"LoadRewardAd",
         true,
         false,
         {"[Fake] Cannot pre-load reward ad, reward ads have not been selected for this ad network"}},
        {"ShowInterstitialAd",
         true,
         false,
         {"[Fake] Showing interstitial ad",
          "[Fake] Cannot show interstitial ad, interstitial ads have not been selected for this ad network"}},
        {"ShowRewardAd",
         false,
         true,
         {"[Fake] Showing reward ad",
          "[Fake] Cannot show reward ad, network handler has not been initialized"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.initialized ? " initialised" : "") +
                     (c.served ? " served" : ""));
        FakeHandler h;
        // Set before Initialize, in the same order as in ServeEverything.
        h.bannerAdsEnabled = h.interstitialAdsEnabled = h.rewardAdsEnabled = c.served;
        if (c.initialized) {
            h.Initialize();
        }
        h.calls.clear();
        testsupport::LogCapture log;
        EXPECT_FALSE(run(h, c.name));
        // The "Showing" and "Hiding" lines are not errors; only the guard's refusal is, so there
        // is one error even in rows that expect two lines.
        EXPECT_EQ(log.Texts(host::LogLevel::Error).size(), 1u);
        EXPECT_EQ(log.Texts(), c.lines);
        // The guard has to stop the request before the network is asked for anything.
        EXPECT_TRUE(h.calls.empty());
    }

    FakeHandler h;
    ServeEverything(h);
    // Both guards are passed now, so what refuses the loads is the state: an ad that is ready or
    // on its way must not be requested twice.
    h.SetStates(AdState::Loaded, AdState::Loading);
    testsupport::LogCapture log;
    EXPECT_FALSE(h.LoadInterstitialAd());
    EXPECT_FALSE(h.LoadRewardAd());
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "[Fake] Interstitial ad will not be pre-loaded because the AdState is not None, "
                  "AdState: Loaded",
                  "[Fake] Reward ad will not be pre-loaded because the AdState is not None, AdState: "
                  "Loading"}));
    EXPECT_EQ(h.GetBannerHeightInPixels(), 42);
    FakeHandler fresh;
    // Without the guard this would be the fake's 42.
    EXPECT_EQ(fresh.GetBannerHeightInPixels(), 0);  // not initialised yet
}

TEST(AdNetworkHandler, NotificationsLogMoveStatesAndRaiseEvents) {
    FakeHandler h;
    ServeEverything(h);
    testsupport::LogCapture log;
    h.NotifyBannerAdFailedToLoad("");
    h.NotifyInterstitialAdFailedToLoad("No fill");
    EXPECT_EQ(log.Texts(host::LogLevel::Error),
              (std::vector<std::string>{"[Fake] Banner Ad failed to load",
                                        "[Fake] Interstitial Ad failed to load, error: No fill"}));

    // A close that arrives while the next ad already loads leaves that load alone.
    int closed = 0;
    h.OnRewardAdClosed.Add([&closed] { ++closed; });
    // Moves the reward state to Loading, as if the next request had gone out before the close was
    // reported.
    h.NotifyRewardAdLoading();
    h.NotifyRewardAdClosed();
    EXPECT_EQ(h.RewardAdState(), AdState::Loading);
    // The ordinary close, where Shown goes back to None. The event is raised for both closes, even
    // the one that left the state alone, so the count ends at 2.
    h.SetStates(AdState::None, AdState::Shown);
    h.NotifyRewardAdClosed();
    EXPECT_EQ(h.RewardAdState(), AdState::None);
    EXPECT_EQ(closed, 2);

    std::string grantedId;
    double grantedAmount = 0;
    h.OnRewardAdGranted.Add([&](const std::string& id, double amount) {
        grantedId = id;
        grantedAmount = amount;
    });
    log.Clear();
    // The amount is logged in its short form, "2.5", and reaches the listener unrounded as a
    // double.
    h.NotifyRewardAdGranted("coins", 2.5);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{
                               "[Fake] Reward Ad reward granted, rewardId: coins, rewardAmount: 2.5"});
    EXPECT_EQ(grantedId, "coins");
    EXPECT_EQ(grantedAmount, 2.5);
}

TEST(AdNetworkHandler, OnlyAChangedConsentReachesTheNetwork) {
    FakeHandler idle;
    idle.SetConsentStatus(ConsentType::Personalized);  // stored, but the network is not up yet
    EXPECT_EQ(idle.consentUpdates, 0);
    EXPECT_EQ(idle.GetConsentStatus(), ConsentType::Personalized);

    FakeHandler h;
    ServeEverything(h);
    // A new handler already starts at Unknown, so this sets nothing new and the network is not
    // told.
    h.SetConsentStatus(ConsentType::Unknown);
    EXPECT_EQ(h.consentUpdates, 0);
    h.SetConsentStatus(ConsentType::NonPersonalized);
    // The repeat is ignored: of three calls on this handler only the first NonPersonalized one
    // counts.
    h.SetConsentStatus(ConsentType::NonPersonalized);
    EXPECT_EQ(h.consentUpdates, 1);
}

// Opens the network's own height calculation to the test, because the public
// GetBannerHeightInPixels answers 0 for a handler that never becomes initialised.
struct ExposedVantor : VantorAdsNetworkHandler {
    using VantorAdsNetworkHandler::DoGetBannerHeightInPixels;
};

// The stub logs its start-up but never reports itself initialised, so the shared guards turn
// requests away.
TEST(VantorAdsNetworkHandler, StaysUninitialisedAndReportsAFiftyPointBanner) {
    host::Scene scene;
    auto settings = std::make_unique<MobileAdsSettings>();
    // Both platforms get the same position, so the result does not depend on which configuration
    // is read.
    settings->vantorAdsConfig.androidConfig.bannerPosition = BannerPosition::TopRight;
    settings->vantorAdsConfig.iosConfig.bannerPosition = BannerPosition::TopRight;
    // Installed before the handler is used, as the position it reports below comes from these
    // settings.
    MobileAdsSettings::SetInstance(std::move(settings));

    ExposedVantor h;
    h.bannerAdsEnabled = true;
    testsupport::LogCapture log;
    h.Initialize();
    EXPECT_FALSE(h.IsInitialized());
    EXPECT_FALSE(h.LoadBannerAd());
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[VantorAds] Initializing Vantor Ads",
                               "[VantorAds] Vantor Ads has not been setup in Mobile Ads Settings",
                               "[VantorAds] Cannot show banner, network handler has not been initialized"}));
    // The first of the three lines is plain information; the missing set-up and the refused load
    // are the errors.
    EXPECT_EQ(log.Texts(host::LogLevel::Error).size(), 2u);
    // Position and height differ for an uninitialised handler: the position is still answered from
    // the settings, the height is 0.
    EXPECT_EQ(h.GetBannerPosition(), BannerPosition::TopRight);
    EXPECT_EQ(h.GetBannerHeightInPixels(), 0);

    struct Case {
        float dpi, pixels;
    };
    // 2.5 and 7.5 land on the even neighbour.
    for (Case c : {Case{320, 100}, Case{160, 50}, Case{8, 2}, Case{24, 8}}) {
        // The expected pixels are 50 * dpi / 160, rounded. At 8 dpi that is 2.5, which becomes 2
        // where rounding halves up would give 3; at 24 dpi it is 7.5, which becomes 8 either way.
        host::Display::Set(1080, 1920, c.dpi);
        EXPECT_EQ(h.DoGetBannerHeightInPixels(), c.pixels) << c.dpi;
    }
    // Puts the shared display back to 320 dpi, so the last density of the loop does not reach
    // later tests.
    host::Display::Set(1080, 1920, 320);
}

}  // namespace
}  // namespace Larkspur
