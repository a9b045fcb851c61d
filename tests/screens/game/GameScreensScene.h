#pragma once
// The game's screens on a headless scene, wired as the game wires them: managers, the four
// screens with the top bar above them, the popups, and a small catalogue of three bundles.
// Progress is seeded through a "game" record in a save file of the test's own.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "host/scene/Scene.h"
#include "levels/BundleInfo.h"
#include "support/LogCapture.h"

namespace Larkspur {
class MobileAdsManager;
class PopupManager;
class RewardAdButton;
class ScreenManager;
}  // namespace Larkspur

namespace Larkspur::Tanglewire {

class BundleScreen;
class GameManager;
class LevelCompletePopup;
class LevelListScreen;
class TopBar;

namespace screentest {

// One pack of the catalogue: its id, level count and the stars that open it (0: open).
struct PackEntry {
    std::string id;
    int levels = 5;
    int starsToOpen = 0;
};
struct BundleEntry {
    std::string name;
    std::string itemStyle;
    std::vector<PackEntry> packs;
};

// "starter" (classic): "s1" 20 levels, "s2" 8 levels needing 10 stars, "s3" with no levels;
// "brights" (bright): "b1", "b2"; "shapes" (shaped): "h1".
std::vector<BundleEntry> DefaultCatalogue();

class GameScreensTest : public ::testing::Test {
protected:
    GameScreensTest();
    ~GameScreensTest() override;

    // Seeds the save file with a "game" record (JSON object text) before Start.
    void SeedGameRecord(const std::string& record);
    // Builds the scene and runs the first frames: the home screen is showing.
    void Start(const std::vector<BundleEntry>& catalogue = DefaultCatalogue());

    void Frames(int count, float dt = 1 / 60.0f);
    void Run(float seconds, float dt = 1 / 60.0f);
    // Clicks the active, interactable button on the node called `name`; false when there is none.
    bool Click(const std::string& name);
    host::Node* Find(const std::string& name) const;

    PackInfo& Pack(const std::string& id);
    // Goes main -> bundles -> pack_levels for the pack, as a player would, and lets it settle.
    void OpenPack(const std::string& packId, int bundleIndex = 0);

    testsupport::LogCapture log;
    std::unique_ptr<host::Scene> scene;
    // What the game events carried, in order.
    std::vector<BundleInfo*> bundleEvents;
    std::vector<PackInfo*> packEvents;
    int levelStartedEvents = 0;
    GameEventManager* events = nullptr;
    GameManager* game = nullptr;
    ScreenManager* screens = nullptr;
    PopupManager* popups = nullptr;
    BundleScreen* bundles = nullptr;
    LevelListScreen* levels = nullptr;
    TopBar* topBar = nullptr;
    LevelCompletePopup* complete = nullptr;
    MobileAdsManager* ads = nullptr;
    RewardAdButton* rewardButton = nullptr;  // on the game screen

private:
    std::filesystem::path folder_;
};

}  // namespace screentest
}  // namespace Larkspur::Tanglewire
