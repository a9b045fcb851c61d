/*
 * Checks how a screen's rectangle is pulled in from the display's unsafe edges and, on request,
 * from an ad banner. Each case sets the display first, then builds the ad manager, canvas and
 * screen, ticks one frame and reads the offsets. The last test holds the ad manager back on
 * consent to see the adjustment repeated when it becomes ready.
 */
#include "framework/widgets/AdjustRectForSafeArea.h"

#include <gtest/gtest.h>

#include "framework/widgets/TestAds.h"
#include "host/platform/Display.h"
#include "host/scene/Scene.h"
#include "host/ui/Canvas.h"

namespace Larkspur {
namespace {

struct SafeAreaFixture : ::testing::Test {
    // The display and ad network settings are static and outlive a test's scene, so they are put
    // back here.
    ~SafeAreaFixture() override {
        host::Display::Set(1080, 1920, 320);
        host::LocalAdNetwork::ResetConfiguration();
    }
};

// A stretched screen under a canvas, given a safe area whose top inset is larger than its bottom
// one (a notch above, a gesture bar below).
struct Case {
    const char* name;
    int width, height;  // display pixels; the canvas scale is width / 1080
    host::Rect safe;
    bool adjustForBanner;
    BannerPosition position;
    float bottom, top;  // expected insets in reference pixels, banner excluded
    bool bannerAtTop, bannerAtBottom;
};

TEST_F(SafeAreaFixture, InsetsStayOnTheirOwnEdgesAndTheBannerOnItsEdge) {
    // The top inset is what the safe area leaves over: 1920 - 50 - 1780 = 90. At half scale the
    // pixel insets are 25 and 960 - 25 - 890 = 45; divided by 0.5 they give the same 50 and 90.
    const Case cases[] = {
        {"plain", 1080, 1920, {0, 50, 1080, 1780}, false, BannerPosition::Bottom, 50, 90, false, false},
        {"half scale", 540, 960, {0, 25, 540, 890}, false, BannerPosition::Bottom, 50, 90, false, false},
        {"bottom banner",
         1080,
         1920,
         {0, 50, 1080, 1780},
         true,
         BannerPosition::BottomLeft,
         50,
         90,
         false,
         true},
        {"top banner", 1080, 1920, {0, 50, 1080, 1780}, true, BannerPosition::TopRight, 50, 90, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::Scene scene;
        host::Display::Set(c.width, c.height, 320);
        host::Display::SetSafeArea(c.safe);
        MobileAdsManager* ads = testads::AddAdsManager(scene, testads::BannerSettings(false, c.position));
        host::Node* canvas = scene.CreateNode("canvas");
        canvas->AddComponent<host::Canvas>();
        host::Node* node = scene.CreateNode("screen", canvas, false);
        node->Transform().StretchToParent();
        // A left offset other than zero shows whether the adjustment overwrites horizontal values.
        node->Transform().SetOffsetMin({12, 0});
        auto* screen = node->AddComponent<AdjustRectForSafeArea>();
        screen->adjustForBannerAd = c.adjustForBanner;
        node->SetActive(true);
        scene.Tick(0.1f);
        ASSERT_TRUE(ads->IsInitialized());

        const float s = static_cast<float>(c.width) / 1080;
        // The manager reports display pixels while offsets are in canvas units, hence the
        // division.
        const float banner = ads->GetBannerHeightInPixels() / s;
        ASSERT_GT(banner, 0);
        EXPECT_FLOAT_EQ(node->Transform().OffsetMin().y, c.bottom + (c.bannerAtBottom ? banner : 0));
        // The upper offset is measured from the top anchor, so moving inwards makes it negative.
        EXPECT_FLOAT_EQ(node->Transform().OffsetMax().y, -(c.top + (c.bannerAtTop ? banner : 0)));
        EXPECT_FLOAT_EQ(node->Transform().OffsetMin().x, 12);  // horizontal offsets untouched
        EXPECT_FLOAT_EQ(node->Transform().OffsetMax().x, 0);
    }
}

TEST_F(SafeAreaFixture, AdjustsAgainOnceTheAdManagerIsInitialised) {
    host::Scene scene;
    MobileAdsManager* ads = testads::AddAdsManager(scene, testads::BannerSettings(true));
    host::Node* node = scene.CreateNode("screen", nullptr, false);
    node->Transform().StretchToParent();
    node->AddComponent<AdjustRectForSafeArea>()->adjustForBannerAd = true;
    node->SetActive(true);
    scene.Tick(0.1f);
    ASSERT_FALSE(ads->IsInitialized());
    EXPECT_FLOAT_EQ(node->Transform().OffsetMin().y, 0);  // no banner height known yet

    // No tick follows: the manager initialises and the screen adjusts within this call.
    ads->SetConsentStatus(1);
    ASSERT_TRUE(ads->IsInitialized());
    EXPECT_FLOAT_EQ(node->Transform().OffsetMin().y, ads->GetBannerHeightInPixels());
    EXPECT_TRUE(ads->OnInitialized.Empty());  // it waited once and let go
}

}  // namespace
}  // namespace Larkspur
