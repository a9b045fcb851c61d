#include "screens/game/TopBar.h"

#include <gtest/gtest.h>

#include <string>

#include "GameScreensScene.h"
#include "framework/navigation/ScreenManager.h"
#include "framework/popups/PopupManager.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Text.h"
#include "progress/GameManager.h"
#include "screens/game/ScreenDumps.h"

namespace Larkspur::Tanglewire::screentest {
namespace {

class TopBarTest : public GameScreensTest {
protected:
    const std::string& Header() const { return topBar->headerText->text; }
    float HeaderAlpha() const { return topBar->headerText->color.a; }
    float BackAlpha() const { return topBar->backButton->alpha; }
    const std::string& Stars() const { return topBar->starAmountText->text; }
};

TEST_F(TopBarTest, StartsWithTheStarCountAndNoBackButton) {
    SeedGameRecord(R"({"star_amount":7})");
    Start();
    EXPECT_EQ(Stars(), "7");
    EXPECT_FLOAT_EQ(BackAlpha(), 0);
    EXPECT_EQ(Header(), "");
    EXPECT_EQ(HeaderDumpJson(topBar), "\"\"");
}

TEST_F(TopBarTest, LeavingHomeFadesTheBackButtonInAndCrossFadesTheHeader) {
    Start();
    ASSERT_TRUE(Click("play_button"));
    Run(0.15f);
    EXPECT_GT(BackAlpha(), 0);
    EXPECT_LT(BackAlpha(), 1);
    EXPECT_EQ(Header(), "");  // still fading out
    EXPECT_LT(HeaderAlpha(), 1);
    Run(0.15f);
    EXPECT_EQ(Header(), "BUNDLES");
    Run(0.1f);
    EXPECT_FLOAT_EQ(BackAlpha(), 1);  // 0.35 seconds
    EXPECT_LT(HeaderAlpha(), 1);
    Run(0.15f);
    EXPECT_FLOAT_EQ(HeaderAlpha(), 1);  // 0.5 seconds
    EXPECT_EQ(HeaderDumpJson(topBar), "\"BUNDLES\"");
}

TEST_F(TopBarTest, HeaderFollowsTheScreens) {
    Start();
    // The level list names the chosen pack's bundle, not the pack.
    OpenPack("b2", 1);
    Run(0.5f);
    EXPECT_EQ(Header(), "Brights");

    // Starting the level with index 3 cross-fades to its number; the game screen leaves it.
    game->StartLevel(&Pack("b2"), &Pack("b2").LevelDatas()[3]);
    EXPECT_EQ(Header(), "Brights");
    Run(0.6f);
    ASSERT_EQ(screens->CurrentScreenId(), "game");
    EXPECT_EQ(Header(), "LEVEL 4");

    // Inside the game a new level changes it at once.
    game->NextLevel();
    EXPECT_EQ(Header(), "LEVEL 5");

    // Home: the back button fades out and the header empties.
    screens->Home();
    Run(0.6f);
    EXPECT_EQ(Header(), "");
    EXPECT_FLOAT_EQ(BackAlpha(), 0);
}

TEST_F(TopBarTest, EarningAStarUpdatesTheCountAtOnce) {
    Start();
    OpenPack("s1");
    ASSERT_TRUE(Click("level_1"));
    Run(0.5f);
    EXPECT_EQ(Stars(), "0");
    events->SendEvent(GameEventManager::EventId_ActiveLevelCompleted, {std::any(1)});
    EXPECT_EQ(Stars(), "1");
    EXPECT_EQ(popups->OpenPopupIds(), std::vector<std::string>{"level_complete"});
}

}  // namespace
}  // namespace Larkspur::Tanglewire::screentest
