#pragma once
// BundleScreen ("bundles"): one bundle of the catalogue at a time, its name as a header and a
// scrolling list with one item per pack, plus a left and a right button that slide the whole
// list over to the neighbouring bundle. Two list containers take turns: the one on screen and
// a copy of it, into which the next bundle is filled before it slides in.
//
// Choosing an open pack sends "PackSelected" and shows "pack_levels"; choosing a pack locked
// by stars opens the popup "pack_locked". OpenPack takes the same road from the home screen in one
// go, so the back stack is the one the player's own steps leave.
#include <any>
#include <cstdint>
#include <vector>

#include "framework/navigation/Screen.h"
#include "framework/pools/ObjectPool.h"

namespace host {
class Button;
class ScrollRect;
class Text;
}  // namespace host

namespace Larkspur::Tanglewire {

class BundleInfo;
class PackInfo;

class BundleScreen : public Screen {
public:
    static constexpr float kSlideDuration = 0.5f;  // seconds

    // Set up with the scene.
    host::Text* bundleText = nullptr;
    host::Button* leftBundleButton = nullptr;
    host::Button* rightBundleButton = nullptr;
    host::RectTransform* packListContainer = nullptr;
    host::ScrollRect* packListScrollView = nullptr;

    // One pool per bundle, in catalogue order.
    std::vector<ObjectPool> packListPools;
    int32_t previousBundleIndex = -1;
    int32_t currentBundleIndex = 0;
    bool isAnimatingContainers = false;
    host::RectTransform* packListContainerClone = nullptr;
    host::RectTransform* ActivePackListContainer = nullptr;

    host::RectTransform* NonActivePackListContainer() const;

    void Initialize() override;
    // Fills the current bundle in again, with up-to-date locks and progress.
    void Show(bool back, bool immediate) override;

    void OnLeftButtonClicked();
    void OnRightButtonClicked();

    // Shows this screen on the bundle holding `packInfo`, then that open pack's level list, as
    // the player's own choice would. False (and nothing changes) for a pack of no bundle, or a
    // locked one.
    bool OpenPack(PackInfo& packInfo);

private:
    void SetBundleIndex(int index);
    void UpdateUI(bool animate);
    void UpdateBundleHeader(BundleInfo& bundleInfo, bool animate);
    void OnPackItemSelected(int index, const std::any& data);
    void ShowPackLevels(PackInfo& packInfo);
    // The bundle each container showed last (-1: none), so a container reused two bundles
    // later is emptied of what it still holds.
    int& LastBundleIn(host::RectTransform* container);

    int lastBundleInContainer_ = -1;
    int lastBundleInClone_ = -1;
};

}  // namespace Larkspur::Tanglewire
