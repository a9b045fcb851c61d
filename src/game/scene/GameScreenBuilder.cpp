#include "game/scene/GameScreenBuilder.h"

#include <algorithm>
#include <array>
#include <string>

#include "board/GameGrid.h"
#include "board/GameGridBuilder.h"
#include "framework/navigation/Screen.h"
#include "framework/text/Strings.h"
#include "host/render/TextMeasure.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "screens/game/FirstLevelGuide.h"
#include "screens/game/GameLook.h"
#include "screens/game/GameScreenLayout.h"
#include "screens/game/ScreenTransitions.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr float kCounterWidth = 296;
constexpr float kCounterHeight = 150;
constexpr float kBoardSide = 984;
constexpr float kRoundButton = Look::kTouchSize;
constexpr float kPillWidth = 229;
constexpr float kRowGap = 14;

// A counter panel: a small caption over the bold value the board writes.
host::Text* Counter(host::Node& body, const char* name, const std::string& caption, float x) {
    host::Node* panel =
        Look::Place(body, name, {0.5f, 1}, {0.5f, 1}, {x, -40}, {kCounterWidth, kCounterHeight});
    host::Image* back =
        Look::AddShape(*panel, Look::kPanel, host::ImageShape::RoundedRect, Look::kPanelRadius);
    back->outlineWidth = 3;
    back->outlineColor = Look::kPanelBorder;
    back->raycastTarget = false;
    host::Node* label = Look::Place(*panel, "caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 36}, {280, 44});
    Look::AddText(*label, caption, Look::kSmallSize, Look::kSecondaryText);
    host::Node* value = Look::Place(*panel, "value", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -22}, {280, 70});
    return Look::AddText(*value, "", Look::kTitleSize, Look::kText, true);
}

constexpr float kCaptionSize = 38;
constexpr float kCaptionBeside = 129;  // the caption's box right of the icon
constexpr float kCaptionPadding = 8;   // either side of a caption under its icon
// The widest a pill grows to, so the row of five still fits the narrowest body (1080).
constexpr float kWidestPill = (1080 - 2 * 12 - 2 * kRoundButton - 4 * kRowGap) / 3;

// How the action pills are drawn: the caption beside the icon while every caption fits there at
// its full size; otherwise each under its icon, across pills as wide as the longest one needs.
struct PillShape {
    bool stacked = false;
    float width = kPillWidth;
};

PillShape PillShapeFor(const std::array<std::string, 3>& captions) {
    float widest = 0;
    for (const std::string& caption : captions)
        widest = std::max(widest, host::TextMeasure::Current().Width(caption, kCaptionSize, true));
    if (widest <= kCaptionBeside) return {};
    return {true, std::clamp(widest + 2 * kCaptionPadding, kPillWidth, kWidestPill)};
}

host::Button* ActionPill(host::Node& row, const char* name, const std::string& caption, host::Icon icon,
                         float x, const PillShape& shape) {
    host::Node* node =
        Look::Place(row, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {shape.width, Look::kPillHeight});
    host::Button* button = Look::AddPillButton(*node, caption);
    host::Node* label = node->FindChild("label");
    if (auto* text = label != nullptr ? label->GetComponent<host::Text>() : nullptr)
        text->fontSize = kCaptionSize;
    host::Node* glyph = nullptr;
    if (shape.stacked) {
        // The icon over the caption, which takes the pill's whole width.
        if (label != nullptr)
            label->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -26},
                                     {shape.width - 2 * kCaptionPadding, 56});
        glyph = Look::Place(*node, "icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {44, 44});
    } else {
        // Beside the icon, not over it, so a longer caption shrinks instead of covering it; the
        // box's centre stays 30 to the right of the pill's.
        if (label != nullptr) {
            label->Transform().SetOffsetMin({80, 0});
            label->Transform().SetOffsetMax({-20, 0});
        }
        glyph = Look::Place(*node, "icon", {0, 0.5f}, {0, 0.5f}, {30, 0}, {50, 50});
    }
    button->contentGraphics.emplace_back(Look::AddIcon(*glyph, icon, Look::kText));
    return button;
}

// The turn is applied to the button's children and not to its own node, so position and size are
// the same for both directions.
host::Button* ArrowButton(host::Node& row, const char* name, float x, bool forward) {
    host::Node* node =
        Look::Place(row, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {kRoundButton, kRoundButton});
    host::Button* button = Look::AddIconButton(*node, host::Icon::BackArrow);
    // The forward arrow is the back arrow turned round.
    if (forward && node->ChildCount() > 0)
        for (host::Node* child : node->Children()) child->Transform().localEulerAngles.z = 180;
    return button;
}

}  // namespace

GameScreenParts BuildGameScreen(host::Node& root) {
    GameScreenParts parts;
    host::Node* body = Look::ScreenFrame(root);

    host::Text* moves = Counter(*body, "moves_counter", Strings::Get("game.moves"), -(kCounterWidth + 48));
    host::Text* lines = Counter(*body, "lines_counter", Strings::Get("game.lines"), 0);
    host::Text* fill = Counter(*body, "fill_counter", Strings::Get("game.fill"), kCounterWidth + 48);

    host::Node* area = Look::Place(*body, "board", {0.5f, 1}, {0.5f, 1}, {0, -230}, {kBoardSide, kBoardSide});
    parts.board = BuildGameGrid(*area);
    parts.guide = FirstLevelGuide::Build(*area, *parts.board);
    parts.board->moveAmountText = moves;
    parts.board->lineAmountText = lines;
    parts.board->fillAmountText = fill;

    // Previous, hint, undo, reset, next, spread evenly across the row.
    host::Node* row =
        Look::Place(*body, "actions", {0.5f, 0}, {0.5f, 0.5f}, {0, 330}, {kBoardSide, Look::kPillHeight});
    const std::array<std::string, 3> captions{Strings::Get("game.hint"), Strings::Get("game.undo"),
                                              Strings::Get("game.reset")};
    const PillShape pill = PillShapeFor(captions);
    const std::array<float, 5> widths{kRoundButton, pill.width, pill.width, pill.width, kRoundButton};
    float total = kRowGap * 4;
    for (float w : widths) total += w;
    std::array<float, 5> centres{};
    float x = -total / 2;
    for (size_t i = 0; i < widths.size(); ++i) {
        centres[i] = x + widths[i] / 2;
        x += widths[i] + kRowGap;
    }
    parts.lastLevelButton = ArrowButton(*row, "prev_level_button", centres[0], false);
    parts.hintButton = ActionPill(*row, "hint_button", captions[0], host::Icon::Lightbulb, centres[1], pill);
    parts.board->undoButton =
        ActionPill(*row, "undo_button", captions[1], host::Icon::Undo, centres[2], pill);
    host::Button* reset = ActionPill(*row, "reset_button", captions[2], host::Icon::Reset, centres[3], pill);
    parts.nextLevelButton = ArrowButton(*row, "next_level_button", centres[4], true);

    // The hint count sits in a small badge on the hint button's corner.
    host::Node* badge =
        Look::Place(parts.hintButton->GetNode(), "hint_count", {1, 1}, {0.5f, 0.5f}, {-14, -10}, {64, 64});
    Look::AddShape(*badge, Look::kStar, host::ImageShape::Ellipse)->raycastTarget = false;
    parts.hintAmountText = Look::AddText(*badge, "", Look::kSmallSize, Look::kBackground, true);

    host::Ref<GameGrid> board(parts.board);
    reset->onClick.Add([board] {
        if (board) board->ResetBoard();
    });

    // The rewarded-hints button sits just under the hint button.
    parts.rewardSlot = Look::Place(*body, "reward_ad_button", {0.5f, 0}, {0.5f, 0.5f}, {centres[1], 150},
                                   {kRoundButton, kRoundButton});

    // Everything above is placed again for the screen's shape, the board as large as it fits.
    auto* layout = body->AddComponent<GameScreenLayout>();
    layout->body = &body->Transform();
    layout->board = &area->Transform();
    layout->boardSide = kBoardSide;
    layout->counterSize = {kCounterWidth, kCounterHeight};
    layout->counters = {&moves->GetNode().Parent()->Transform(), &lines->GetNode().Parent()->Transform(),
                        &fill->GetNode().Parent()->Transform()};
    layout->actions = &row->Transform();
    layout->actionButtons = {&parts.lastLevelButton->GetNode().Transform(),
                             &parts.hintButton->GetNode().Transform(),
                             &parts.board->undoButton->GetNode().Transform(), &reset->GetNode().Transform(),
                             &parts.nextLevelButton->GetNode().Transform()};
    layout->rewardSlot = &parts.rewardSlot->Transform();

    auto* screen = root.AddComponent<Screen>();
    screen->id = "game";
    screen->adjustForBannerAd = true;  // the banner shows here, the board and buttons above it
    ApplySwipeTransitions(*screen);
    parts.screen = screen;
    return parts;
}

}  // namespace Larkspur::Tanglewire
