#include "screens/game/LevelCompletePopupBuilder.h"

#include <string>

#include "framework/popups/PopupColumns.h"
#include "framework/popups/PopupLayout.h"
#include "framework/text/Strings.h"
#include "host/scene/Node.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "screens/game/GameLook.h"
#include "screens/game/GiftBox.h"
#include "screens/game/LevelCompletePopup.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr float kMessageRowHeight = 168;

constexpr float kRowWidth = PopupLayout::kPanelWidth - 2 * PopupLayout::kMargin;
constexpr float kGiftSize = 360;        // the box at full size, in the overlay
constexpr float kGiftSlotScale = 0.3f;  // the box resting next to the bar
// The middle of the one-column panel, where the gift opens upright, lies this far under the star
// message's row.
constexpr float kGiftSpotBelowMessage = 6;

host::CanvasGroup* Group(host::Node& node) {
    return node.AddComponent<host::CanvasGroup>();
}

// The box: body, lid and contents are full-size layers, so each rests at anchored (0, 0).
GiftBox* BuildGiftBox(host::Node& row) {
    host::Node* box = Look::Place(row, "gift_box", {0.5f, 0.5f}, {0.5f, 0.5f}, {kRowWidth / 2 - 70, 0},
                                  {kGiftSize, kGiftSize});
    box->Transform().localScale = {kGiftSlotScale, kGiftSlotScale, 1};

    // The contents rise 300 out of the box, which opens in the middle of the popup: the
    // label starts above the star message and comes to rest below the move count, so on its way
    // it crosses no text of the panel; the bulb follows under it.
    host::Node* contents = Look::Fill(*box, "gift_contents");
    host::Node* bulb = Look::Place(*contents, "bulb", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100}, {200, 200});
    Look::AddIcon(*bulb, host::Icon::Lightbulb, Look::kStar);
    host::Node* plusOne = Look::Place(*contents, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {360, 70});
    Look::AddText(*plusOne, Strings::Get("level_complete.gift_hint"), Look::kBodySize, Look::kText, true);

    host::Node* base = Look::Fill(*box, "gift_base");
    host::Node* body = Look::Place(*base, "body", {0.5f, 0}, {0.5f, 0}, {0, 15}, {300, 220});
    Look::AddShape(*body, Look::kPrimary, host::ImageShape::RoundedRect, 16)->raycastTarget = false;
    host::Node* ribbon = Look::Place(*body, "ribbon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {52, 220});
    Look::AddShape(*ribbon, Look::kStar)->raycastTarget = false;

    host::Node* top = Look::Fill(*box, "gift_top");
    host::Node* lid = Look::Place(*top, "lid", {0.5f, 0}, {0.5f, 0}, {0, 225}, {340, 72});
    Look::AddShape(*lid, Look::kPrimaryPressed, host::ImageShape::RoundedRect, 12)->raycastTarget = false;
    host::Node* knot = Look::Place(*lid, "ribbon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {58, 72});
    Look::AddShape(*knot, Look::kStar)->raycastTarget = false;

    auto* gift = box->AddComponent<GiftBox>();
    gift->giftContainer = Group(*contents);
    gift->giftBase = Group(*base);
    gift->giftTop = Group(*top);
    contents->SetActive(false);
    return gift;
}

host::Button* Pill(host::Node& row, const char* name, const std::string& label, float x, float width,
                   bool primary) {
    host::Node* node = Look::Place(row, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {width, Look::kPillHeight});
    return Look::AddPillButton(*node, label, primary);
}

}  // namespace

LevelCompletePopup* BuildLevelCompletePopup(host::Node& root) {
    PopupLook look = PopupLayout::Build(root, Strings::Get("level_complete.title"), "");

    host::Node* movesRow = PopupLayout::AddContent(look, "moves", 100);
    host::Text* moves = Look::AddText(*movesRow, "", Look::kBodySize, Look::kText);

    // Tall enough for the gift's label to rise between the move count and the star message.
    host::Node* starRow = PopupLayout::AddContent(look, "star", 240);
    host::Node* star = Look::Place(*starRow, "star_image", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {170, 170});
    Look::AddIcon(*star, host::Icon::Star, Look::kStar);

    // The message sits in a fixed row, so hiding it does not move the rest of the panel.
    // Room for the star rule's message on two lines, at the larger text size too.
    host::Node* infoRow = PopupLayout::AddContent(look, "star_info_row", kMessageRowHeight);
    host::Node* info = Look::Fill(*infoRow, "star_info");
    host::Text* infoText = Look::AddText(*info, "", Look::kSmallSize, Look::kSecondaryText);
    // In two columns the gift opens where it opens upright, as far under the star's message: the
    // rows above it are the same, so its label crosses the same clear rows on its way.
    host::Node* giftSpot =
        Look::Place(*infoRow, "gift_spot", {0.5f, 0}, {0.5f, 0.5f}, {0, -kGiftSpotBelowMessage}, {0, 0});

    host::Node* ruleRow = PopupLayout::AddContent(look, "star_rule_row", kMessageRowHeight);
    host::Node* rule = Look::Fill(*ruleRow, "star_rule");
    host::Text* ruleText = Look::AddText(*rule, Strings::Get("level_complete.star_rule"), Look::kSmallSize,
                                         Look::kSecondaryText);
    rule->SetActive(false);

    host::Node* giftRow = PopupLayout::AddContent(look, "gift", 130);
    host::Node* barNode =
        Look::Place(*giftRow, "gift_progress", {0, 0.5f}, {0, 0.5f}, {0, 14}, {520, Look::kBarHeight});
    ProgressBar* bar = Look::AddProgressBar(*barNode, Look::kStar);
    host::Node* giftTextNode =
        Look::Place(*giftRow, "gift_progress_text", {0, 0.5f}, {0, 0.5f}, {0, -36}, {520, 50});
    host::Text* giftText = Look::AddText(*giftTextNode, "", Look::kSmallSize, Look::kSecondaryText, false,
                                         host::TextAnchor::MiddleLeft);
    GiftBox* gift = BuildGiftBox(*giftRow);
    // Too tall for a short display: the star rule, the gift and the actions go beside the rest.
    // Both columns stand at the top, the first as it stands upright.
    look.columns->secondColumnFrom = ruleRow;
    look.columns->centred = false;

    host::Node* mainRow = PopupLayout::AddContent(look, "main_action", Look::kPillHeight);
    host::Button* next =
        Pill(*mainRow, "next_level", Strings::Get("level_complete.next"), 0, kRowWidth, true);
    // On a pack's last level the main slot leads back to the menu instead of on.
    host::Button* toMenu =
        Pill(*mainRow, "more_packs_button", Strings::Get("level_complete.more_packs"), 0, kRowWidth, true);
    host::Button* home =
        Pill(*mainRow, "home_button", Strings::Get("level_complete.home"), 0, kRowWidth, true);
    host::Node* otherRow = PopupLayout::AddContent(look, "other_actions", Look::kPillHeight);
    const float third = (kRowWidth - 2 * 24) / 3;
    host::Button* replay =
        Pill(*otherRow, "replay", Strings::Get("level_complete.replay"), -(third + 24), third, false);
    host::Button* toLevels =
        Pill(*otherRow, "back_to_level_list", Strings::Get("level_complete.levels"), 0, third, false);
    host::Button* toBundles = Pill(*otherRow, "back_to_bundle_list", Strings::Get("level_complete.packs"),
                                   third + 24, third, false);

    // The overlay in which the gift opens: above the panel and unscaled by its zoom.
    host::Node* overlay = Look::Fill(root, "gift_overlay");
    host::Node* backdrop = Look::Fill(*overlay, "gift_backdrop");
    Look::AddShape(*backdrop, host::Color{0, 0, 0, 0.8f});

    auto* popup = root.AddComponent<LevelCompletePopup>();
    PopupLayout::ApplyStandardMotion(*popup, look);
    popup->numMovesText = moves;
    popup->numMovesColor = Look::kStar;
    popup->starEarnedImage = Group(*star);
    popup->starInfoText = infoText;
    popup->starRuleText = ruleText;
    // Shrinks a little past its size and settles: a small pop.
    popup->starEarnedAnimCurve = host::Curve({{0, 0, 0, 2.2f}, {0.75f, 1.08f, 0, 0}, {1, 1, 0, 0}});
    popup->nextLevelButton = &next->GetNode();
    popup->backToMenuButton = &toMenu->GetNode();
    popup->homeButton = &home->GetNode();
    popup->replayButton = &replay->GetNode();
    popup->replayX = -(third + 24);
    popup->listButtons = {&toLevels->GetNode(), &toBundles->GetNode()};
    popup->giftRow = giftRow;
    popup->giftProgressBar = bar;
    popup->giftProgressText = giftText;
    popup->giftBox = gift;
    popup->giftAnimContainer = Group(*overlay);
    popup->giftAnimBkgFade = Group(*backdrop);
    popup->columns = look.columns;
    popup->sidewaysGiftSpot = &giftSpot->Transform();
    overlay->SetActive(false);
    toMenu->GetNode().SetActive(false);
    home->GetNode().SetActive(false);

    host::Ref<LevelCompletePopup> self(popup);
    auto action = [self](const char* name) {
        return [self, name] {
            if (self) self->HideWithAction(name);
        };
    };
    next->onClick.Add(action("next_level"));
    toMenu->onClick.Add(action("back_to_bundle_list"));
    home->onClick.Add(action("home"));
    toBundles->onClick.Add(action("back_to_bundle_list"));
    replay->onClick.Add(action("replay"));
    toLevels->onClick.Add(action("back_to_level_list"));
    return popup;
}

}  // namespace Larkspur::Tanglewire
