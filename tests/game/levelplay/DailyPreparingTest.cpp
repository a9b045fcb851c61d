// The day's board being made while the game plays in real time, in the whole game scene played
// in-process (a fixed-step run makes it in the press's frame, so the driver's runs never see this).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "framework/navigation/ScreenManager.h"
#include "game/app/AppOptions.h"
#include "game/app/AppServices.h"
#include "game/driver/LogTap.h"
#include "game/driver/ScriptDriver.h"
#include "game/scene/GameScene.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"
#include "host/ui/PointerRouter.h"
#include "host/ui/Text.h"
#include "progress/DailyPuzzle.h"
#include "support/InProcessGame.h"
#include "support/ScratchDir.h"

namespace {

using namespace Larkspur::Tanglewire;

// Members are built in declaration order and the constructor body runs after them, so the router
// can take the scene by reference and the folder is ready before the game scene is built. The
// scene is destroyed before the services and the log, which are declared ahead of it.
class DailyPreparingTest : public ::testing::Test {
protected:
    DailyPreparingTest() {
        testsupport::PrepareInProcessGame(folder);
        AppOptions options;
        options.date = CivilDate{2026, 8, 2};  // a Sunday that takes many slices
        BuildGameScene(*scene, options, services);
    }
    ~DailyPreparingTest() override { scene->ApplicationPause(true); }

    // Each call makes a new driver over the same scene, so a script carries on where the last one
    // ended. A failed ASSERT leaves only this helper; the test body goes on.
    void Play(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        ScriptDriver driver(*scene, router, services, log, 1 / 60.0f, out, err);
        ASSERT_EQ(driver.Run(in), ScriptDriver::Outcome::Finished) << err.str();
    }
    std::string Label() {
        host::Node* label = scene->FindNode("daily_button")->FindChild("label");
        return label != nullptr ? label->GetComponent<host::Text>()->text : "?";
    }
    std::string Screen() const { return Larkspur::ScreenManager::Instance()->CurrentScreenId(); }

    std::filesystem::path folder = testsupport::ScratchDir("daily_preparing");
    LogTap log;
    AppServices services;
    std::unique_ptr<host::Scene> scene = std::make_unique<host::Scene>();
    host::PointerRouter router{*scene};
};

TEST_F(DailyPreparingTest, ThePillSaysItIsPreparingAndLeavingStopsIt) {
    Play("wait 1\n");
    EXPECT_EQ(Label(), "Daily");
    // No wait follows the click, so the checks below see the board still being made.
    Play("click daily_button\n");
    EXPECT_TRUE(DailyPuzzle::Instance()->IsPreparing());
    EXPECT_EQ(Label(), "Preparing...");
    EXPECT_EQ(Screen(), "main");

    // The second of waiting gives a board that was still being made time to open its screen.
    Play("click play_button\nwait 1\n");
    EXPECT_EQ(Screen(), "bundles") << "the board being made does not pull the player back";
    EXPECT_FALSE(DailyPuzzle::Instance()->IsPreparing());
    EXPECT_EQ(Label(), "Daily");

    // Preparing can start again after being stopped, and this time it runs through to the game.
    Play("key back\nwait 1\nclick daily_button\nwait 1\n");
    EXPECT_EQ(Screen(), "game");
    EXPECT_EQ(Label(), "Daily");
}

}  // namespace
