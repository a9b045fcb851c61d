/*
 * Builds the top bar's nodes under a given root, from background and divider to back button,
 * header and star count, then adds the TopBar component and gives it the three parts it changes
 * while the game runs.
 */
#include "screens/game/TopBarBuilder.h"

#include "framework/navigation/ScreenManager.h"
#include "host/ui/Button.h"
#include "host/ui/CanvasGroup.h"
#include "screens/game/GameLook.h"
#include "screens/game/TopBar.h"

namespace Larkspur::Tanglewire {

TopBar* BuildTopBar(host::Node& root) {
    host::RectTransform& rect = root.Transform();
    // Anchored to both top corners with a width delta of 0, the bar is as wide as its parent. The
    // pivot at the top makes it hang down from the edge by its height.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, Look::kTopBarHeight};
    Look::AddShape(root, Look::kPanel)->raycastTarget = false;
    host::Node* divider = Look::Place(root, "divider", {0.5f, 0}, {0.5f, 0}, {0, 0}, {0, 2});
    // Place sets a single anchor point, so the anchors are spread over the bottom edge afterwards;
    // the size {0, 2} then means full width and 2 high.
    divider->Transform().anchorMin = {0, 0};
    divider->Transform().anchorMax = {1, 0};
    Look::AddShape(*divider, Look::kPanelBorder)->raycastTarget = false;

    host::Node* back = Look::Place(root, "back_button", {0, 0.5f}, {0, 0.5f}, {Look::kMargin - 16, 0},
                                   {Look::kTouchSize, Look::kTouchSize});
    host::Button* backButton = Look::AddIconButton(*back, host::Icon::BackArrow);
    // The group lets TopBar fade the whole button through one alpha value.
    auto* backGroup = back->AddComponent<host::CanvasGroup>();
    // Captures nothing: the ScreenManager is looked up at each click, and without one the click
    // does nothing.
    backButton->onClick.Add([] {
        if (ScreenManager* screens = ScreenManager::Instance()) screens->Back();
    });

    host::Node* header = Look::Place(root, "header", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 120});
    host::Text* headerText = Look::AddText(*header, "", Look::kHeaderSize, Look::kText, true);

    host::Node* stars = Look::Place(root, "stars", {1, 0.5f}, {1, 0.5f}, {-Look::kMargin, 0}, {220, 80});
    host::Node* starIcon = Look::Place(*stars, "star_icon", {1, 0.5f}, {1, 0.5f}, {0, 0}, {72, 72});
    Look::AddIcon(*starIcon, host::Icon::Star, Look::kStar);
    // The star takes 72 at the right and the count starts at 88, a gap of 16. With its width of
    // 132 it reaches 220, exactly the width of the stars node.
    host::Node* count = Look::Place(*stars, "star_amount", {1, 0.5f}, {1, 0.5f}, {-88, 0}, {132, 80});
    host::Text* countText =
        Look::AddText(*count, "0", Look::kBodySize + 4, Look::kText, true, host::TextAnchor::MiddleRight);

    auto* bar = root.AddComponent<TopBar>();
    bar->backButton = backGroup;
    bar->headerText = headerText;
    bar->starAmountText = countText;
    return bar;
}

}  // namespace Larkspur::Tanglewire
