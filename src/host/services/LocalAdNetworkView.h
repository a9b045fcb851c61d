#pragma once
// What the local ad network draws, on its own canvas above everything else: a strip per shown
// banner and the full-screen "Test advertisement" panel with its close button. It also drives
// the network every frame (delivering due callbacks, counting a rewarded ad down). While a
// full-screen ad is up it owns the back key: back closes the ad when it may be closed and is
// otherwise ignored, and never reaches the screens underneath. Main thread only; the network's
// worker thread never reaches it.
#include <map>

#include "host/scene/Component.h"
#include "host/scene/Ref.h"

namespace host {

class Button;
class Node;
class Scene;
class Text;
struct LocalBannerStrip;
struct LocalFullScreenAd;

class LocalAdNetworkView : public Component {
public:
    static constexpr int kSortingOrder = 1000;
    static constexpr const char* kRootName = "LocalAdNetwork";
    static constexpr const char* kPanelName = "test_ad_panel";
    static constexpr const char* kBannerName = "test_ad_banner";
    static constexpr const char* kCloseButtonName = "ad_close_button";
    static constexpr const char* kTitle = "Test advertisement";

    // The network's root node with its canvas and this view.
    static LocalAdNetworkView* Create(Scene& scene);

    // Brings the nodes in line with the network's banners and full-screen ad.
    void Sync();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SyncBanners();
    void SyncPanel();
    void PlaceStrip(Node& strip, const LocalBannerStrip& banner) const;
    void BuildPanel(const LocalFullScreenAd& ad);
    void OnCloseClicked();

    std::map<int, Ref<Node>> strips_;
    Ref<Node> panel_;
    Ref<Text> panelDetail_;
    Ref<Button> closeButton_;
};

}  // namespace host
