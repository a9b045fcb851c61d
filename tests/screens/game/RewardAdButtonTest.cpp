/*
 * Checks when the reward button shows and what a press gives, against a local ad network with
 * fixed timings. Ads are configured before the scene starts, and time is then run just past or
 * just short of the load and reward delays. The button is visible only while an ad is loaded, so
 * it hides again once an ad has been shown and the next is loading.
 */
#include "screens/reward/RewardAdButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameScreensScene.h"
#include "ads/MobileAdsManager.h"
#include "ads/MobileAdsSettings.h"
#include "framework/popups/PopupManager.h"
#include "host/services/LocalAdNetwork.h"
#include "host/services/LocalAdNetworkView.h"
#include "host/ui/Button.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire::screentest {
namespace {

constexpr const char* kNoAdError =
    "[RewardAdButton] The reward button was clicked but there is no ad loaded to show.";

class RewardAdButtonTest : public GameScreensTest {
protected:
    // The scene is destroyed here because the base class would do so only after this body, when
    // the network configuration it ran with had already been reset.
    ~RewardAdButtonTest() override {
        scene.reset();
        host::LocalAdNetwork::ResetConfiguration();
    }

    // Rewarded ads only, answered half a second after each load, rewarding after a second.
    void EnableRewardAds() {
        auto settings = std::make_unique<MobileAdsSettings>();
        settings->adsEnabled = true;
        settings->androidSettings = settings->iosSettings = PlatformSettings{"None", "None", "AdMob"};
        AdMobConfig::Config config;
        config.appId = "test-app";
        config.rewardUnitId = "test-reward";
        settings->adMobConfig.androidConfig = settings->adMobConfig.iosConfig = config;
        // Hands over ownership of the settings, so they must be complete by this point.
        MobileAdsSettings::SetInstance(std::move(settings));
        host::LocalAdNetwork::Configure(
            {.fill = host::LocalAdFill::Fill, .loadDelaySeconds = 0.5f, .rewardSeconds = 1});
    }

    bool Visible() const { return rewardButton->GetNode().ActiveSelf(); }
    // Raises the click event directly, without finding the button on screen.
    void Press() { rewardButton->Button()->onClick.Invoke(); }
};

TEST_F(RewardAdButtonTest, StaysHiddenWhileAdsAreOff) {
    Start();
    EXPECT_EQ(ads->RewardAdState(), AdState::None);
    EXPECT_FALSE(Visible());
}

TEST_F(RewardAdButtonTest, APressWithNoAdLoadedHidesItUntilAnAdLoads) {
    EnableRewardAds();
    Start();
    ASSERT_EQ(ads->RewardAdState(), AdState::Loading);
    EXPECT_FALSE(Visible());
    rewardButton->GetNode().SetActive(true);  // shown by hand while the ad still loads
    Press();
    EXPECT_FALSE(Visible());
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, kNoAdError));
    // Just past the half-second load delay.
    Run(0.6f);
    EXPECT_EQ(ads->RewardAdState(), AdState::Loaded);
    EXPECT_TRUE(Visible());
}

TEST_F(RewardAdButtonTest, AWatchedAdGrantsExactlyTheSetHints) {
    EnableRewardAds();
    Start();
    Run(0.6f);
    ASSERT_TRUE(Visible());
    const int hints = game->HintAmount();
    Press();
    // Longer than the one second needed to earn the reward, so closing the ad now counts as
    // watched.
    Run(1.2f);
    // The network names one "reward"; the button gives its own three all the same.
    ASSERT_TRUE(Click(host::LocalAdNetworkView::kCloseButtonName));
    // Shorter than the load delay, so the next ad cannot be ready yet and the button is still
    // hidden below.
    Run(0.1f);
    EXPECT_EQ(game->HintAmount(), hints + 3);
    EXPECT_EQ(popups->OpenPopupIds(), std::vector<std::string>{"reward_ad_granted"});
    EXPECT_FALSE(Visible());  // closed; the next ad is loading
    Run(0.6f);
    EXPECT_TRUE(Visible());
}

TEST_F(RewardAdButtonTest, ClosingBeforeTheRewardGivesNothing) {
    EnableRewardAds();
    Start();
    Run(0.6f);
    const int hints = game->HintAmount();
    Press();
    // Well short of the one-second reward time, so the ad closes unearned.
    Run(0.3f);
    host::LocalAdNetwork::Instance().CloseFullScreenAd();
    Run(0.1f);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(game->HintAmount(), hints);
    EXPECT_TRUE(popups->OpenPopupIds().empty());
}

}  // namespace
}  // namespace Larkspur::Tanglewire::screentest
