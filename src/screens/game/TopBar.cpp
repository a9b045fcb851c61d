/*
 * Keeps the top bar in step with the game by listening to events. Screen switches drive the back
 * button's fade and most header texts, a started level sets its own header, and a rise in stars
 * refreshes the count. The chosen bundle is remembered from its event, because the header needs
 * its name only later, when the level list opens. Start subscribes and OnDestroy undoes it.
 */
#include "screens/game/TopBar.h"

#include "framework/animation/UIAnimation.h"
#include "framework/events/GameEventManager.h"
#include "framework/navigation/ScreenManager.h"
#include "framework/text/Strings.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Text.h"
#include "levels/BundleInfo.h"
#include "levels/PackInfo.h"
#include "progress/DailyLevel.h"
#include "progress/GameManager.h"

namespace Larkspur::Tanglewire {

namespace {

// Alpha may return null, in which case there is no fade to set up or play.
void FadeTo(host::CanvasGroup* group, float alpha) {
    if (UIAnimation* fade = UIAnimation::Alpha(group, alpha, TopBar::kBackButtonFadeDuration)) {
        fade->style = UIAnimation::Style::EaseOut;
        fade->Play();
    }
}

}  // namespace

void TopBar::Start() {
    // Hidden at first without a fade; the button appears when the player leaves the home screen.
    if (backButton != nullptr) backButton->alpha = 0;
    UpdateStarsText();
    if (ScreenManager* screens = ScreenManager::Instance())
        screens->OnSwitchingScreens.Add(this, &TopBar::OnSwitchingScreens);
    if (GameEventManager* events = GameEventManager::Instance()) {
        events->RegisterEventHandler(GameEventManager::EventId_BundleSelected,
                                     EventHandler(this, &TopBar::OnBundleSelected));
        events->RegisterEventHandler(GameEventManager::EventId_LevelStarted,
                                     EventHandler(this, &TopBar::OnLevelStarted));
        events->RegisterEventHandler(GameEventManager::EventId_StarsIncreased,
                                     EventHandler(this, &TopBar::OnStarsIncreased));
    }
    subscribed_ = true;
}

void TopBar::OnDestroy() {
    // Without a Start there is nothing to undo. The managers are looked up again because either
    // may have been destroyed before the bar.
    if (!subscribed_) return;
    if (ScreenManager::Exists())
        ScreenManager::Instance()->OnSwitchingScreens.Remove(this, &TopBar::OnSwitchingScreens);
    if (GameEventManager::Exists()) {
        GameEventManager* events = GameEventManager::Instance();
        events->UnRegisterEventHandler(GameEventManager::EventId_BundleSelected,
                                       EventHandler(this, &TopBar::OnBundleSelected));
        events->UnRegisterEventHandler(GameEventManager::EventId_LevelStarted,
                                       EventHandler(this, &TopBar::OnLevelStarted));
        events->UnRegisterEventHandler(GameEventManager::EventId_StarsIncreased,
                                       EventHandler(this, &TopBar::OnStarsIncreased));
    }
    subscribed_ = false;
}

// Reads the total afresh instead of adding to the shown number, and shows 0 while there is no
// GameManager.
void TopBar::UpdateStarsText() {
    if (starAmountText == nullptr) return;
    GameManager* game = GameManager::Instance();
    starAmountText->text = std::to_string(game != nullptr ? game->StarAmount() : 0);
}

void TopBar::OnBundleSelected(const std::string&, const std::vector<std::any>& data) {
    // The first value must be held as exactly BundleInfo*. Empty data or another type, a const
    // BundleInfo* included, keeps the earlier choice.
    BundleInfo* const* bundle = data.empty() ? nullptr : std::any_cast<BundleInfo*>(&data[0]);
    if (bundle != nullptr) selectedBundleInfo = *bundle;
}

void TopBar::OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId) {
    ScreenManager* screens = ScreenManager::Instance();
    if (screens != nullptr && backButton != nullptr) {
        // Leaving home is tested first, then arriving there. A switch between two other screens
        // matches neither and leaves the button as it is.
        if (fromScreenId == screens->HomeScreenId())
            FadeTo(backButton, 1);
        else if (toScreenId == screens->HomeScreenId())
            FadeTo(backButton, 0);
    }
    UpdateHeaderText(toScreenId);
}

// An id not named here, such as "game", leaves the header alone; OnLevelStarted writes that one.
// For "pack_levels" the bundle must have been announced before the switch, or the old text stays.
void TopBar::UpdateHeaderText(const std::string& toScreenId) {
    if (headerText == nullptr) return;
    if (toScreenId == "main")
        UIAnimation::SwapText(headerText, "", kHeaderSwapDuration);
    else if (toScreenId == "bundles")
        UIAnimation::SwapText(headerText, Strings::Get("top_bar.bundles"), kHeaderSwapDuration);
    else if (toScreenId == "pack_levels" && selectedBundleInfo != nullptr)
        UIAnimation::SwapText(headerText, selectedBundleInfo->BundleName(), kHeaderSwapDuration);
}

void TopBar::OnLevelStarted(const std::string&, const std::vector<std::any>&) {
    GameManager* game = GameManager::Instance();
    if (headerText == nullptr || game == nullptr || game->ActiveLevelData() == nullptr) return;
    const PackInfo* pack = game->ActivePackInfo();
    // The day's puzzle is named after its day: it is the only level of its pack.
    const std::string text =
        pack != nullptr && IsDailyPackId(pack->packId)
            ? pack->packName
            : Strings::Format("top_bar.level", {Strings::Number(game->ActiveLevelData()->LevelIndex() + 1)});
    // When a level starts with the game screen already current, the header changes at once; coming
    // from another screen, it is swapped with an animation.
    ScreenManager* screens = ScreenManager::Instance();
    if (screens != nullptr && screens->CurrentScreenId() == "game")
        headerText->text = text;
    else
        UIAnimation::SwapText(headerText, text, kHeaderSwapDuration);
}

void TopBar::OnStarsIncreased(const std::string&, const std::vector<std::any>&) {
    UpdateStarsText();
}

}  // namespace Larkspur::Tanglewire
