/*
 * Builds the level list screen and the template for its rows. BuildLevelRow creates the nodes of a
 * row and hands their pointers to a LevelListItem, which fills them in once the row is bound to a
 * level. BuildLevelListScreen lays out the pack name and the scroll view, then gives the screen
 * the template, container and scroll view from which it makes its list handler when the first pack
 * is selected.
 */
#include "screens/game/LevelListScreenBuilder.h"

#include "framework/sound/ButtonSound.h"
#include "framework/text/Strings.h"
#include "host/ui/Button.h"
#include "host/ui/ScrollRect.h"
#include "screens/game/GameLook.h"
#include "screens/game/LevelListItem.h"
#include "screens/game/LevelListScreen.h"
#include "screens/game/ScreenTransitions.h"

namespace Larkspur::Tanglewire {

namespace {

// The margin comes off twice, once for each side of the 1080 wide layout.
constexpr float kRowWidth = 1080 - 2 * Look::kMargin;
constexpr float kRowHeight = 150;

// Every state icon gets the same place, 40 in from the row's right edge, so they would overlap if
// LevelListItem showed more than one at a time.
host::Image* StateIcon(host::Node& row, const char* name, host::Icon icon, host::Color color) {
    host::Node* node = Look::Place(row, name, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {72, 72});
    return Look::AddIcon(*node, icon, color);
}

RecyclableListItem<LevelData>* BuildLevelRow(host::Node& root) {
    root.Transform().sizeDelta = {kRowWidth, kRowHeight};
    host::Image* tile = Look::AddShape(root, Look::kPanel, host::ImageShape::RoundedRect, Look::kPanelRadius);
    tile->outlineWidth = 2;
    tile->outlineColor = Look::kPanelBorder;
    auto* button = root.AddComponent<host::Button>();
    ButtonSound::AddClickSound(root);
    button->targetGraphic = tile;

    host::Node* badge = Look::Place(root, "badge", {0, 0.5f}, {0, 0.5f}, {28, 0}, {104, 104});
    host::Image* badgeTile = Look::AddShape(*badge, Look::kPanelBorder, host::ImageShape::RoundedRect, 24);
    // The badge covers part of the row, so it is taken out of hit testing and leaves taps to the
    // tile.
    badgeTile->raycastTarget = false;
    host::Node* number = Look::Fill(*badge, "number");
    // The text starts empty because LevelListItem::Setup writes the number on each binding.
    host::Text* numberText = Look::AddText(*number, "", Look::kButtonLabelSize, Look::kText, true);
    host::Node* caption = Look::Place(root, "caption", {0, 0.5f}, {0, 0.5f}, {164, 0}, {500, 64});
    Look::AddText(*caption, Strings::Get("level_list.level"), Look::kBodySize, Look::kSecondaryText, false,
                  host::TextAnchor::MiddleLeft);

    auto* item = root.AddComponent<LevelListItem>();
    item->levelNumberText = numberText;
    item->numberBadge = badgeTile;
    // Setup hides all four icons before it shows one, so none needs to be switched off here.
    item->starIcon = StateIcon(root, "star_icon", host::Icon::Star, Look::kStar);
    item->completeIcon = StateIcon(root, "complete_icon", host::Icon::Check, Look::kSuccess);
    item->lockedIcon = StateIcon(root, "locked_icon", host::Icon::Lock, Look::kLock);
    item->playIcon = StateIcon(root, "play_icon", host::Icon::Play, Look::kPrimary);
    return item;
}

}  // namespace

host::Template<RecyclableListItem<LevelData>> LevelListItemTemplate() {
    return {"level_item", [](host::Node& root) { return BuildLevelRow(root); }};
}

LevelListScreen* BuildLevelListScreen(host::Node& root) {
    host::Node* body = Look::ScreenFrame(root);
    host::Node* name = Look::Place(*body, "pack_name", {0.5f, 1}, {0.5f, 1}, {0, -24}, {kRowWidth, 96});
    host::Text* packName = Look::AddText(*name, "", Look::kTitleSize, Look::kText, true);

    host::Node* view = Look::Fill(*body, "level_list");
    // The name starts 24 below the top and is 96 high, so it ends at 120; starting the list at 144
    // leaves a gap of 24.
    view->Transform().SetOffsetMax({0, -144});
    Look::ScrollList list = Look::AddScrollList(*view, 20, 24);

    auto* screen = root.AddComponent<LevelListScreen>();
    screen->id = "pack_levels";
    screen->adjustForBannerAd = true;  // the banner shows here, the list above it
    ApplySwipeTransitions(*screen);
    screen->levelListItemTemplate = LevelListItemTemplate();
    screen->levelListContainer = list.content;
    screen->levelListScrollView = list.scrollView;
    screen->packNameText = packName;
    return screen;
}

}  // namespace Larkspur::Tanglewire
