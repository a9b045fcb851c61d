/*
 * Shows queued one-line announcements over the top bar, one at a time. An opened pack arrives
 * through the PackOpenings event, its text joins the queue, and Update drives the fade from the
 * time the current text was put up. A negative shownAt_ is the idle state that both the queue and
 * the animation go by.
 */
#include "screens/game/PackOpenBanner.h"

#include <algorithm>

#include "framework/text/Strings.h"
#include "host/scene/Node.h"
#include "host/time/Clock.h"
#include "host/ui/CanvasGroup.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"
#include "levels/PackInfo.h"
#include "progress/PackOpenings.h"
#include "screens/game/GameLook.h"

namespace Larkspur::Tanglewire {

namespace {
constexpr float kIconSide = 64;  // reference pixels
}  // namespace

PackOpenBanner* PackOpenBanner::Build(host::Node& node) {
    auto* banner = node.AddComponent<PackOpenBanner>();
    // Over the whole top bar for a moment: the one strip a popup's panel never reaches on any shape.
    host::Node* panel = Look::Span(node, "pack_open_banner", 0, 0, 1.0f, 1.0f, 0, Look::kTopBarHeight);
    Look::AddShape(*panel, Look::kPanel)->raycastTarget = false;
    host::Node* icon = Look::Place(*panel, "pack_open_banner_star", {0.0f, 0.5f}, {0.0f, 0.5f},
                                   {Look::kMargin, 0}, {kIconSide, kIconSide});
    Look::AddIcon(*icon, host::Icon::Star, Look::kStar);
    host::Node* label = Look::Fill(*panel, "pack_open_banner_text");
    // The inset is the same at both ends although the icon stands only at the left, which keeps
    // the label's box centred in the bar.
    label->Transform().SetOffsetMin({2 * Look::kMargin + kIconSide, 0});
    label->Transform().SetOffsetMax({-(2 * Look::kMargin + kIconSide), 0});
    banner->text_ = Look::AddText(*label, "", Look::kBodySize, Look::kText, true);
    banner->text_->wrap = false;
    banner->text_->minFontSize = Look::kSmallSize;
    banner->group_ = panel->AddComponent<host::CanvasGroup>();
    banner->group_->interactable = false;
    banner->group_->blocksRaycasts = false;
    banner->panel_ = panel;
    // Only the panel is switched off. The component sits on the node above it, so hiding the
    // banner doesn't stop its Update.
    panel->SetActive(false);
    return banner;
}

void PackOpenBanner::Start() {
    if (PackOpenings::Exists()) {
        PackOpenings::Instance()->OnPackOpened.Add(this, &PackOpenBanner::Announce);
        subscribed_ = true;
    }
}

void PackOpenBanner::OnDestroy() {
    // Exists is asked again because PackOpenings may already be gone when the banner is destroyed.
    if (subscribed_ && PackOpenings::Exists())
        PackOpenings::Instance()->OnPackOpened.Remove(this, &PackOpenBanner::Announce);
    subscribed_ = false;
}

// The text is made at once, so the queue holds no reference to `pack`. While a banner shows, the
// new text just waits for Update to reach it.
void PackOpenBanner::Announce(const PackInfo& pack) {
    waiting_.push_back(Strings::Format("pack_banner.opened", {pack.packName}));
    if (shownAt_ < 0) ShowNext();
}

void PackOpenBanner::ShowNext() {
    if (waiting_.empty() || panel_ == nullptr) return;
    text_->text = waiting_.front();
    waiting_.pop_front();
    shownAt_ = host::Time::Now();
    // Starts transparent, so the panel doesn't flash before Update sets the first fade step.
    group_->alpha = 0;
    panel_->SetActive(true);
}

void PackOpenBanner::Update() {
    if (shownAt_ < 0) return;
    const auto t = static_cast<float>(host::Time::Now() - shownAt_);
    const float total = kHold + 2 * kFade;
    if (t >= total) {
        // Back to idle before asking for the next text: with an empty queue ShowNext returns early
        // and the banner stays idle.
        shownAt_ = -1;
        panel_->SetActive(false);
        ShowNext();
        return;
    }
    // The smaller of the two ramps wins. With a total of 2.6 + 2 * 0.3 = 3.2 seconds, alpha is 0.5
    // at 0.15, 1 in the middle and 0.5 again at 3.05.
    group_->alpha = std::clamp(std::min(t / kFade, (total - t) / kFade), 0.0f, 1.0f);
}

std::string PackOpenBanner::VisibleText() const {
    return shownAt_ >= 0 && text_ != nullptr ? text_->text : std::string();
}

}  // namespace Larkspur::Tanglewire
