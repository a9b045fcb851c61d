/*
 * Binds a pooled row to one level. Setup writes the number, clears what the previous level left
 * behind, then asks GameManager for the level's state and hands over to one of the private
 * setters. Those setters only switch things on, so they rely on HideAllIcons and the colour reset
 * having run first.
 */
#include "screens/game/LevelListItem.h"

#include <string>

#include "framework/sound/ButtonSound.h"
#include "host/scene/Node.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "progress/GameManager.h"
#include "screens/game/GameLook.h"

namespace Larkspur::Tanglewire {

namespace {
void Show(host::Image* icon, bool shown) {
    if (icon != nullptr) icon->GetNode().SetActive(shown);
}
}  // namespace

void LevelListItem::Initialize(LevelData&) {}

void LevelListItem::Removed() {}

void LevelListItem::Setup(LevelData& levelData) {
    // The index counts from zero, so index 0 reads "1" and names the row "level_1".
    const std::string number = std::to_string(levelData.LevelIndex() + 1);
    GetNode().SetName("level_" + number);
    if (levelNumberText != nullptr) levelNumberText->text = number;

    HideAllIcons();
    if (levelNumberText != nullptr) levelNumberText->color = Look::kText;
    GameManager* game = GameManager::Instance();
    if (numberBadge != nullptr)
        numberBadge->color =
            game != nullptr && game->IsLevelCompleted(levelData) ? Look::kFinishedBadge : Look::kPanelBorder;
    // Without a manager the row keeps its number but shows no icon.
    if (game == nullptr) return;
    bool locked = false;
    // The order decides: a level both starred and completed shows the star, and the lock is asked
    // about only for an unfinished one.
    if (game->HasEarnedStar(levelData)) {
        SetEarnedStar();
    } else if (game->IsLevelCompleted(levelData)) {
        SetCompleted();
    } else if (game->IsLevelLocked(levelData)) {
        SetLocked();
        locked = true;
    } else {
        SetPlayable();
    }
    // A tap on a locked level does nothing at all, not even the click.
    if (auto* click = GetComponent<ButtonSound>()) click->SetEnabled(!locked);
}

void LevelListItem::HideAllIcons() {
    for (host::Image* icon : {starIcon, completeIcon, lockedIcon, playIcon}) Show(icon, false);
}

void LevelListItem::SetEarnedStar() {
    Show(starIcon, true);
}
void LevelListItem::SetCompleted() {
    Show(completeIcon, true);
}
void LevelListItem::SetLocked() {
    Show(lockedIcon, true);
    if (levelNumberText != nullptr) levelNumberText->color = Look::kLock;
}

void LevelListItem::SetPlayable() {
    Show(playIcon, true);
}

}  // namespace Larkspur::Tanglewire
