/*
 * Turns the network's current state into scene nodes once per frame and feeds back presses of the
 * back key and the close button. Update first lets the network raise its due callbacks and advance
 * the reward countdown, then Sync reads the visible banners and the full-screen ad and creates,
 * updates or destroys nodes to match. The network owns the ad state; the view keeps just
 * references to its nodes, so a lost strip or panel is rebuilt on the next Sync. Both ways of
 * closing ask CanClose first, because CloseFullScreenAd does not wait for the reward.
 */
#include "host/services/LocalAdNetworkView.h"

#include <cmath>
#include <string>
#include <vector>

#include "host/platform/Display.h"
#include "host/platform/Input.h"
#include "host/scene/Scene.h"
#include "host/services/LocalAdNetwork.h"
#include "host/time/Clock.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace host {

namespace {
const Color kBackdrop = Color::FromHex("#0F1420F5");
const Color kPanel = Color::FromHex("#1C2333");
const Color kBorder = Color::FromHex("#2C3548");
const Color kText = Color::FromHex("#F2F4F8");
const Color kSecondaryText = Color::FromHex("#9AA3B5");
const Color kButton = Color::FromHex("#4C8DFF");
const Color kButtonDisabled = Color::FromHex("#2B3B5C");

Text* AddText(Node& parent, std::string name, std::string text, float size, bool bold, Color color) {
    Node* node = parent.CreateChild(std::move(name));
    auto* label = node->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->bold = bold;
    label->color = color;
    // Labels let touches through, so a press on the close button's text reaches the button beneath
    // it.
    label->raycastTarget = false;
    return label;
}

std::string DetailText(const LocalFullScreenAd& ad) {
    if (ad.kind != LocalAdKind::Reward) {
        return "Interstitial";
    }
    if (ad.rewarded) {
        return "Reward granted";
    }
    // Rounded up, so 2.1 seconds left reads "Reward in 3" and the count stays at 1 until the time
    // has run out.
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(ad.rewardRemaining)));
}

bool IsTop(AdPosition p) {
    return p == AdPosition::Top || p == AdPosition::TopLeft || p == AdPosition::TopRight;
}
}  // namespace

LocalAdNetworkView* LocalAdNetworkView::Create(Scene& scene) {
    Node* root = scene.CreateNode(kRootName);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    // Held sideways, a reference unit stays a third of a point: the close button keeps a finger's size.
    canvas->minPointsPerUnitSideways = 1.0f / 3;
    canvas->Refresh();
    return root->AddComponent<LocalAdNetworkView>();
}

void LocalAdNetworkView::Awake() {
    // The handler captures nothing and looks the ad up at each press, so it holds no pointer to
    // this view. Returning true uses up the press, even while the reward is pending; false passes
    // it on when no ad is up.
    Input::SetBackInterceptor([] {
        auto& network = LocalAdNetwork::Instance();
        const auto& ad = network.FullScreenAd();
        if (!ad) return false;
        if (ad->CanClose()) network.CloseFullScreenAd();
        return true;
    });
}

void LocalAdNetworkView::OnDestroy() {
    Input::SetBackInterceptor(nullptr);
}

void LocalAdNetworkView::Update() {
    auto& network = LocalAdNetwork::Instance();
    // The order matters: an answer or countdown step that falls due this frame is already in the
    // state Sync draws from.
    network.DeliverDue();
    network.AdvanceFullScreen(Time::DeltaTime());
    Sync();
}

void LocalAdNetworkView::Sync() {
    SyncBanners();
    SyncPanel();
}

void LocalAdNetworkView::SyncBanners() {
    std::vector<LocalBannerStrip> visible = LocalAdNetwork::Instance().VisibleBanners();
    // Drops strips whose banner is no longer visible, and also entries whose node has died, which
    // the second loop then recreates. The iterator moves on through erase's return value, since
    // the erased one is invalid.
    for (auto it = strips_.begin(); it != strips_.end();) {
        bool keep = false;
        for (const auto& b : visible) {
            keep = keep || b.id == it->first;
        }
        if (keep && it->second) {
            ++it;
            continue;
        }
        if (Node* node = it->second.Get()) {
            GetScene().Destroy(node);
        }
        it = strips_.erase(it);
    }
    for (const auto& banner : visible) {
        // Indexing adds an empty reference for a new id, which the check below takes as a strip
        // still to be built.
        Ref<Node>& slot = strips_[banner.id];
        if (!slot) {
            Node* strip = GetNode().CreateChild(kBannerName);
            auto* image = strip->AddComponent<Image>();
            image->color = kPanel;
            image->outlineWidth = 3;
            image->outlineColor = kBorder;
            Text* label = AddText(*strip, "test_ad_banner_label", kTitle, 36, false, kSecondaryText);
            label->Transform().StretchToParent();
            slot = strip;
        }
        // Placed again each frame, not just on creation, so a change of scale, safe area or
        // position is followed.
        PlaceStrip(*slot, banner);
    }
}

void LocalAdNetworkView::PlaceStrip(Node& strip, const LocalBannerStrip& banner) const {
    // The network reports pixels; this canvas works in reference units.
    const float scale = GetComponent<Canvas>()->ScaleFactor();
    const float pixelsPerPoint = Display::Dpi() / 160.0f;
    // Rounded in pixels before dividing, so the strip is a whole number of pixels high. For a
    // 50-point banner at 320 dpi and a scale of 2: 2 pixels per point, 100 pixels, 50 units.
    const float height = std::round(AdSizeHeightPoints(banner.size) * pixelsPerPoint) / scale;
    const float widthPoints = AdSizeWidthPoints(banner.size);
    const float y = IsTop(banner.position) ? 1.0f : 0.0f;
    float x = 0.5f;
    if (banner.position == AdPosition::TopLeft || banner.position == AdPosition::BottomLeft) {
        x = 0;
    }
    if (banner.position == AdPosition::TopRight || banner.position == AdPosition::BottomRight) {
        x = 1;
    }

    // Like a real banner it keeps inside the safe area, clear of cut-outs and system bars.
    const Rect safe = Display::SafeArea();
    // Screen y grows upwards, so a top strip moves down by a negative inset and a bottom one up by
    // a positive one. With a height of 2400, a safe yMax of 2300 and a scale of 2, the top inset
    // is -50.
    const float inset = IsTop(banner.position)
                            ? -(static_cast<float>(Display::Height()) - safe.yMax()) / scale
                            : safe.y / scale;
    auto& rt = strip.Transform();
    // A size with no width of its own spans the canvas: the anchors sit on both side edges and a
    // width delta of 0 adds nothing to that span.
    if (widthPoints <= 0) {
        rt.anchorMin = {0, y};
        rt.anchorMax = {1, y};
        rt.pivot = {0.5f, y};
        rt.anchoredPosition = {0, inset};
        rt.sizeDelta = {0, height};
    } else {
        rt.Place({x, y}, {x, y}, {0, inset}, {std::round(widthPoints * pixelsPerPoint) / scale, height});
    }
}

void LocalAdNetworkView::SyncPanel() {
    const auto& ad = LocalAdNetwork::Instance().FullScreenAd();
    if (!ad) {
        if (Node* panel = panel_.Get()) {
            GetScene().Destroy(panel);
        }
        // Cleared at once, so the next ad builds a new panel whatever state the destroyed node is
        // in.
        panel_.Reset();
        return;
    }
    // Built once and then kept while an ad is up; the text and button below are refreshed every
    // time, so the countdown and the moment closing becomes possible show without a rebuild.
    if (!panel_) {
        BuildPanel(*ad);
    }
    if (Text* detail = panelDetail_.Get()) {
        detail->text = DetailText(*ad);
    }
    if (Button* close = closeButton_.Get()) {
        close->interactable = ad->CanClose();
        if (auto* image = close->GetComponent<Image>()) {
            image->color = ad->CanClose() ? kButton : kButtonDisabled;
        }
    }
}

void LocalAdNetworkView::BuildPanel(const LocalFullScreenAd& ad) {
    Node* panel = GetNode().CreateChild(kPanelName);
    // Stretched over the canvas, while the children are placed from its centre: the title 240
    // units above, the close button 160 below.
    panel->Transform().StretchToParent();
    // Covers the whole screen and takes every touch, as a real full-screen ad does.
    panel->AddComponent<Image>()->color = kBackdrop;

    Text* title = AddText(*panel, "test_ad_title", kTitle, 56, true, kText);
    title->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 240}, {900, 120});
    panelDetail_ = AddText(*panel, "test_ad_detail", DetailText(ad), 40, false, kSecondaryText);
    panelDetail_->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {900, 80});

    Node* closeNode = panel->CreateChild(kCloseButtonName);
    closeNode->Transform().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {480, 140});
    auto* image = closeNode->AddComponent<Image>();
    image->shape = ImageShape::RoundedRect;
    image->cornerRadius = 70;
    // A starting colour; SyncPanel sets the one that fits CanClose right after this build.
    image->color = kButton;
    auto* button = closeNode->AddComponent<Button>();
    button->targetGraphic = image;
    button->onClick.Add(this, &LocalAdNetworkView::OnCloseClicked);
    AddText(*closeNode, "ad_close_label", "Close", 44, true, kText)->Transform().StretchToParent();
    closeButton_ = button;
    panel_ = panel;
}

void LocalAdNetworkView::OnCloseClicked() {
    auto& network = LocalAdNetwork::Instance();
    const auto& ad = network.FullScreenAd();
    // Asked again at the click, since the button's interactable flag dates from the last Sync.
    if (ad && ad->CanClose()) {
        network.CloseFullScreenAd();
    }
}

}  // namespace host
