// The ad manager's routing, retries, stored callbacks and instance rules.
#include "ads/MobileAdsManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsTestScene.h"
#include "ads/AdsDebugState.h"
#include "framework/save/SaveManager.h"
#include "host/services/Json.h"
#include "host/services/LocalAdNetwork.h"
#include "host/time/Clock.h"

namespace Larkspur::adstest {
namespace {

using host::LocalAdNetwork;

class ManagerTest : public AdsTest {
protected:
    // Gives both platforms the same networks, so a test does not depend on which platform's
    // settings are picked. "None" switches a kind off. Call it before StartManager, where the
    // handlers are created.
    void Networks(const char* banner, const char* interstitial, const char* reward) {
        Settings().androidSettings = Settings().iosSettings = PlatformSettings{banner, interstitial, reward};
    }
};

TEST_F(ManagerTest, OneHandlerServesTwoKindsAndAMissingKindAnswersNeutrally) {
    Networks("None", "AdMob", "AdMob");
    MobileAdsManager* ads = StartManager();
    ASSERT_TRUE(ads->IsInitialized());
    EXPECT_EQ(ads->BannerAdHandler(), nullptr);
    ASSERT_NE(ads->InterstitialAdHandler(), nullptr);
    // Kinds set to the same network share one handler object, so this compares pointers and not
    // just network names.
    EXPECT_EQ(ads->InterstitialAdHandler(), ads->RewardAdHandler());
    EXPECT_FALSE(ads->AreBannerAdsEnabled());
    // With no banner handler the getters still answer: the position falls back to Bottom, the
    // height to 0 and the state to None.
    EXPECT_EQ(ads->GetBannerPosition(), BannerPosition::Bottom);
    EXPECT_EQ(ads->GetBannerHeightInPixels(), 0);
    EXPECT_EQ(ads->BannerAdState(), AdState::None);

    log.Clear();
    ads->LoadBannerAd();
    ads->ShowBannerAd();
    ads->HideBannerAd();
    // One warning for each of the three calls, load, show and hide, in the same words.
    EXPECT_EQ(log.Texts(host::LogLevel::Warning),
              std::vector<std::string>(3, "[MobileAdsManager] Banner ads are not enabled"));
}

TEST_F(ManagerTest, AnUnknownNetworkDisablesOnlyItsKind) {
    Networks("Bogus", "AdMob", "None");
    MobileAdsManager* ads = StartManager();
    // The list holds the banner's error alone: "None" for the reward kind is a valid choice and
    // reports nothing.
    EXPECT_EQ(
        log.Texts(host::LogLevel::Error),
        std::vector<std::string>{
            "[MobileAdsManager] Could not create banner AdNetworkHandler: Unknown ad network id: Bogus"});
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_EQ(ads->BannerAdHandler(), nullptr);
    Frames(2);
    EXPECT_EQ(ads->InterstitialAdState(), AdState::Loaded);

    log.Clear();
    EXPECT_FALSE(ads->ShowRewardAd());
    // Read without a level filter, so the refusal must be the sole line logged at any level.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"[MobileAdsManager] Reward ads are not enabled"});
}

TEST_F(ManagerTest, RequestsBeforeInitialisationAreIgnoredSilently) {
    // Consent is required and no file was written, so the manager exists but stays uninitialised
    // for the whole test.
    Settings().consentSetting = ConsentSetting::RequireAll;
    MobileAdsManager* ads = StartManager();
    ASSERT_FALSE(ads->IsInitialized());
    log.Clear();
    ads->LoadBannerAd();
    ads->ShowBannerAd();
    ads->HideBannerAd();
    ads->LoadInterstitialAd();
    ads->LoadRewardAd();
    EXPECT_FALSE(ads->ShowInterstitialAd());
    EXPECT_FALSE(ads->ShowRewardAd());
    EXPECT_EQ(ads->GetBannerHeightInPixels(), 0);
    // Unlike a kind that is switched off, which warns once initialised, an early request leaves no
    // line, and no request reaches the network.
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_TRUE(LocalAdNetwork::Instance().Requests().empty());
}

TEST_F(ManagerTest, FailedLoadsAreRetriedEveryRetryWaitTime) {
    // Set before StartManager because the first load is asked for during start-up.
    LocalAdNetwork::Configure({.fill = host::LocalAdFill::Error});
    Networks("None", "None", "AdMob");
    MobileAdsManager* ads = StartManager();
    std::vector<double> loads, failures;
    // Start-up's own load came before this subscription, so loads[i] is the retry that answers
    // failures[i].
    ads->OnRewardAdLoading.Add([&loads] { loads.push_back(host::Time::Now()); });
    ads->OnRewardAdFailedToLoad.Add([&failures] { failures.push_back(host::Time::Now()); });
    Frames(48);  // 12 s: a failure every 3.5 s (3 s of waiting, then the answer and its hand-over)

    ASSERT_GE(failures.size(), 3u);
    ASSERT_GE(loads.size(), 3u);
    // The last failure may still be waiting for its retry when the frames run out, so it is left
    // out of the pairing.
    for (size_t i = 0; i + 1 < failures.size() && i < loads.size(); ++i) {
        // Exact equality works because frames last 0.25 s, a power of two, and the clock's sums
        // are not rounded. Index 0 is the second attempt, hence i + 2.
        EXPECT_DOUBLE_EQ(loads[i] - failures[i], 3.0) << "attempt " << i + 2;
    }
    EXPECT_EQ(log.Count("[AdMob] Reward Ad failed to load, error: Network error"), failures.size());
    // The extra one is the start-up load, which was not counted in `loads`.
    EXPECT_EQ(LocalAdNetwork::Instance().Requests().size(), loads.size() + 1);
}

TEST_F(ManagerTest, ALoadRequestCancelsAWaitingRetry) {
    LocalAdNetwork::Configure({.fill = host::LocalAdFill::NoFill});
    Networks("None", "AdMob", "None");
    MobileAdsManager* ads = StartManager();
    Frames(1);  // the failure arrives; a retry now waits 3 s
    ASSERT_EQ(ads->InterstitialAdState(), AdState::None);
    // The next load takes 10 s, so it is still under way when the cancelled retry would have
    // fired.
    LocalAdNetwork::Configure({.fill = host::LocalAdFill::Fill, .loadDelaySeconds = 10});
    ads->LoadInterstitialAd();
    EXPECT_EQ(ads->InterstitialAdState(), AdState::Loading);
    // Sixteen frames are 4 s: past the 3 s retry wait and short of the 10 s load. A surviving
    // retry would make a third request.
    Frames(16);  // well past the retry's time: no second load was asked for
    EXPECT_EQ(LocalAdNetwork::Instance().Requests().size(), 2u);
    EXPECT_EQ(ads->InterstitialAdState(), AdState::Loading);
}

TEST_F(ManagerTest, AShowRequestReplacesTheStoredCloseCallbackEvenWhenItFails) {
    // The delay keeps the ad in Loading while both show requests are made, so both must fail.
    LocalAdNetwork::Configure({.loadDelaySeconds = 0.5f});
    Networks("None", "AdMob", "None");
    MobileAdsManager* ads = StartManager();
    ASSERT_EQ(ads->InterstitialAdState(), AdState::Loading);
    int finished = 0;
    AdEvent onFinished;
    onFinished.Add([&finished] { ++finished; });
    EXPECT_FALSE(ads->ShowInterstitialAd(onFinished));
    EXPECT_FALSE(ads->ShowInterstitialAd());  // stores "none"
    // One second of scene time, twice the load delay.
    Frames(4);
    ASSERT_EQ(ads->InterstitialAdState(), AdState::Loaded);
    // Shown through the handler, because asking the manager again would itself replace the stored
    // callback.
    ASSERT_TRUE(ads->InterstitialAdHandler()->ShowInterstitialAd());
    Frames(2);
    LocalAdNetwork::Instance().CloseFullScreenAd();
    Frames(2);
    EXPECT_EQ(finished, 0);
    // Proves that the ad did close, so the zero above means the callback was replaced and not that
    // the close never came.
    EXPECT_EQ(log.Count("[AdMob] Interstitial Ad closed"), 1u);
}

TEST_F(ManagerTest, InstanceIsMadeOnDemandAndASecondManagerGoesAway) {
    // Made by hand because StartManager would create the ad manager as well, and this test needs
    // Instance to do that.
    Scene().CreateNode("SaveManager")->AddComponent<SaveManager>();
    MobileAdsManager* made = MobileAdsManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetNode().Name(), "MobileAdsManager");
    EXPECT_EQ(MobileAdsManager::Instance(), made);

    auto* second = Scene().CreateNode("another")->AddComponent<MobileAdsManager>();
    // The second manager marks itself during AddComponent but exists until the frame ends; its
    // pointer must not be used after Frames below.
    EXPECT_TRUE(second->IsDestroyPending());
    EXPECT_EQ(Lines(MobileAdsManager::kLogTag),
              (std::vector<std::string>{"Initializing instance",
                                        "There is already an instance of MobileAdsManager in the scene, "
                                        "destroying second instance now."}));
    Frames(1);
    EXPECT_EQ(MobileAdsManager::Instance(), made);
    EXPECT_TRUE(made->IsInitialized());
}

TEST_F(ManagerTest, TheRecordHoldsTheConsentAsAnInteger) {
    WriteSave(2);
    MobileAdsManager* ads = StartManager();
    EXPECT_EQ(ads->ConsentStatus(), ConsentType::NonPersonalized);
    EXPECT_EQ(ads->SaveId(), "mobile_ads_manager");
    EXPECT_EQ(ads->Save(), (SaveMap{{"consent_status", 2}}));

    // Ends the first manager's scene, so `ads` must not be used from here on.
    FreshScene();
    WriteSave(7);  // no build writes this: the user is asked again
    EXPECT_EQ(StartManager()->ConsentStatus(), ConsentType::Unknown);
}

TEST_F(ManagerTest, TheScriptDriverDumpFollowsTheManager) {
    // Taken before a manager is started: the dump must give neutral values then.
    EXPECT_EQ(AdsDebugStateJson(),
              R"({"initialized":false,"consent":"Unknown","location":"Unknown","banner":"None",)"
              R"("interstitial":"None","reward":"None","banner_visible":false})");
    Settings().adMobConfig.androidConfig.showBannerOnStart = true;
    Settings().adMobConfig.iosConfig.showBannerOnStart = true;
    WriteSave(1);
    StartManager();
    Frames(2);
    // Consent comes from the save file, while location stays Unknown because these settings need
    // no check. The text is compared whole, so the order of the keys matters too.
    EXPECT_EQ(AdsDebugStateJson(),
              R"({"initialized":true,"consent":"Personalized","location":"Unknown","banner":"Shown",)"
              R"("interstitial":"Loaded","reward":"Loaded","banner_visible":true})");
}

TEST(MobileAdsSettingsAsset, ShippedSettingsAskInTheEeaOnTheLocalNetwork) {
    // A plain scene without the AdsTest fixture, which would replace the shipped settings with its
    // own.
    host::Scene scene;
    const MobileAdsSettings& s = MobileAdsSettings::Instance();
    EXPECT_TRUE(s.adsEnabled);
    EXPECT_EQ(s.consentSetting, ConsentSetting::RequireOnlyInEEA);
    EXPECT_EQ(s.SelectedBannerAdNetworkId(), "AdMob");
    EXPECT_EQ(s.SelectedInterstitialAdNetworkId(), "AdMob");
    EXPECT_EQ(s.SelectedRewardAdNetworkId(), "AdMob");
    EXPECT_EQ(s.adMobConfig.GetBannerPosition(), BannerPosition::Bottom);
    EXPECT_EQ(s.adMobConfig.GetBannerSize(), BannerSize::Banner);
    EXPECT_FALSE(s.adMobConfig.DeviceTestIds().empty());
    EXPECT_TRUE(s.managerSetup.showConsentPopup);
    EXPECT_FALSE(s.managerSetup.consentPopupId.empty());
    EXPECT_EQ(s.localAdNetwork.fill, host::LocalAdFill::Fill);
    EXPECT_NE(s.locationCheckUrl.find("/getconfig/pubvendors"), std::string::npos);
}

TEST(MobileAdsSettingsAsset, EnumerationsReadByNameOrNumberAndBadValuesKeepTheDefault) {
    MobileAdsSettings s;
    testsupport::LogCapture log;
    // Covers three ways to read an enumeration: 2 is taken as RequireAll by number, "TopRight" by
    // name, and 9 fits no banner size, so Banner stays and one warning is logged.
    s.Load(host::JsonNode::Parse(
        R"({"consentSetting":2,"adMobConfig":{"androidConfig":{"bannerPosition":"TopRight","bannerSize":9}}})"));
    EXPECT_EQ(s.consentSetting, ConsentSetting::RequireAll);
    EXPECT_EQ(s.adMobConfig.androidConfig.bannerPosition, BannerPosition::TopRight);
    EXPECT_EQ(s.adMobConfig.androidConfig.bannerSize, BannerSize::Banner);
    EXPECT_EQ(
        log.Texts(host::LogLevel::Warning),
        std::vector<std::string>{"[MobileAdsSettings] Unknown value for bannerSize, keeping the default"});
}

}  // namespace
}  // namespace Larkspur::adstest
