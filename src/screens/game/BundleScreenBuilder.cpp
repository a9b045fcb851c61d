/*
 * Lays out the bundle screen under a given root, header first and list below, then adds the
 * BundleScreen component and hands it the parts it works with. The arrows reach the screen through
 * click handlers, while the list stays empty until the screen fills it.
 */
#include "screens/game/BundleScreenBuilder.h"

#include "host/ui/Button.h"
#include "host/ui/Layout.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "screens/game/BundleScreen.h"
#include "screens/game/GameLook.h"
#include "screens/game/ScreenTransitions.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr float kHeaderHeight = 140;
constexpr float kArrowSize = Look::kTouchSize;

host::Button* Arrow(host::Node& header, const char* name, bool right) {
    // Anchor and pivot share the same edge of the header, so the margin changes sign to push
    // either arrow inwards.
    host::Node* node = Look::Place(header, name, {right ? 1.0f : 0.0f, 0.5f}, {right ? 1.0f : 0.0f, 0.5f},
                                   {right ? -Look::kMargin : Look::kMargin, 0}, {kArrowSize, kArrowSize});
    host::Button* button = Look::AddIconButton(*node, host::Icon::BackArrow);
    // The right arrow is the back arrow turned round.
    if (right) node->FindChild("icon")->Transform().localEulerAngles.z = 180;
    return button;
}

}  // namespace

BundleScreen* BuildBundleScreen(host::Node& root) {
    host::Node* body = Look::ScreenFrame(root);
    host::Node* header =
        Look::Place(*body, "bundle_header", {0.5f, 1}, {0.5f, 1}, {0, -16}, {1080, kHeaderHeight});
    host::Node* name =
        Look::Place(*header, "bundle_name", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, kHeaderHeight});
    // Left empty here; UpdateBundleHeader writes the name.
    host::Text* bundleText = Look::AddText(*name, "", Look::kTitleSize, Look::kText, true);
    host::Button* left = Arrow(*header, "left_bundle_button", false);
    host::Button* right = Arrow(*header, "right_bundle_button", true);

    host::Node* view = Look::Fill(*body, "pack_list");
    view->Transform().SetOffsetMin({Look::kMargin, 0});
    // The list starts 140 + 32 = 172 below the top of the body. The header hangs 16 down and is
    // 140 high, so it ends at 156 and leaves a gap of 16.
    view->Transform().SetOffsetMax({-Look::kMargin, -(kHeaderHeight + 32)});
    Look::ScrollList list = Look::AddScrollList(*view, 24, 0);
    // CopyContainer builds the second container's name from this one, giving
    // "pack_list_container_clone".
    list.content->GetNode().SetName("pack_list_container");
    // Cards keep their own width (up to a limit) and sit in the middle of a wide list.
    if (auto* stack = list.content->GetNode().GetComponent<host::VerticalLayoutGroup>())
        stack->childForceExpandWidth = false;

    auto* screen = root.AddComponent<BundleScreen>();
    screen->id = "bundles";
    ApplySwipeTransitions(*screen);
    // Initialize gives up without the container and the scroll view, so these fields must be set
    // before it runs.
    screen->bundleText = bundleText;
    screen->leftBundleButton = left;
    screen->rightBundleButton = right;
    screen->packListContainer = list.content;
    screen->packListScrollView = list.scrollView;

    // The handlers hold a Ref and test it, so a click after the screen is gone does nothing.
    host::Ref<BundleScreen> self(screen);
    left->onClick.Add([self] {
        if (self) self->OnLeftButtonClicked();
    });
    right->onClick.Add([self] {
        if (self) self->OnRightButtonClicked();
    });
    return screen;
}

}  // namespace Larkspur::Tanglewire
