/*
 * Builds a small game for the progress tests: two packs of identical levels, a real board, popups
 * that record what they are shown and a game manager, with screens on request. Tests start levels
 * on the manager directly, then either draw on the board with pointer input or send the completion
 * event. Build has to run before the helpers that use the game or the board, since it creates
 * both. Build discards the save of a scene that is still alive, while Restart keeps the file so
 * that the new scene can load it. Each test has its own save folder.
 */
#include "progress/ProgressFixture.h"

#include <fstream>

#include "board/GameGridBuilder.h"
#include "framework/events/GameEventManager.h"
#include "framework/log/Utilities.h"
#include "framework/navigation/Screen.h"
#include "framework/navigation/ScreenManager.h"
#include "framework/popups/PopupManager.h"
#include "framework/save/SaveManager.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Files.h"
#include "host/platform/Resources.h"
#include "host/services/PushServiceLocal.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"

namespace progresstest {

namespace {

using Larkspur::EventData;
using Larkspur::GameEventManager;
using Larkspur::Tanglewire::BundleInfo;
using Larkspur::Tanglewire::PackUnlockType;

// Four rows of three open cells, with one straight line along each row. Drawing a row lays one
// line, and the line count of 4 is the limit for a star.
const char* kLevelBody =
    "{\"rows\":4,\"cols\":3,\"cells\":[[0,0,0],[0,0,0],[0,0,0],[0,0,0]],"
    "\"line_coords\":[[0,0,0,1,0,2],[1,0,1,1,1,2],[2,0,2,1,2,2],[3,0,3,1,3,2]]}";

PackInfo MakePack(const std::string& id, int levels) {
    PackInfo pack;
    pack.packId = id;
    pack.packName = id;
    for (int i = 1; i <= levels; ++i) {
        // Ids count from 1 and indices from 0, so the level at index 0 of p1 has the id p1_1.
        std::string levelId = id + "_" + std::to_string(i);
        pack.levelFiles.push_back(host::TextAsset::FromText(levelId + ".txt", levelId + "\n" + kLevelBody));
    }
    return pack;
}

std::vector<BundleInfo> MakeCatalogue() {
    std::vector<BundleInfo> bundles(1);
    bundles[0].bundleName = "bundle";
    bundles[0].packInfos.push_back(MakePack("p1", 50));
    PackInfo starred = MakePack("p2", 3);
    starred.unlockType = PackUnlockType::Stars;
    // Tests start without these stars by default and reach the pack through startingStars or
    // unlockAllPacks.
    starred.unlockStarsAmount = 10;
    bundles[0].packInfos.push_back(std::move(starred));
    return bundles;
}

host::Button* MakeButton(host::Node* canvas, const char* name, float x) {
    host::Node* node = canvas->CreateChild(name);
    node->Transform().Place({0, 0}, {0, 0}, {x, 100}, {100, 100});
    node->AddComponent<host::Image>();
    return node->AddComponent<host::Button>();
}

RecordingPopup* MakePopup(host::Node* canvas, const char* name) {
    host::Node* node = canvas->CreateChild(name);
    node->Transform().StretchToParent();
    auto* popup = node->AddComponent<RecordingPopup>();
    // Short enough to end within the five frames that Complete and Answer run, which last about
    // 0.083 seconds.
    popup->animDuration = 0.05f;
    return popup;
}

}  // namespace

ProgressTest::ProgressTest() {
    // The folder carries the name of the running test and is emptied first, so neither another
    // test nor an earlier run leaves a save behind.
    folder = std::filesystem::path(TW_BINARY_DIR) / "test-progress" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    host::Application::SetPersistentDataPath(folder.string());
    host::Display::Set(1080, 1920, 320);
}

ProgressTest::~ProgressTest() {
    // The router goes first because it was made from a reference to the scene. The save path is
    // reset last, so whatever the scene writes while closing still lands in the test's folder.
    router.reset();
    scene.reset();
    host::Application::SetPersistentDataPath("");
}

void ProgressTest::Build(const Configure& configure) {
    // The old scene is stopped before its save is deleted, so it can't write the file again
    // afterwards. Without a scene nothing is deleted, which lets a test place its own save file
    // before Build.
    if (scene) {
        Stop();
        std::filesystem::remove(folder / "save.json");
    }
    BuildScene(configure);
}

void ProgressTest::BuildScene(const Configure& configure) {
    scene = std::make_unique<host::Scene>();
    router = std::make_unique<host::PointerRouter>(*scene);
    // Each scene gets new event handlers, so the counts start again with it.
    levelsStarted = starsIncreased = 0;
    host::Node* canvas = scene->CreateNode("canvas");
    canvas->AddComponent<host::Canvas>();
    scene->CreateNode("save_manager")->AddComponent<Larkspur::SaveManager>();
    auto* events = scene->CreateNode("events")->AddComponent<GameEventManager>();
    events->RegisterEventHandler(
        GameEventManager::EventId_LevelStarted,
        Larkspur::EventHandler([this](const std::string&, const EventData&) { ++levelsStarted; }));
    events->RegisterEventHandler(
        GameEventManager::EventId_StarsIncreased,
        Larkspur::EventHandler([this](const std::string&, const EventData&) { ++starsIncreased; }));

    completePopup = MakePopup(canvas, "level_complete_popup");
    noHintsPopup = MakePopup(canvas, "not_enough_hints_popup");
    // Created inactive so that the list of popups is filled in before SetActive lets the component
    // start. The screen manager and the game manager follow the same order.
    host::Node* popupsNode = scene->CreateNode("popup_manager", nullptr, false);
    auto* popups = popupsNode->AddComponent<Larkspur::PopupManager>();
    popups->popupInfos = {{"level_complete", completePopup}, {"not_enough_hints", noHintsPopup}};
    popupsNode->SetActive(true);

    if (withScreens) {
        push = host::LocalPushService::InstallNew();
        host::Node* screensNode = scene->CreateNode("screen_manager", nullptr, false);
        auto* screens = screensNode->AddComponent<Larkspur::ScreenManager>();
        for (const char* id : {"main", "bundles", "pack_levels", "game"}) {
            host::Node* node = canvas->CreateChild(std::string(id) + "_screen");
            node->Transform().StretchToParent();
            auto* screen = node->AddComponent<Larkspur::Screen>();
            screen->id = id;
            screens->screens.emplace_back(screen);
        }
        screensNode->SetActive(true);
    }

    host::Node* area = canvas->CreateChild("board");
    area->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {900, 1200});
    board = Larkspur::Tanglewire::BuildGameGrid(*area);
    hintText = canvas->CreateChild("hint_text")->AddComponent<host::Text>();
    // Keeps the label from catching pointer presses.
    hintText->raycastTarget = false;
    prevButton = MakeButton(canvas, "prev_level_button", 100);
    nextButton = MakeButton(canvas, "next_level_button", 300);

    host::Node* gameNode = scene->CreateNode("game_manager", nullptr, false);
    game = gameNode->AddComponent<GameManager>();
    game->bundleInfos = MakeCatalogue();
    game->gameGrid = board;
    game->hintAmountText = hintText;
    game->lastLevelButton = prevButton;
    game->nextLevelButton = nextButton;
    // Runs after the defaults are set and before the node is activated, so a test can override a
    // field and the manager starts with the new value.
    if (configure) configure(*game);
    gameNode->SetActive(true);
    scene->Tick(1 / 60.0f);
}

void ProgressTest::Restart(const Configure& configure) {
    Stop();
    BuildScene(configure);
}

void ProgressTest::Stop() {
    router.reset();
    scene.reset();
}

void ProgressTest::WriteSaveFile(const std::string& text) const {
    std::ofstream(folder / "save.json", std::ios::binary) << text;
}

std::string ProgressTest::SaveFileText() const {
    return host::Files::ReadAll((folder / "save.json").string()).value_or("<no file>");
}

std::string ProgressTest::RecordJson() const {
    return Larkspur::Utilities::ConvertToJsonString(game->Save(), false);
}

PackInfo& ProgressTest::Pack(int pack) const {
    return game->bundleInfos[0].packInfos[static_cast<size_t>(pack)];
}

// LevelDatas returns the same objects on each call, so this reference and the pointer passed by
// Start name one level.
LevelData& ProgressTest::Level(int pack, int index) const {
    return Pack(pack).LevelDatas()[static_cast<size_t>(index)];
}

void ProgressTest::Start(int pack, int index) {
    game->StartLevel(&Pack(pack), &Level(pack, index));
}

// Reports the active level as completed without any drawing, so a test can choose any number of
// moves. The popup stays open for the caller to answer.
void ProgressTest::SendCompletion(int moves) {
    GameEventManager::Instance()->SendEvent(GameEventManager::EventId_ActiveLevelCompleted,
                                            {std::any(moves)});
}

void ProgressTest::Complete(int moves) {
    SendCompletion(moves);
    completePopup->Hide(true);
    Frames(5);
}

// Needs at least one cell, because the first is pressed and the last released without a check. The
// cells between are moves of the same pointer, which makes the whole list one drag.
void ProgressTest::Draw(std::initializer_list<CellPos> cells) {
    auto at = [this](const CellPos& p) {
        return board->CellScreenCenter(p.row, p.col).value_or(host::Vec2{});
    };
    router->Press(0, at(*cells.begin()));
    for (auto it = cells.begin() + 1; it != cells.end(); ++it) router->Move(0, at(*it));
    router->Release(0, at(*(cells.end() - 1)));
}

void ProgressTest::Answer(const std::string& action) {
    completePopup->HideWithAction(action);
    Frames(5);
}

void ProgressTest::Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Tick(1 / 60.0f);
}

std::string ProgressTest::CurrentScreen() const {
    // Without withScreens there is no manager to ask, so the answer is an empty string.
    return Larkspur::ScreenManager::Exists() ? Larkspur::ScreenManager::Instance()->CurrentScreenId() : "";
}

const std::vector<std::any>& ProgressTest::LastCompletion() const {
    // Static, so that a reference can be returned even when the popup has never been shown;
    // callers then see an empty list.
    static const std::vector<std::any> none;
    return completePopup->showings.empty() ? none : completePopup->showings.back();
}

}  // namespace progresstest
