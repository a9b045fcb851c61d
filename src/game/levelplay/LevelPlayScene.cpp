/*
 * Builds a scene that plays a single level file through the game manager, and installs it as the
 * choice when a level file is given. The builder creates the save and event managers first, then
 * the canvas, the screen and the popups, then the game manager with its one-pack catalogue, and
 * then starts the level. Several nodes are created inactive and switched on once their fields are
 * set or another node is awake, so the order of the steps must be kept. The providers it hands to
 * the services hold host::Ref handles, so they can still answer when an object is gone.
 */
#include "game/levelplay/LevelPlayScene.h"

#include <any>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardMoments.h"
#include "board/GameGrid.h"
#include "framework/events/GameEventManager.h"
#include "framework/popups/Popup.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "framework/save/SaveManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/text/Strings.h"
#include "game/app/App.h"
#include "game/levelplay/BoardDump.h"
#include "game/levelplay/CompletionCounter.h"
#include "game/levelplay/MomentDump.h"
#include "game/levelplay/ProgressDump.h"
#include "game/scene/ComfortWiring.h"
#include "game/scene/GameScreenBuilder.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "levels/BundleInfo.h"
#include "progress/GameManager.h"
#include "progress/Preferences.h"
#include "screens/game/FirstLevelGuide.h"
#include "screens/game/GameLook.h"

namespace Larkspur::Tanglewire {

namespace {

// The header line in the strip the full game gives its top bar.
void Header(host::Node& canvas, const std::string& title) {
    host::Node* strip =
        Look::Place(canvas, "header", {0.5f, 1}, {0.5f, 1}, {0, 0}, {760, Look::kTopBarHeight});
    // The title carries the file's id, which may be long: it shrinks to stay on one line.
    Look::AddText(*strip, title, Look::kHeaderSize, Look::kText, true)->minFontSize = Look::kSmallSize;
}

// The level complete popup of this scene: the result in a line, and the four ways on.
class LevelResultPopup : public Popup {
public:
    // BuildPopups points this at the popup's body text; while it is null, showing the popup
    // changes no text.
    host::Text* result = nullptr;

protected:
    // Expects the move count at index 1, the line count at index 2 and whether the star was earned
    // at index 3. With too few values or a wrong type it returns early, and the body keeps the
    // text it had.
    void OnShowing(const std::vector<std::any>& inData) override {
        if (result == nullptr || inData.size() < 4) return;
        // The pointer form of any_cast gives null on a mismatch instead of throwing. The match is
        // exact: a long stored here would not pass as an int.
        const int* moves = std::any_cast<int>(&inData[1]);
        const int* lines = std::any_cast<int>(&inData[2]);
        const bool* earned = std::any_cast<bool>(&inData[3]);
        if (moves == nullptr || lines == nullptr || earned == nullptr) return;
        result->text = Strings::Plural("level_play.solved_in", *moves) + " " +
                       (*earned ? Strings::Get("level_play.star_earned")
                                : Strings::Format("level_play.star_missed", {Strings::Number(*lines)}));
    }
};

// Both popups are complete before the manager's node is switched on, so the manager wakes with its
// list already filled.
void BuildPopups(host::Scene& scene, host::Node& canvas) {
    host::Node* completeRoot = scene.CreateNode("level_complete_popup", &canvas, false);
    PopupLook completeLook = PopupLayout::Build(*completeRoot, Strings::Get("level_play.title"),
                                                Strings::Get("level_play.solved"));
    auto* complete = completeRoot->AddComponent<LevelResultPopup>();
    complete->result = completeLook.body;
    PopupLayout::ApplyStandardMotion(*complete, completeLook);
    const std::pair<const char*, const char*> actions[] = {{"next_level", "level_play.next"},
                                                           {"replay", "level_play.replay"},
                                                           {"back_to_level_list", "level_play.level_list"},
                                                           {"back_to_bundle_list", "level_play.bundles"}};
    // Only the first button, "next_level", gets the primary look; the flag is cleared after the
    // first pass.
    bool primary = true;
    for (const auto& [action, label] : actions) {
        // The click handler captures its own copy of the name, which it needs long after this loop
        // has ended.
        std::string name = action;
        PopupLayout::AddButton(completeLook, name, Strings::Get(label), primary)
            ->onClick.Add([complete, name] { complete->HideWithAction(name); });
        primary = false;
    }

    host::Node* hintsRoot = scene.CreateNode("not_enough_hints_popup", &canvas, false);
    PopupLook hintsLook = PopupLayout::Build(*hintsRoot, Strings::Get("not_enough_hints.title"),
                                             Strings::Get("level_play.no_hints"));
    auto* hints = hintsRoot->AddComponent<Popup>();
    PopupLayout::ApplyStandardMotion(*hints, hintsLook);
    PopupLayout::AddButton(hintsLook, "not_enough_hints_ok", Strings::Get("common.ok"))->onClick.Add([hints] {
        hints->Hide(true);
    });

    host::Node* managerNode = scene.CreateNode("popup_manager", nullptr, false);
    auto* manager = managerNode->AddComponent<PopupManager>();
    manager->popupInfos = {{"level_complete", complete}, {"not_enough_hints", hints}};
    managerNode->SetActive(true);
}

}  // namespace

void BuildLevelPlayScene(host::Scene& scene, const AppOptions& options, AppServices& services) {
    scene.CreateNode("save_manager")->AddComponent<SaveManager>();
    auto* events = scene.CreateNode("game_event_manager")->AddComponent<GameEventManager>();
    // Woken after the game manager, so the saveables register in the full game's order.
    host::Node* soundNode = scene.CreateNode("sound_manager", nullptr, false);
    soundNode->AddComponent<SoundManager>();
    auto* counter = scene.CreateNode("completion_counter")->AddComponent<CompletionCounter>();
    // Hooked up before StartLevel runs below, so the count already follows the first start of the
    // level.
    counter->Watch(*events);

    host::Node* canvas = scene.CreateNode("canvas");
    auto* canvasScale = canvas->AddComponent<host::Canvas>();
    canvasScale->minPointsPerUnitSideways = Look::kLeastPointsPerPixel;
    canvasScale->Refresh();
    // The backdrop is decoration only, so it is kept out of hit testing.
    Look::AddShape(*canvas, Look::kBackground)->raycastTarget = false;

    // The catalogue: one bundle holding a pack of this one level.
    std::vector<BundleInfo> catalogue(1);
    catalogue[0].bundleName = "level";
    // This reference points into the catalogue's own list, so filling in the pack here fills in
    // the catalogue that is later moved to the game manager.
    PackInfo& pack = catalogue[0].packInfos.emplace_back();
    pack.packId = "level";
    pack.packName = Strings::Get("level_play.pack");
    pack.levelFiles.push_back(host::TextAsset::FromFile(options.levelFile));
    // Used only for the header, before the catalogue is moved away; the level to start is looked
    // up again after the move.
    LevelData& level = pack.LevelDatas()[0];

    // The full game's screen, without the rewarded hints (this scene has no ads).
    host::Node* screenRoot = canvas->CreateChild("game_screen");
    screenRoot->Transform().StretchToParent();
    GameScreenParts parts = BuildGameScreen(*screenRoot);
    parts.rewardSlot->SetActive(false);
    parts.guide->GetNode().SetActive(false);  // a level on its own is not the first of the game
    Header(*canvas,
           level.Id() ? Strings::Format("top_bar.level", {*level.Id()}) : Strings::Get("level_play.header"));
    BuildPopups(scene, *canvas);

    // Created inactive so that the catalogue, the board, the hint text and the buttons are all set
    // before SetActive wakes the manager.
    host::Node* gameNode = scene.CreateNode("game_manager", nullptr, false);
    auto* game = gameNode->AddComponent<GameManager>();
    game->bundleInfos = std::move(catalogue);
    game->gameGrid = parts.board;
    game->hintAmountText = parts.hintAmountText;
    game->lastLevelButton = parts.lastLevelButton;
    game->nextLevelButton = parts.nextLevelButton;
    gameNode->SetActive(true);
    soundNode->SetActive(true);
    scene.CreateNode("preferences")->AddComponent<Preferences>();  // after the older saveables
    // Both wiring calls return at once when there is no Preferences instance, so they must come
    // after the preferences node is created.
    WireSymbols(*parts.board);
    WireComforts(*parts.board);

    host::Ref<GameManager> gameRef(game);
    host::Ref<GameGrid> boardRef(parts.board);
    host::Ref<CompletionCounter> counterRef(counter);
    // The handler tests its handle on each click, so a click after the game manager is gone does
    // nothing.
    parts.hintButton->onClick.Add([gameRef] {
        if (gameRef) gameRef->ShowHint();
    });

    // Taken from the game manager's own list, so the pointers given to StartLevel belong to the
    // objects the manager keeps. One level file was added above, so index 0 is that level.
    PackInfo* played = &game->bundleInfos[0].packInfos[0];
    game->StartLevel(played, &played->LevelDatas()[0]);

    // An empty optional tells the caller that the board is gone, which no pair of coordinates
    // could say clearly.
    services.cellCenter = [boardRef](int row, int col) -> std::optional<host::Vec2> {
        if (!boardRef) return std::nullopt;
        return boardRef->CellScreenCenter(row, col);
    };
    // Needs both the board and its counter; if either is gone the section reads as null, as it
    // does for a board without a level.
    services.board = [boardRef, counterRef]() -> std::string {
        if (!boardRef || !counterRef) return "null";
        return BoardDumpJson(*boardRef, counterRef->sinceSetup);
    };
    services.progress = [gameRef]() -> std::string { return gameRef ? ProgressDumpJson(*gameRef) : "null"; };
    // Without a manager the answer is an empty list, the same value the state dump falls back to
    // for this section.
    services.popups = []() -> std::string {
        if (!PopupManager::Exists()) return "[]";
        return nlohmann::json(PopupManager::Instance()->OpenPopupIds()).dump();
    };
    services.AddDumpSection("preferences", PreferencesDumpJson);
    // Passing the language through the JSON library adds the quotes; the bare code would not parse
    // as a section.
    services.AddDumpSection("language", [] { return nlohmann::json(Strings::Language()).dump(); });
    host::Ref<BoardMoments> moments(parts.board->moments);
    // The two null arguments make "pack_banner" and "locked_pack_stars" read as null in this
    // scene.
    services.AddDumpSection("moment", [moments] { return MomentDumpJson(moments.Get(), nullptr, nullptr); });
}

void InstallLevelPlay() {
    // Fetched before the new builder takes its place and then captured by value, so the wrapper
    // can still pass on to it. This function must therefore run after the builder it falls back to
    // has been installed, as main does. With neither a level file nor an earlier builder, nothing
    // is built.
    SceneBuilder fallback = CurrentSceneBuilder();
    InstallSceneBuilder([fallback](host::Scene& scene, const AppOptions& options, AppServices& services) {
        if (!options.levelFile.empty())
            BuildLevelPlayScene(scene, options, services);
        else if (fallback)
            fallback(scene, options, services);
    });
}

}  // namespace Larkspur::Tanglewire
