// The first-level guide in the whole game scene, played in-process so the test can see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "game/app/AppOptions.h"
#include "game/app/AppServices.h"
#include "game/driver/LogTap.h"
#include "game/driver/ScriptDriver.h"
#include "game/e2e/GameSession.h"
#include "game/scene/GameScene.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"
#include "host/ui/PointerRouter.h"
#include "progress/Preferences.h"
#include "screens/game/FirstLevelGuide.h"
#include "support/InProcessGame.h"
#include "support/ScratchDir.h"

namespace {

using Larkspur::Tanglewire::FirstLevelGuide;
using Larkspur::Tanglewire::Preferences;

class FirstLevelGuideTest : public ::testing::Test {
protected:
    FirstLevelGuideTest() {
        testsupport::PrepareInProcessGame(folder);
        Start();
    }
    ~FirstLevelGuideTest() override { Stop(); }

    void Start() {
        services = std::make_unique<Larkspur::Tanglewire::AppServices>();
        scene = std::make_unique<host::Scene>();
        router = std::make_unique<host::PointerRouter>(*scene);
        Larkspur::Tanglewire::BuildGameScene(*scene, Larkspur::Tanglewire::AppOptions{}, *services);
    }
    void Stop() {
        if (!scene) return;
        scene->ApplicationPause(true);
        router.reset();
        scene.reset();
    }
    // One router for the scene's life, so a press in one call and its release in the next
    // are the same touch.
    void Play(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        Larkspur::Tanglewire::ScriptDriver driver(*scene, *router, *services, log, 1 / 60.0f, out, err);
        ASSERT_EQ(driver.Run(in), Larkspur::Tanglewire::ScriptDriver::Outcome::Finished) << err.str();
    }
    FirstLevelGuide& Guide() { return *scene->FindObjectOfType<FirstLevelGuide>(); }
    host::Vec2 Finger() { return Guide().finger->Transform().Position(); }

    std::filesystem::path folder = testsupport::ScratchDir("guide");
    Larkspur::Tanglewire::LogTap log;
    std::unique_ptr<Larkspur::Tanglewire::AppServices> services;
    std::unique_ptr<host::Scene> scene;
    std::unique_ptr<host::PointerRouter> router;
};

TEST_F(FirstLevelGuideTest, ShowsUntilTheFirstPressAndNeverAgainOnceALineIsJoined) {
    Play("wait 1\n" + e2e::OpenLevel("warm_up", 1) + "wait 1\n");
    ASSERT_TRUE(Guide().IsShowing()) << "a fresh first level shows the guide";
    const host::Vec2 before = Finger();
    Play("wait 0.5\n");
    EXPECT_NE(Finger().x + Finger().y, before.x + before.y) << "the finger moves along the line";

    Play("press-cell 4 0\n");
    EXPECT_FALSE(Guide().IsShowing()) << "gone at the first press";
    Play("release-cell 4 0\nwait 2\n");
    EXPECT_FALSE(Guide().IsShowing()) << "and it stays away on this board";

    // No line joined yet: the next time the level is set up, the guide is back.
    Play("click back_button\nwait 1\nclick level_1\nwait 1\n");
    EXPECT_TRUE(Guide().IsShowing());
    Play(e2e::DrawLines("warm_up", 1, 1) + "wait 0.5\n");
    EXPECT_FALSE(Guide().IsShowing());
    EXPECT_TRUE(Preferences::Instance()->GuideDone());

    // Across a restart, even on a board cleared again.
    Stop();
    Start();
    Play("wait 1\n" + e2e::OpenLevel("warm_up", 1) + "click reset_button\nwait 1\n");
    EXPECT_FALSE(Guide().IsShowing());
}

TEST_F(FirstLevelGuideTest, LinesLaidByHintsDoNotEndItButProgressFromBeforeDoes) {
    Play("wait 1\n" + e2e::OpenLevel("warm_up", 1) + "click hint_button\nwait 1\n");
    EXPECT_TRUE(Guide().IsShowing()) << "a hint's line is not the player's";
    EXPECT_FALSE(Preferences::Instance()->GuideDone());

    // A player who finished levels before the guide existed has joined lines already.
    Stop();
    std::ofstream(folder / "save.json")
        << R"({"game":{"last_completed":[{"pack_id":"warm_up","last_completed_level":0}],)"
           R"("level_statuses":[{"pack_id":"warm_up","level_statuses":"0_1"}],"hint_amount":5},)"
           R"("mobile_ads_manager":{"consent_status":1}})";
    Start();
    Play("wait 1\n" + e2e::OpenLevel("warm_up", 1) + "wait 1\n");
    EXPECT_FALSE(Guide().IsShowing());
    EXPECT_TRUE(Preferences::Instance()->GuideDone());
}

}  // namespace
