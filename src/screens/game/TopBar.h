#pragma once
// TopBar: the strip above every screen. Its header follows the navigation ("BUNDLES", the
// chosen bundle's name, "LEVEL {n}"), it shows the star count, and its back button fades in
// when the player leaves the home screen and out on the way back (it stays clickable while
// faded out).
#include <any>
#include <string>
#include <vector>

#include "host/scene/Component.h"

namespace host {
class CanvasGroup;
class Text;
}  // namespace host

namespace Larkspur::Tanglewire {

class BundleInfo;

class TopBar : public host::Component {
public:
    static constexpr float kBackButtonFadeDuration = 0.35f;  // seconds
    static constexpr float kHeaderSwapDuration = 0.5f;       // seconds

    // Set up with the scene.
    host::CanvasGroup* backButton = nullptr;
    host::Text* headerText = nullptr;
    host::Text* starAmountText = nullptr;

    // The bundle last announced by "BundleSelected"; none until then.
    BundleInfo* selectedBundleInfo = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);
    void OnBundleSelected(const std::string& eventId, const std::vector<std::any>& data);
    void OnLevelStarted(const std::string& eventId, const std::vector<std::any>& data);
    void OnStarsIncreased(const std::string& eventId, const std::vector<std::any>& data);
    void UpdateHeaderText(const std::string& toScreenId);
    void UpdateStarsText();

    bool subscribed_ = false;
};

}  // namespace Larkspur::Tanglewire
