/*
 * Builds the game's managers, screens and popups on a scene without a window and drives them by
 * ticking frames and invoking buttons. The constructor prepares an empty save folder; a test may
 * then seed a record, and must do so before Start, which creates the SaveManager and everything
 * after it. Start fills the fixture's pointers, which the other helpers rely on. Nothing moves
 * between calls: time passes only in Frames and Run, so a click that sets off a transition needs
 * one of them afterwards.
 */
#include "GameScreensScene.h"

#include <fstream>

#include "ads/MobileAdsManager.h"
#include "ads/MobileAdsSettings.h"
#include "board/GameGrid.h"
#include "board/GameGridBuilder.h"
#include "framework/navigation/ScreenManager.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "framework/save/SaveManager.h"
#include "framework/sound/SoundManager.h"
#include "host/audio/AudioClip.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Resources.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Text.h"
#include "progress/GameManager.h"
#include "screens/game/BundleScreen.h"
#include "screens/game/BundleScreenBuilder.h"
#include "screens/game/LevelCompletePopup.h"
#include "screens/game/LevelCompletePopupBuilder.h"
#include "screens/game/LevelListScreen.h"
#include "screens/game/LevelListScreenBuilder.h"
#include "screens/game/MainScreen.h"
#include "screens/game/MainScreenBuilder.h"
#include "screens/game/PackListItemBuilder.h"
#include "screens/game/TopBar.h"
#include "screens/game/TopBarBuilder.h"
#include "screens/reward/RewardAdButtonBuilder.h"

namespace Larkspur::Tanglewire::screentest {

namespace fs = std::filesystem;

namespace {

// One line across a 1 x 2 grid.
std::string LevelText(const std::string& id) {
    // The id stands on a line of its own ahead of the JSON. The line's coordinates are row and
    // column pairs, (0,0) then (0,1), so this one line covers the whole grid.
    return id + "\n{\"rows\":1,\"cols\":2,\"cells\":[[0,0]],\"line_coords\":[[0,0,0,1]]}";
}

std::vector<BundleInfo> MakeCatalogue(const std::vector<BundleEntry>& entries) {
    std::vector<BundleInfo> bundles;
    for (const BundleEntry& entry : entries) {
        // The reference holds for this pass only: the next emplace_back on the same vector may
        // move the entries. The same goes for pack below.
        BundleInfo& bundle = bundles.emplace_back();
        bundle.bundleName = entry.name;
        bundle.itemStyle = entry.itemStyle;
        bundle.packListItemTemplate = PackListItemTemplate(entry.itemStyle);
        for (const PackEntry& packEntry : entry.packs) {
            PackInfo& pack = bundle.packInfos.emplace_back();
            pack.packId = packEntry.id;
            pack.packName = "Pack " + packEntry.id;
            pack.packDescription = "About " + packEntry.id;
            // A pack with 0 stars keeps PackInfo's default unlock type. An entry {"s2", 8, 10}
            // becomes a pack unlocked by 10 stars, with levels "s2-0" to "s2-7".
            if (packEntry.starsToOpen > 0) {
                pack.unlockType = PackUnlockType::Stars;
                pack.unlockStarsAmount = packEntry.starsToOpen;
            }
            for (int i = 0; i < packEntry.levels; ++i) {
                std::string id = packEntry.id + "-" + std::to_string(i);
                pack.levelFiles.push_back(host::TextAsset::FromText(id, LevelText(id)));
            }
        }
    }
    return bundles;
}

// Creates the popup on an inactive node and leaves it so; the Popup component has to exist before
// the standard motion can be applied to it.
Popup* PlainPopup(host::Node& canvas, const char* name, const char* title) {
    host::Node* root = canvas.GetScene().CreateNode(name, &canvas, false);
    PopupLook look = PopupLayout::Build(*root, title, "");
    auto* popup = root->AddComponent<Popup>();
    PopupLayout::ApplyStandardMotion(*popup, look);
    return popup;
}

}  // namespace

std::vector<BundleEntry> DefaultCatalogue() {
    return {
        {"Starter", "classic", {{"s1", 20}, {"s2", 8, 10}, {"s3", 0}}},
        {"Brights", "bright", {{"b1", 5}, {"b2", 5}}},
        {"Shapes", "shaped", {{"h1", 5}}},
    };
}

GameScreensTest::GameScreensTest() {
    // Each test name gets its own folder, emptied first, so progress saved by an earlier run
    // cannot leak into this one.
    folder_ = fs::path(TW_BINARY_DIR) / "test-gamescreens" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    host::Application::SetPersistentDataPath(folder_.string());
    host::Display::Set(1080, 1920, 320);
    scene = std::make_unique<host::Scene>();
    // Advertising stays off unless a test turns it on.
    MobileAdsSettings::SetInstance(std::make_unique<MobileAdsSettings>());
}

GameScreensTest::~GameScreensTest() {
    // The scene goes first, while the save path still points at the test's folder and the event
    // lists its handlers write to are still alive. Left to the member destructors, it would
    // outlive both.
    scene.reset();
    host::Application::SetPersistentDataPath("");
}

void GameScreensTest::SeedGameRecord(const std::string& record) {
    // The record is pasted in as it stands, so it must be valid JSON. The temporary stream closes
    // at the end of the statement, which puts the text on disk before Start runs. A second call
    // replaces the first record.
    std::ofstream(folder_ / "save.json") << "{\"game\":" << record << "}";
}

void GameScreensTest::Start(const std::vector<BundleEntry>& catalogue) {
    host::Scene& s = *scene;
    host::Node* canvas = s.CreateNode("canvas");
    canvas->AddComponent<host::Canvas>();

    s.CreateNode("SaveManager")->AddComponent<SaveManager>();
    events = s.CreateNode("GameEventManager")->AddComponent<GameEventManager>();
    // The recorders are registered before any screen or the GameManager exists, so they miss none
    // of their events. The any_cast throws unless the payload is exactly the pointer type named.
    events->RegisterEventHandler(GameEventManager::EventId_BundleSelected,
                                 EventHandler([this](const std::string&, const EventData& data) {
                                     bundleEvents.push_back(std::any_cast<BundleInfo*>(data.at(0)));
                                 }));
    events->RegisterEventHandler(GameEventManager::EventId_PackSelected,
                                 EventHandler([this](const std::string&, const EventData& data) {
                                     packEvents.push_back(std::any_cast<PackInfo*>(data.at(0)));
                                 }));
    events->RegisterEventHandler(
        GameEventManager::EventId_LevelStarted,
        EventHandler([this](const std::string&, const EventData&) { ++levelStartedEvents; }));
    // Nodes whose components need fields or setup are created inactive and switched on once they
    // are filled in, here and further down.
    host::Node* adsNode = s.CreateNode("MobileAdsManager", nullptr, false);
    ads = adsNode->AddComponent<MobileAdsManager>();
    adsNode->SetActive(true);
    host::Node* sounds = s.CreateNode("SoundManager", nullptr, false);
    auto* soundManager = sounds->AddComponent<SoundManager>();
    soundManager->soundTableAsset = "";
    for (const char* id : {"level-completed", "gift-awarded", "tile-placed"})
        soundManager->soundInfos.push_back(SoundInfo{id, host::AudioClip::Make(id, 0.5f)});
    sounds->SetActive(true);

    // Screens first, so the top bar and the popups draw over them.
    host::Node* screensRoot = canvas->CreateChild("screens");
    screensRoot->Transform().StretchToParent();
    auto screenNode = [&](const char* name) {
        host::Node* node = s.CreateNode(name, screensRoot, false);
        node->Transform().StretchToParent();
        return node;
    };
    host::Node* mainNode = screenNode("main_screen");
    host::Node* bundlesNode = screenNode("bundle_screen");
    host::Node* levelsNode = screenNode("level_list_screen");
    host::Node* gameNode = screenNode("game_screen");
    MainScreen* mainScreen = BuildMainScreen(*mainNode);
    bundles = BuildBundleScreen(*bundlesNode);
    levels = BuildLevelListScreen(*levelsNode);
    // The game screen is a plain Screen with a board and a reward button, enough for the other
    // screens to lead to.
    auto* gameScreen = gameNode->AddComponent<Screen>();
    gameScreen->id = "game";
    host::Node* boardArea = gameNode->CreateChild("board");
    boardArea->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    GameGrid* board = BuildGameGrid(*boardArea);
    host::Node* rewardNode = gameNode->CreateChild("reward");
    rewardNode->Transform().Place({1, 0}, {1, 0}, {-48, 48}, {140, 140});
    // The 3 is also given to the reward popup below; change the two together.
    rewardButton = BuildRewardAdButton(*rewardNode, 3);

    host::Node* barNode = s.CreateNode("top_bar", canvas, false);
    topBar = BuildTopBar(*barNode);

    host::Node* popupNode = s.CreateNode("PopupManager", nullptr, false);
    popups = popupNode->AddComponent<PopupManager>();
    host::Node* completeNode = s.CreateNode("level_complete_popup", canvas, false);
    complete = BuildLevelCompletePopup(*completeNode);
    host::Node* grantedNode = s.CreateNode("reward_ad_granted_popup", canvas, false);
    // The keys are the ids popups are looked up by. Only the manager's node is switched on below;
    // the popups themselves stay inactive.
    popups->popupInfos = {{"level_complete", complete},
                          {"pack_locked", PlainPopup(*canvas, "pack_locked_popup", "Pack locked")},
                          {"not_enough_hints", PlainPopup(*canvas, "not_enough_hints_popup", "No hints")},
                          {"reward_ad_granted", BuildRewardGrantedPopup(*grantedNode, 3)}};
    popupNode->SetActive(true);

    host::Node* gameManagerNode = s.CreateNode("GameManager", nullptr, false);
    game = gameManagerNode->AddComponent<GameManager>();
    // The catalogue and the grid must be in place before the node is activated.
    game->bundleInfos = MakeCatalogue(catalogue);
    game->gameGrid = board;
    gameManagerNode->SetActive(true);

    host::Node* screenManagerNode = s.CreateNode("ScreenManager", nullptr, false);
    screens = screenManagerNode->AddComponent<ScreenManager>();
    screens->screens = {mainScreen, bundles, levels, gameScreen};
    screenManagerNode->SetActive(true);

    // The screens and the top bar wake last, when the catalogue, the popups and the ScreenManager
    // are all there for them to use.
    for (host::Node* node : {mainNode, bundlesNode, levelsNode, gameNode, barNode}) node->SetActive(true);
    Frames(2);
}

void GameScreensTest::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) scene->Tick(dt);
}

void GameScreensTest::Run(float seconds, float dt) {
    // The half step rounds to the nearest whole number of ticks, so drift in the float sum cannot
    // add an extra one: 0.5 seconds at 1/60 gives 30 ticks, 0.6 gives 36. Zero seconds gives none,
    // and dt must be above zero or the loop never ends.
    for (float t = 0; t + dt * 0.5f < seconds; t += dt) scene->Tick(dt);
}

host::Node* GameScreensTest::Find(const std::string& name) const {
    return scene->FindNode(name);
}

bool GameScreensTest::Click(const std::string& name) {
    host::Node* node = Find(name);
    host::Button* button = node != nullptr ? node->GetComponent<host::Button>() : nullptr;
    if (button == nullptr || !button->IsInteractable()) return false;
    // The handler is called directly, with no pointer event or hit test, so a button covered by
    // something else still responds.
    button->onClick.Invoke();
    return true;
}

PackInfo& GameScreensTest::Pack(const std::string& id) {
    for (BundleInfo& bundle : game->BundleInfos())
        for (PackInfo& pack : bundle.PackInfos())
            if (pack.packId == id) return pack;
    // A reference has to refer to something, so an unknown id records a failure and yields the
    // first pack; the test carries on with that one.
    ADD_FAILURE() << "no pack " << id;
    return game->BundleInfos()[0].PackInfos()[0];
}

// Works from the bundle screen or from a screen that offers the play button. It pages only to the
// right: from bundle 0, index 2 takes two clicks, while an index below the current one takes none.
// A failed assert leaves this helper but not the calling test. The runs between clicks give each
// transition time to finish.
void GameScreensTest::OpenPack(const std::string& packId, int bundleIndex) {
    if (screens->CurrentScreenId() != "bundles") {
        ASSERT_TRUE(Click("play_button"));
        Run(0.5f);
    }
    for (int i = bundles->currentBundleIndex; i < bundleIndex; ++i) {
        ASSERT_TRUE(Click("right_bundle_button"));
        Run(0.6f);
    }
    ASSERT_TRUE(Click("pack_" + packId));
    Run(0.5f);
}

}  // namespace Larkspur::Tanglewire::screentest
