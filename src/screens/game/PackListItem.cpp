/*
 * Fills a pooled pack item from a PackInfo. Setup first derives two flags, locked and locked by
 * stars, and switches the containers by them. It then writes only the texts that state needs: the
 * progress of an open pack or the star amount of a star-locked one. Each widget pointer is
 * optional and checked before use.
 */
#include "screens/game/PackListItem.h"

#include <algorithm>
#include <string>

#include "framework/text/Strings.h"
#include "framework/widgets/ProgressBar.h"
#include "host/render/TextMeasure.h"
#include "host/scene/Node.h"
#include "host/ui/Text.h"
#include "levels/PackInfo.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire {

void PackListItem::Setup(PackInfo& packInfo) {
    GetNode().SetName("pack_" + packInfo.packId);
    if (nameText != nullptr) nameText->text = packInfo.packName;
    if (descriptionText != nullptr) descriptionText->text = packInfo.packDescription;

    GameManager* game = GameManager::Instance();
    // With no manager the pack counts as open, and its progress below reads as 0 completed levels.
    const bool locked = game != nullptr && game->IsPackLocked(packInfo);
    const bool starLocked = locked && packInfo.unlockType == PackUnlockType::Stars;
    if (lockedContainer != nullptr) lockedContainer->SetActive(locked);
    if (progressBarContainer != nullptr) progressBarContainer->GetNode().SetActive(!locked);
    if (starsLockedContainer != nullptr) starsLockedContainer->SetActive(starLocked);

    if (!locked) {
        const int total = static_cast<int>(packInfo.levelFiles.size());
        const int done = game != nullptr ? game->GetNumCompletedLevels(packInfo) : 0;
        // A pack without level files shows an empty bar rather than dividing by zero.
        const float progress = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
        if (progressBarContainer != nullptr) progressBarContainer->SetProgress(progress);
        if (progressText != nullptr)
            progressText->text = std::to_string(done) + " / " + std::to_string(total);
    }
    if (starLocked && starAmountText != nullptr) {
        starAmountText->text = Strings::Format("pack.collect", {Strings::Number(packInfo.unlockStarsAmount)});
        // The width is the measured text plus 8, but at least 340: a text 300 wide gets 340 and
        // one 360 wide gets 368, which makes the container 400 or 428. It is worked out on every
        // star-locked fill, so a reused item shrinks back after a long text.
        const float width = std::max(
            kStarAmountWidth, host::TextMeasure::Current().Width(
                                  starAmountText->text, starAmountText->fontSize, starAmountText->bold) +
                                  8);
        starAmountText->GetNode().Transform().sizeDelta.x = width;
        if (starsLockedContainer != nullptr)
            starsLockedContainer->Transform().sizeDelta.x = width + kStarAmountInset;
    }
}

}  // namespace Larkspur::Tanglewire
