/*
 * Turns the ten loosely typed values of a finished level into the popup's texts, buttons and timed
 * animations. OnShowing checks the values, clears whatever an earlier showing left running, sets
 * up the star and the buttons, and then either stops there for the daily puzzle or fills in the
 * gift progress. The star, the progress bar and the gift follow one another through start delays
 * worked out up front, not by waiting on each other. The gift runs as a routine of the popup that
 * starts a second routine on the box; both handles are kept so that ResetUI can stop them.
 */
#include "screens/game/LevelCompletePopup.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "framework/animation/UIAnimation.h"
#include "framework/popups/PopupColumns.h"
#include "framework/sound/SoundManager.h"
#include "framework/text/Strings.h"
#include "framework/widgets/ProgressBar.h"
#include "host/platform/Log.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Text.h"
#include "levels/PackInfo.h"
#include "progress/DailyLevel.h"
#include "progress/GameManager.h"
#include "progress/Preferences.h"
#include "screens/game/GiftBox.h"

namespace Larkspur::Tanglewire {

namespace {

// Red, green and blue as six hexadecimal digits; the alpha is left out.
std::string HexRgb(const host::Color& color) {
    // Clamped before scaling, so a channel cannot take more than two digits and the six digits
    // plus terminator fit the buffer; 0.5 becomes 127.5, rounds to 128 and prints as 80.
    auto channel = [](float value) {
        long scaled = std::lround(std::fmax(0.0f, std::fmin(1.0f, value)) * 255.0f);
        return static_cast<unsigned>(scaled);
    };
    char hex[7];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return hex;
}

// ReadResult fills this by position, so the fields must stay in the order of the ten input values.
struct Result {
    bool isLast = false;
    int moves = 0;
    int movesForStar = 0;
    bool earned = false;
    bool hadStar = false;
    bool advanced = false;
    bool gift = false;
    int before = 0;
    int after = 0;
    int levelsPerGift = 1;
};

// The game flow always sends these ten values; anything else is reported and not shown.
bool ReadResult(const std::vector<std::any>& in, Result& out) {
    if (in.size() != 10) return false;
    // The pointer form of any_cast gives null for a wrong type instead of throwing. The type must
    // match exactly: a count sent as long is refused.
    const bool* flags[] = {std::any_cast<bool>(&in[0]), std::any_cast<bool>(&in[3]),
                           std::any_cast<bool>(&in[4]), std::any_cast<bool>(&in[5]),
                           std::any_cast<bool>(&in[6])};
    const int* numbers[] = {std::any_cast<int>(&in[1]), std::any_cast<int>(&in[2]),
                            std::any_cast<int>(&in[7]), std::any_cast<int>(&in[8]),
                            std::any_cast<int>(&in[9])};
    for (const bool* flag : flags)
        if (flag == nullptr) return false;
    for (const int* number : numbers)
        if (number == nullptr) return false;
    out = {*flags[0], *numbers[0], *numbers[1], *flags[1],   *flags[2],
           *flags[3], *flags[4],   *numbers[2], *numbers[3], *numbers[4]};
    // OnShowing divides and takes remainders by this count, so zero must not get through.
    return out.levelsPerGift >= 1;
}

// With no game manager or no active pack the level counts as an ordinary one.
bool IsDailyLevelActive() {
    const PackInfo* pack = GameManager::Exists() ? GameManager::Instance()->ActivePackInfo() : nullptr;
    return pack != nullptr && IsDailyPackId(pack->packId);
}

// The reference is taken by value so that it lives in the routine's own frame across the waits.
host::Routine WaitWhilePlaying(host::Ref<UIAnimation> anim) {
    while (anim && anim->IsPlaying()) co_await host::NextFrame{};
}

}  // namespace

void LevelCompletePopup::OnShowing(const std::vector<std::any>& inData) {
    Result r;
    if (!ReadResult(inData, r)) {
        host::Log::Error("[LevelCompletePopup] Expected the ten values of a completed level");
        return;
    }
    // Must come before the star is set up: it destroys the star's tweens, including any that
    // SetupStarImage would just have started.
    ResetUI();

    const std::string hex = HexRgb(numMovesColor);
    if (numMovesText != nullptr)
        numMovesText->text =
            Strings::Plural("level_complete.moves", r.moves,
                            {"<color=#" + hex + ">" + Strings::Number(r.moves) + "</color>"});

    SetupStarImage(r.earned, r.hadStar, r.movesForStar);
    SetupStarRule(!r.earned && !r.hadStar);

    const bool daily = IsDailyLevelActive();
    if (nextLevelButton != nullptr) nextLevelButton->SetActive(!r.isLast && !daily);
    if (backToMenuButton != nullptr) backToMenuButton->SetActive(r.isLast && !daily);
    if (homeButton != nullptr) homeButton->SetActive(daily);
    for (host::Node* button : listButtons) button->SetActive(!daily);
    if (replayButton != nullptr) replayButton->Transform().anchoredPosition.x = daily ? 0 : replayX;
    if (giftRow != nullptr) giftRow->SetActive(!daily);
    // The gift row is hidden by now, so its bar and text are left as they were and no gift routine
    // starts.
    if (daily) return;

    const int n = r.levelsPerGift;
    const int previous = r.before % n;
    if (r.advanced) {
        // An earned gift shows a full bar, where the remainder would drop it to 0. With 5 levels
        // per gift, going from 4 to 5 with a gift runs the bar from 0.8 to 1 and reads "5 / 5";
        // going from 6 to 7 runs it from 0.2 to 0.4 and reads "2 / 5".
        const int shown = r.gift ? n : r.after % n;
        if (giftProgressText != nullptr)
            giftProgressText->text = std::to_string(shown) + " / " + std::to_string(n);
        // Leaves time for the star first. With a star earned, the bar starts 1 second after
        // animDuration has passed (0.75 + 0.25) and the gift 1.75 seconds after it (another 0.5 +
        // 0.25).
        const float delay = (r.earned ? StarEarnedAnimDuration : 0.0f) + animDuration + 0.25f;
        if (giftProgressBar != nullptr)
            giftProgressBar->SetProgressAnimated(static_cast<float>(previous) / static_cast<float>(n),
                                                 static_cast<float>(shown) / static_cast<float>(n),
                                                 GiftProgressAnimDuration, delay);
        if (r.gift)
            giveGiftAnimRoutine =
                StartRoutine(PlayGiftAwardedAnimation(delay + GiftProgressAnimDuration + 0.25f));
    } else {
        if (giftProgressText != nullptr)
            giftProgressText->text = std::to_string(previous) + " / " + std::to_string(n);
        if (giftProgressBar != nullptr)
            giftProgressBar->SetProgress(static_cast<float>(previous) / static_cast<float>(n));
    }
}

void LevelCompletePopup::SetupStarImage(bool earnedStar, bool alreadyEarnedStar, int numMoveForStar) {
    if (starEarnedImage == nullptr || starInfoText == nullptr) return;
    // A star shrink cut short by an early close must not leave the star enlarged.
    starEarnedImage->Transform().localScale = {1, 1, 1};
    // A star already held wins over one earned now, so replaying a level does not play the
    // animation again.
    if (alreadyEarnedStar) {
        starEarnedImage->alpha = 1;
        starInfoText->GetNode().SetActive(false);
    } else if (earnedStar) {
        starEarnedImage->alpha = 1;
        starInfoText->GetNode().SetActive(true);
        starInfoText->text = Strings::Get("level_complete.star_earned");
        PlayStarEarnedAnimation();
    } else {
        starEarnedImage->alpha = 0;
        starInfoText->GetNode().SetActive(true);
        starInfoText->text = Strings::Plural(
            "level_complete.star_missed", numMoveForStar,
            {"<color=#" + HexRgb(numMovesColor) + ">" + Strings::Number(numMoveForStar) + "</color>"});
    }
}

void LevelCompletePopup::SetupStarRule(bool starWithheld) {
    if (starRuleText == nullptr) return;
    Preferences* preferences = Preferences::Exists() ? Preferences::Instance() : nullptr;
    // The rule is marked as told as soon as it is shown. Without Preferences it stays hidden,
    // since there would be no way to remember it.
    const bool tell = starWithheld && preferences != nullptr && !preferences->StarRuleTold();
    starRuleText->GetNode().SetActive(tell);
    if (tell) preferences->SetStarRuleTold();
}

void LevelCompletePopup::PlayStarEarnedAnimation() {
    host::RectTransform* star = &starEarnedImage->Transform();
    UIAnimation* anims[] = {UIAnimation::ScaleX(star, 1.5f, 1, StarEarnedAnimDuration),
                            UIAnimation::ScaleY(star, 1.5f, 1, StarEarnedAnimDuration),
                            UIAnimation::Alpha(starEarnedImage, 0, 1, StarEarnedAnimDuration)};
    for (UIAnimation* anim : anims) {
        anim->startOnFirstFrame = true;
        anim->startDelay = animDuration;
        if (anim->type == UIAnimation::Type::Alpha) {
            anim->style = UIAnimation::Style::EaseIn;
        } else {
            anim->style = UIAnimation::Style::Custom;
            // The builder's curve reaches 1.08 at three quarters of the time, which takes the
            // scale from 1.5 to about 0.96 before it settles at 1.
            anim->animationCurve = starEarnedAnimCurve;
        }
        anim->Play();
    }
}

// Runs the overlay from start to finish. It leaves the box inside the hidden overlay; the ResetUI
// of the next showing returns it to its slot.
host::Routine LevelCompletePopup::PlayGiftAwardedAnimation(float startDelay) {
    co_await host::WaitForSeconds{startDelay};
    if (giftBox == nullptr || giftAnimContainer == nullptr || giftAnimBkgFade == nullptr) co_return;

    if (SoundManager::Exists()) SoundManager::Instance()->Play("gift-awarded");
    giftBox->GetNode().SetParent(&giftAnimContainer->GetNode(), true);
    giftAnimContainer->GetNode().SetActive(true);
    UIAnimation* backdrop = UIAnimation::Alpha(giftAnimBkgFade, 0, 1, 0.5f);
    backdrop->startOnFirstFrame = true;
    backdrop->Play();

    // Set before the opening starts, because the box reads it when it launches its flight.
    giftBox->openAt = GiftOpenPoint();
    giftBoxAnimRoutine = giftBox->StartRoutine(giftBox->PlayOpenAnimation());
    host::RoutineScheduler& routines = GetScene().Routines();
    // The opening belongs to the box, so this routine polls the scheduler until it has ended.
    const host::RoutineHandle opening = giftBoxAnimRoutine;
    while (routines.IsRunning(opening)) co_await host::NextFrame{};
    giftBoxAnimRoutine = {};
    co_await host::WaitForSeconds{1};

    UIAnimation* fade = UIAnimation::Alpha(giftAnimContainer, 1, 0, 0.5f);
    fade->startOnFirstFrame = true;
    fade->Play();
    co_await WaitWhilePlaying(fade);

    giftAnimContainer->GetNode().SetActive(false);
    // Being inactive now hides the overlay, so its alpha goes back to 1 ready for the next gift.
    giftAnimContainer->alpha = 1;
    giveGiftAnimRoutine = {};
}

// The caller has already checked giftAnimContainer, which is used here without a test.
host::Vec2 LevelCompletePopup::GiftOpenPoint() const {
    if (columns == nullptr || !columns->InTwoColumns() || sidewaysGiftSpot == nullptr) return {0, 0};
    const host::RectTransform& overlay = giftAnimContainer->GetNode().Transform();
    const float scale = overlay.LocalToWorld().ScaleX();
    if (scale <= 0) return {0, 0};
    const host::Vec2 spot = sidewaysGiftSpot->WorldRect().Center(), middle = overlay.WorldRect().Center();
    // World distance becomes the overlay's own units: at a scale of 0.5, a spot 100 to the right
    // of the middle gives 200. The horizontal scale serves both axes, so the overlay must be
    // scaled evenly.
    return {(spot.x - middle.x) / scale, (spot.y - middle.y) / scale};
}

void LevelCompletePopup::ResetUI() {
    // Both routines stop before the tweens are destroyed. One left running would take a missing
    // tween for a finished one and go on to its next step.
    if (giveGiftAnimRoutine) StopRoutine(giveGiftAnimRoutine);
    giveGiftAnimRoutine = {};
    if (giftBoxAnimRoutine && giftBox != nullptr) giftBox->StopRoutine(giftBoxAnimRoutine);
    giftBoxAnimRoutine = {};

    if (giftBox != nullptr) giftBox->ResetUI();
    for (host::CanvasGroup* group : {starEarnedImage, giftAnimBkgFade, giftAnimContainer})
        if (group != nullptr) UIAnimation::DestroyAllAnimations(&group->GetNode());
    // A gift animation cut short by closing the popup leaves the overlay as its end would.
    if (giftAnimContainer != nullptr) {
        giftAnimContainer->GetNode().SetActive(false);
        giftAnimContainer->alpha = 1;
    }
}

}  // namespace Larkspur::Tanglewire
