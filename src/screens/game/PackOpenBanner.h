#pragma once
// PackOpenBanner: a short banner over the top bar, above screens and popups, naming a pack
// that stars have just opened ("New pack open: Easy Going"). It fades in, stays a moment and fades
// out; packs opened together follow one another. It never takes the pointer.
//
// Built by Build() inactive-looking under the canvas; in Start it listens to PackOpenings.
#include <deque>
#include <string>
#include <string_view>

#include "host/scene/Component.h"

namespace host {
class CanvasGroup;
class Node;
class Text;
}  // namespace host

namespace Larkspur::Tanglewire {

class PackInfo;

class PackOpenBanner : public host::Component {
public:
    // Seconds.
    static constexpr float kFade = 0.3f;
    static constexpr float kHold = 2.6f;

    // Fills `node` (stretched over the canvas, after the popups' layer) and returns the banner.
    static PackOpenBanner* Build(host::Node& node);

    void Announce(const PackInfo& pack);
    // The banner's text while it shows, else empty.
    std::string VisibleText() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowNext();

    host::Node* panel_ = nullptr;
    host::Text* text_ = nullptr;
    host::CanvasGroup* group_ = nullptr;
    std::deque<std::string> waiting_;
    double shownAt_ = -1;  // game time in seconds; negative while nothing shows
    bool subscribed_ = false;
};

}  // namespace Larkspur::Tanglewire
