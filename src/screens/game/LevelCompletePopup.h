#pragma once
// LevelCompletePopup: the result of a completed level. It shows the move count, the star (with a
// small animation when it is earned now), the progress towards the next gift of hints and, when
// this completion earns the gift, plays the gift box animation in an overlay. Its buttons close
// it with the action the game flow carries out: "next_level", "replay", "back_to_level_list",
// "back_to_bundle_list", and "home" after the daily puzzle, whose pack of one level has no list
// to go back to: there "Home" takes the main slot, Replay stands alone below it and there is no
// gift progress.
//
// The ten input values, in order: isLast (bool), moves (int), movesForStar (int), earned (bool),
// hadStar (bool), advanced (bool), gift (bool), before (int: the pack's completed count before),
// after (int: the level's number), levelsPerGift (int, at least 1).
#include <any>
#include <vector>

#include "framework/popups/Popup.h"
#include "host/math/Vec.h"
#include "host/time/Curve.h"
#include "host/time/Routine.h"

namespace host {
class CanvasGroup;
class Node;
class RectTransform;
class Text;
}  // namespace host

namespace Larkspur {
class PopupColumns;
class ProgressBar;
}  // namespace Larkspur

namespace Larkspur::Tanglewire {

class GiftBox;

class LevelCompletePopup : public Popup {
public:
    static constexpr float StarEarnedAnimDuration = 0.75f;   // seconds
    static constexpr float GiftProgressAnimDuration = 0.5f;  // seconds

    // Set up with the scene.
    host::Text* numMovesText = nullptr;
    host::Color numMovesColor{1, 1, 1, 1};  // the numbers inside the sentences
    host::CanvasGroup* starEarnedImage = nullptr;
    host::Text* starInfoText = nullptr;
    // The star rule, said once (kept in Preferences) on the first showing that withholds a star.
    host::Text* starRuleText = nullptr;
    host::Curve starEarnedAnimCurve = host::Curve::Linear(0, 0, 1, 1);
    host::Node* nextLevelButton = nullptr;
    host::Node* backToMenuButton = nullptr;
    host::Node* homeButton = nullptr;
    host::Node* replayButton = nullptr;
    float replayX = 0;  // reference units, beside the list buttons
    std::vector<host::Node*> listButtons;
    // The bar, its text and the gift box; hidden after the daily puzzle, which takes no part in
    // the gift count.
    host::Node* giftRow = nullptr;
    ProgressBar* giftProgressBar = nullptr;
    host::Text* giftProgressText = nullptr;
    GiftBox* giftBox = nullptr;
    host::CanvasGroup* giftAnimContainer = nullptr;  // the overlay, inactive but during the gift
    host::CanvasGroup* giftAnimBkgFade = nullptr;
    // With the panel in two columns the box opens at this spot, clear of the texts, instead of in
    // the middle.
    PopupColumns* columns = nullptr;
    host::RectTransform* sidewaysGiftSpot = nullptr;

    // The running gift animation and, inside it, the box's own opening; none when idle.
    host::RoutineHandle giveGiftAnimRoutine;
    host::RoutineHandle giftBoxAnimRoutine;

protected:
    void OnShowing(const std::vector<std::any>& inData) override;

private:
    void SetupStarImage(bool earnedStar, bool alreadyEarnedStar, int numMoveForStar);
    void SetupStarRule(bool starWithheld);
    void PlayStarEarnedAnimation();
    host::Routine PlayGiftAwardedAnimation(float startDelay);
    host::Vec2 GiftOpenPoint() const;
    void ResetUI();
};

}  // namespace Larkspur::Tanglewire
