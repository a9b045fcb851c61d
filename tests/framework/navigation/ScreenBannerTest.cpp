#include <gtest/gtest.h>

#include "NavigationFixture.h"
#include "framework/widgets/TestAds.h"
#include "support/LogCapture.h"

namespace Larkspur::navtest {
namespace {

// "main" wants the banner, the other screens do not; the ad manager waits for consent, so it is
// not initialised when the screens are first shown.
class ScreenBannerTest : public NavigationTest {
protected:
    ScreenBannerTest() {
        ads = testads::AddAdsManager(scene, testads::BannerSettings(true));
        S("main")->adjustForBannerAd = true;
    }
    ~ScreenBannerTest() override { host::LocalAdNetwork::ResetConfiguration(); }

    size_t Shows() const { return log.Count("[AdMob] Showing banner ad"); }
    size_t Hides() const { return log.Count("[AdMob] Hiding banner ad"); }

    MobileAdsManager* ads = nullptr;
    testsupport::LogCapture log;
};

TEST_F(ScreenBannerTest, AScreenShownBeforeInitialisationSetsTheBannerWhenItArrives) {
    Start();
    ASSERT_FALSE(ads->IsInitialized());
    EXPECT_EQ(Shows(), 0u);

    ads->SetConsentStatus(1);
    ASSERT_TRUE(ads->IsInitialized());
    EXPECT_EQ(Shows(), 1u);
    EXPECT_EQ(Hides(), 0u);
    // Every waiting screen heard it: the home screen also made room for the banner.
    EXPECT_FLOAT_EQ(S("main")->GetNode().Transform().OffsetMin().y, ads->GetBannerHeightInPixels());
    EXPECT_TRUE(ads->OnInitialized.Empty());

    // From now on each shown screen sets it at once.
    manager->Show("bundles");
    EXPECT_EQ(Hides(), 1u);
    ads->OnInitialized.Invoke();  // nobody is waiting any more
    EXPECT_EQ(Shows(), 1u);
    EXPECT_EQ(Hides(), 1u);
}

TEST_F(ScreenBannerTest, AScreenHiddenBeforeInitialisationNoLongerWaits) {
    Start();
    manager->Show("bundles");
    manager->Show("game");
    ads->SetConsentStatus(1);
    EXPECT_EQ(Shows(), 0u);  // "main" left before the manager was ready
    EXPECT_EQ(Hides(), 1u);  // only "game", the screen on view, set it
}

}  // namespace
}  // namespace Larkspur::navtest
