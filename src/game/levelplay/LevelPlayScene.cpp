#include "game/levelplay/LevelPlayScene.h"

#include <any>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardTheme.h"
#include "board/GameGrid.h"
#include "board/GameGridBuilder.h"
#include "framework/events/GameEventManager.h"
#include "framework/save/SaveManager.h"
#include "framework/sound/SoundManager.h"
#include "game/app/App.h"
#include "game/levelplay/BoardDump.h"
#include "game/levelplay/ProgressDump.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "levels/BundleInfo.h"
#include "progress/GameManager.h"
#include "screens/popups/Popup.h"
#include "screens/popups/PopupLayout.h"
#include "screens/popups/PopupManager.h"

namespace Larkspur::Tanglewire {

namespace {

namespace theme = BoardTheme;
constexpr host::Color kPrimary = theme::Hex(0x4C8DFF);
// Button tints that turn the primary colour into its pressed and disabled shades.
constexpr host::Color kPressedTint{0x3A / 76.0f, 0x73 / 141.0f, 0xD6 / 255.0f, 1};
constexpr host::Color kDisabledTint{0x2B / 76.0f, 0x3B / 141.0f, 0x5C / 255.0f, 1};
constexpr host::Color kPanel = theme::Hex(0x1C2333);
constexpr host::Color kPanelBorder = theme::Hex(0x2C3548);
constexpr host::Color kStar = theme::Hex(0xFFC83D);

// Counts the completions the board reported since the level last started.
class LevelPlaySession : public host::Component {
public:
    int completions = 0;
};

// Reference pixels, measured from the canvas's bottom left.
host::Node* Place(host::Node* parent, const char* name, host::Vec2 centre, host::Vec2 size) {
    host::Node* n = parent->CreateChild(name);
    n->Transform().Place({0, 0}, {0.5f, 0.5f}, centre, size);
    return n;
}

host::Text* Label(host::Node* parent, const char* name, host::Vec2 centre, host::Vec2 size,
                  const std::string& text, float fontSize, bool bold, host::Color color) {
    host::Node* n = parent->CreateChild(name);
    n->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, centre, size);
    auto* t = n->AddComponent<host::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = bold;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

// A counter panel: a small caption over a bold value that the board writes.
host::Text* Counter(host::Node* canvas, const char* name, const char* caption, float x) {
    host::Node* panel = Place(canvas, name, {x, 1610}, {296, 150});
    auto* back = panel->AddComponent<host::Image>();
    back->shape = host::ImageShape::RoundedRect;
    back->cornerRadius = 32;
    back->color = kPanel;
    back->outlineWidth = 3;
    back->outlineColor = kPanelBorder;
    back->raycastTarget = false;
    Label(panel, "caption", {0, 36}, {280, 44}, caption, 30, false, theme::kSecondaryText);
    return Label(panel, "value", {0, -22}, {280, 70}, "", 56, true, theme::kText);
}

host::Button* ActionButton(host::Node* canvas, const char* name, const char* caption, host::Icon icon,
                           float x) {
    host::Node* n = Place(canvas, name, {x, 330}, {296, 140});
    auto* pill = n->AddComponent<host::Image>();
    pill->shape = host::ImageShape::RoundedRect;
    pill->cornerRadius = 70;
    pill->color = kPrimary;
    host::Node* iconNode = n->CreateChild("icon");
    iconNode->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {-80, 0}, {64, 64});
    auto* glyph = iconNode->AddComponent<host::Image>();
    glyph->shape = host::ImageShape::Icon;
    glyph->icon = icon;
    glyph->color = theme::kText;
    glyph->raycastTarget = false;
    Label(n, "label", {32, 0}, {170, 80}, caption, 44, true, theme::kText);
    auto* button = n->AddComponent<host::Button>();
    button->pressedColor = kPressedTint;
    button->disabledColor = kDisabledTint;
    return button;
}

// A round button beside the header; the next one points the other way.
host::Button* ArrowButton(host::Node* canvas, const char* name, float x, bool forward) {
    host::Node* n = Place(canvas, name, {x, 1840}, {120, 120});
    auto* round = n->AddComponent<host::Image>();
    round->shape = host::ImageShape::Ellipse;
    round->color = kPanel;
    round->outlineWidth = 3;
    round->outlineColor = kPanelBorder;
    host::Node* iconNode = n->CreateChild("icon");
    iconNode->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    if (forward) iconNode->Transform().localEulerAngles = {0, 0, 180};
    auto* glyph = iconNode->AddComponent<host::Image>();
    glyph->shape = host::ImageShape::Icon;
    glyph->icon = host::Icon::BackArrow;
    glyph->color = theme::kText;
    glyph->raycastTarget = false;
    return n->AddComponent<host::Button>();
}

// The hint count, in a small disc on the hint button's corner.
host::Text* Badge(host::Node& button) {
    host::Node* n = button.CreateChild("hint_badge");
    n->Transform().Place({1, 1}, {0.5f, 0.5f}, {-18, -14}, {72, 72});
    auto* disc = n->AddComponent<host::Image>();
    disc->shape = host::ImageShape::Ellipse;
    disc->color = kStar;
    disc->raycastTarget = false;
    return Label(n, "hint_amount", {0, 0}, {72, 72}, "", 36, true, theme::kBackground);
}

// The level complete popup of this scene: the result in a line, and the four ways on.
class LevelResultPopup : public Popup {
public:
    host::Text* result = nullptr;

protected:
    void OnShowing(const std::vector<std::any>& inData) override {
        if (result == nullptr || inData.size() < 4) return;
        const int* moves = std::any_cast<int>(&inData[1]);
        const int* lines = std::any_cast<int>(&inData[2]);
        const bool* earned = std::any_cast<bool>(&inData[3]);
        if (moves == nullptr || lines == nullptr || earned == nullptr) return;
        result->text =
            "Solved in " + std::to_string(*moves) + (*moves == 1 ? " move. " : " moves. ") +
            (*earned ? "Star earned!" : "Solve it in " + std::to_string(*lines) + " for the star.");
    }
};

void BuildPopups(host::Scene& scene, host::Node& canvas) {
    host::Node* completeRoot = scene.CreateNode("level_complete_popup", &canvas, false);
    PopupLook completeLook = PopupLayout::Build(*completeRoot, "Level complete", "Solved!");
    auto* complete = completeRoot->AddComponent<LevelResultPopup>();
    complete->result = completeLook.body;
    PopupLayout::ApplyStandardMotion(*complete, completeLook);
    const std::pair<const char*, const char*> actions[] = {{"next_level", "Next level"},
                                                           {"replay", "Replay"},
                                                           {"back_to_level_list", "Level list"},
                                                           {"back_to_bundle_list", "Bundles"}};
    bool primary = true;
    for (const auto& [action, label] : actions) {
        std::string name = action;
        PopupLayout::AddButton(completeLook, name, label, primary)->onClick.Add([complete, name] {
            complete->HideWithAction(name);
        });
        primary = false;
    }

    host::Node* hintsRoot = scene.CreateNode("not_enough_hints_popup", &canvas, false);
    PopupLook hintsLook =
        PopupLayout::Build(*hintsRoot, "No hints left", "Finish new levels to earn a gift of hints.");
    auto* hints = hintsRoot->AddComponent<Popup>();
    PopupLayout::ApplyStandardMotion(*hints, hintsLook);
    PopupLayout::AddButton(hintsLook, "not_enough_hints_ok", "OK")->onClick.Add([hints] {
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
    scene.CreateNode("sound_manager")->AddComponent<SoundManager>();
    auto* session = scene.CreateNode("level_play")->AddComponent<LevelPlaySession>();

    host::Node* canvas = scene.CreateNode("canvas");
    canvas->AddComponent<host::Canvas>();
    host::Node* background = canvas->CreateChild("background");
    background->Transform().StretchToParent();
    auto* fill = background->AddComponent<host::Image>();
    fill->color = theme::kBackground;
    fill->raycastTarget = false;

    // The catalogue: one bundle holding a pack of this one level.
    std::vector<BundleInfo> catalogue(1);
    catalogue[0].bundleName = "level";
    PackInfo& pack = catalogue[0].packInfos.emplace_back();
    pack.packId = "level";
    pack.packName = "Level";
    pack.levelFiles.push_back(host::TextAsset::FromFile(options.levelFile));
    LevelData& level = pack.LevelDatas()[0];

    const std::string title = level.Id() ? "LEVEL " + *level.Id() : "LEVEL";
    Label(canvas, "header", {0, 880}, {760, 100}, title, 64, true, theme::kText);
    host::Button* previous = ArrowButton(canvas, "prev_level_button", 110, false);
    host::Button* next = ArrowButton(canvas, "next_level_button", 970, true);

    host::Node* area = Place(canvas, "board", {540, 1000}, {984, 984});
    GameGrid* board = BuildGameGrid(*area);
    board->moveAmountText = Counter(canvas, "moves_counter", "MOVES", 196);
    board->lineAmountText = Counter(canvas, "lines_counter", "LINES", 540);
    board->fillAmountText = Counter(canvas, "fill_counter", "FILL", 884);
    host::Button* hint = ActionButton(canvas, "hint_button", "Hint", host::Icon::Lightbulb, 196);
    host::Text* hintCount = Badge(hint->GetNode());
    board->undoButton = ActionButton(canvas, "undo_button", "Undo", host::Icon::Undo, 540);
    host::Button* reset = ActionButton(canvas, "reset_button", "Reset", host::Icon::Reset, 884);
    BuildPopups(scene, *canvas);

    host::Node* gameNode = scene.CreateNode("game_manager", nullptr, false);
    auto* game = gameNode->AddComponent<GameManager>();
    game->bundleInfos = std::move(catalogue);
    game->gameGrid = board;
    game->hintAmountText = hintCount;
    game->lastLevelButton = previous;
    game->nextLevelButton = next;
    gameNode->SetActive(true);

    host::Ref<GameManager> gameRef(game);
    host::Ref<GameGrid> boardRef(board);
    host::Ref<LevelPlaySession> sessionRef(session);
    hint->onClick.Add([gameRef] {
        if (gameRef) gameRef->ShowHint();
    });
    reset->onClick.Add([boardRef] {
        if (boardRef) boardRef->ResetBoard();
    });
    events->RegisterEventHandler(GameEventManager::EventId_ActiveLevelCompleted,
                                 EventHandler([sessionRef](const std::string&, const EventData&) {
                                     if (sessionRef) ++sessionRef->completions;
                                 }));
    events->RegisterEventHandler(GameEventManager::EventId_LevelStarted,
                                 EventHandler([sessionRef](const std::string&, const EventData&) {
                                     if (sessionRef) sessionRef->completions = 0;
                                 }));

    PackInfo* played = &game->bundleInfos[0].packInfos[0];
    game->StartLevel(played, &played->LevelDatas()[0]);

    services.cellCenter = [boardRef](int row, int col) -> std::optional<host::Vec2> {
        if (!boardRef) return std::nullopt;
        return boardRef->CellScreenCenter(row, col);
    };
    services.board = [boardRef, sessionRef]() -> std::string {
        if (!boardRef || !sessionRef) return "null";
        return BoardDumpJson(*boardRef, sessionRef->completions);
    };
    services.progress = [gameRef]() -> std::string { return gameRef ? ProgressDumpJson(*gameRef) : "null"; };
    services.popups = []() -> std::string {
        if (!PopupManager::Exists()) return "[]";
        return nlohmann::json(PopupManager::Instance()->OpenPopupIds()).dump();
    };
}

void InstallLevelPlay() {
    SceneBuilder fallback = CurrentSceneBuilder();
    InstallSceneBuilder([fallback](host::Scene& scene, const AppOptions& options, AppServices& services) {
        if (!options.levelFile.empty())
            BuildLevelPlayScene(scene, options, services);
        else if (fallback)
            fallback(scene, options, services);
    });
}

}  // namespace Larkspur::Tanglewire
