/*
 * Pages through the bundles with two list containers and one item pool per bundle. A press on an
 * arrow moves the current index, announces it and calls UpdateUI, which fills the container that
 * is off screen, slides both and makes the filled one active; a plain Show refills the active one
 * in place. Taps on items come back through OnPackItemSelected, which goes on to the pack's levels
 * or answers for a locked pack. Initialize has to succeed first: without an active container and a
 * pool for the index, UpdateUI returns at once.
 */
#include "screens/game/BundleScreen.h"

#include <string>

#include "framework/animation/UIAnimation.h"
#include "framework/events/GameEventManager.h"
#include "framework/navigation/ScreenManager.h"
#include "framework/popups/PopupManager.h"
#include "host/platform/Log.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"
#include "host/ui/Button.h"
#include "host/ui/Layout.h"
#include "host/ui/ScrollRect.h"
#include "host/ui/Text.h"
#include "levels/BundleInfo.h"
#include "progress/GameManager.h"
#include "screens/game/PackListItem.h"

namespace Larkspur::Tanglewire {

namespace {

// An empty copy of a list container: same place, same size, same stacking of its children.
host::RectTransform* CopyContainer(host::RectTransform& original) {
    host::Node& source = original.GetNode();
    host::Node* copy = source.GetScene().CreateNode(source.Name() + "_clone", source.Parent());
    copy->SetSiblingIndex(source.SiblingIndex() + 1);
    host::RectTransform& rect = copy->Transform();
    rect.anchorMin = original.anchorMin;
    rect.anchorMax = original.anchorMax;
    rect.pivot = original.pivot;
    rect.anchoredPosition = original.anchoredPosition;
    rect.sizeDelta = original.sizeDelta;
    rect.localScale = original.localScale;
    // Settings are carried over one by one, so a property missing from this list stays at its
    // default in the copy and the two lists would stack differently. The builder's
    // childForceExpandWidth = false reaches the second list only this way.
    if (auto* group = source.GetComponent<host::VerticalLayoutGroup>()) {
        auto* copied = copy->AddComponent<host::VerticalLayoutGroup>();
        copied->padding = group->padding;
        copied->spacing = group->spacing;
        copied->childAlignment = group->childAlignment;
        copied->childControlWidth = group->childControlWidth;
        copied->childControlHeight = group->childControlHeight;
        copied->childForceExpandWidth = group->childForceExpandWidth;
        copied->childForceExpandHeight = group->childForceExpandHeight;
    }
    if (auto* fitter = source.GetComponent<host::ContentSizeFitter>()) {
        auto* copied = copy->AddComponent<host::ContentSizeFitter>();
        copied->horizontalFit = fitter->horizontalFit;
        copied->verticalFit = fitter->verticalFit;
    }
    return &rect;
}

// Only sets the slide up: the caller starts it, after adding any finish handler, and must expect
// null.
UIAnimation* Slide(host::RectTransform* container, float from, float to) {
    UIAnimation* anim = UIAnimation::PositionX(container, from, to, BundleScreen::kSlideDuration);
    if (anim != nullptr) anim->style = UIAnimation::Style::EaseOut;
    return anim;
}

}  // namespace

// Anything but the clone, including null before Initialize has finished, gives the clone.
host::RectTransform* BundleScreen::NonActivePackListContainer() const {
    return ActivePackListContainer != packListContainerClone ? packListContainerClone : packListContainer;
}

// Returns a reference because UpdateUI first reads the old bundle from it and then stores the new
// one.
int& BundleScreen::LastBundleIn(host::RectTransform* container) {
    return container == packListContainerClone ? lastBundleInClone_ : lastBundleInContainer_;
}

// On the early return ActivePackListContainer is still null, which keeps later UpdateUI calls from
// touching a half-built screen.
void BundleScreen::Initialize() {
    Screen::Initialize();
    GameManager* game = GameManager::Instance();
    if (packListContainer == nullptr || packListScrollView == nullptr || game == nullptr) {
        host::Log::Error("[BundleScreen] The bundle screen is missing its list or the game manager");
        return;
    }
    packListContainerClone = CopyContainer(*packListContainer);
    packListPools.clear();
    // Pool i belongs to bundle i, so one index serves both. The pools start under the original
    // container, but UpdateUI names the parent for each item it takes, so a pool can fill either
    // list.
    packListPools.reserve(game->BundleInfos().size());
    for (BundleInfo& bundle : game->BundleInfos())
        packListPools.emplace_back(bundle.PackListItemTemplate(), 1, &packListContainer->GetNode(),
                                   PoolBehaviour::Deactivate);
    previousBundleIndex = -1;
    // Sends the selection event but draws nothing; the list is first filled by Show.
    SetBundleIndex(0);
    ActivePackListContainer = packListContainer;
}

void BundleScreen::SetBundleIndex(int index) {
    // Stored before the range check: an index such as -1 is kept but sends no event, and UpdateUI
    // draws nothing for it. Listeners receive a BundleInfo*.
    currentBundleIndex = index;
    GameManager* game = GameManager::Instance();
    if (game == nullptr || index < 0 || index >= static_cast<int>(game->BundleInfos().size())) return;
    if (GameEventManager* events = GameEventManager::Instance())
        events->SendEvent(GameEventManager::EventId_BundleSelected,
                          {std::any(&game->BundleInfos()[static_cast<size_t>(index)])});
}

void BundleScreen::Show(bool back, bool immediate) {
    Screen::Show(back, immediate);
    UpdateUI(false);
}

void BundleScreen::OnLeftButtonClicked() {
    // Both containers are in use during a slide, so there is none free to fill and the press is
    // dropped.
    if (isAnimatingContainers) return;
    // Saved before the index moves, because UpdateUI compares the two to choose the direction of
    // the slide.
    previousBundleIndex = currentBundleIndex;
    SetBundleIndex(currentBundleIndex - 1);
    UpdateUI(true);
}

void BundleScreen::OnRightButtonClicked() {
    if (isAnimatingContainers) return;
    previousBundleIndex = currentBundleIndex;
    SetBundleIndex(currentBundleIndex + 1);
    UpdateUI(true);
}

void BundleScreen::UpdateUI(bool animate) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr || ActivePackListContainer == nullptr) return;
    auto&& bundles = game->BundleInfos();
    if (currentBundleIndex < 0 || currentBundleIndex >= static_cast<int>(bundles.size()) ||
        currentBundleIndex >= static_cast<int>(packListPools.size()))
        return;
    BundleInfo& bundle = bundles[static_cast<size_t>(currentBundleIndex)];
    ObjectPool& pool = packListPools[static_cast<size_t>(currentBundleIndex)];

    // With a slide the list on screen must stay as it is while it leaves, so the idle container is
    // filled instead.
    host::RectTransform* target = animate ? NonActivePackListContainer() : ActivePackListContainer;
    // The idle container was switched off at the end of the slide that took it away.
    target->GetNode().SetActive(true);
    pool.ReturnAllObjectsToPool();
    // Example: bundle 0 is in the original, then 1 goes into the clone. Moving on to 2 targets the
    // original again, whose last bundle is 0, so pool 0 is emptied before bundle 2's items go in.
    // Without this, both sets would stand in one list.
    int& lastShown = LastBundleIn(target);
    if (lastShown >= 0 && lastShown != currentBundleIndex &&
        lastShown < static_cast<int>(packListPools.size()))
        packListPools[static_cast<size_t>(lastShown)].ReturnAllObjectsToPool();
    lastShown = currentBundleIndex;

    UpdateBundleHeader(bundle, animate);

    for (PackInfo& pack : bundle.PackInfos()) {
        PackListItem* item = pool.GetObject<PackListItem>(&target->GetNode());
        if (item == nullptr) continue;
        item->Setup(pack);
        item->Data = &pack;
        item->OnListItemClicked = [this](int index, const std::any& data) {
            OnPackItemSelected(index, data);
        };
    }

    packListScrollView->content = target;
    // Puts the list back to its start, so the scroll position of the bundle it held before is not
    // carried over; x belongs to the slide.
    target->anchoredPosition = {target->anchoredPosition.x, 0};

    if (animate) {
        packListScrollView->SetEnabled(false);
        isAnimatingContainers = true;
        const float w = RectT()->Width();
        // True when going to a lower index, where both lists move right. With w = 1080, going from
        // bundle 1 to 2 gives false: the old list runs from 0 to -1080 and the new one from 1080
        // to 0.
        const bool leftwards = previousBundleIndex > currentBundleIndex;
        host::RectTransform* outgoingContainer = ActivePackListContainer;
        if (UIAnimation* outgoing = Slide(outgoingContainer, 0, leftwards ? w : -w)) outgoing->Play();
        if (UIAnimation* incoming = Slide(target, leftwards ? -w : w, 0)) {
            host::Ref<BundleScreen> self(this);
            // The outgoing container is held by the handler itself, since ActivePackListContainer
            // already names the new one when the slide ends.
            host::Ref<host::Node> away(&outgoingContainer->GetNode());
            incoming->OnAnimationFinished.Clear();
            incoming->OnAnimationFinished.Add([self, away](host::Node*) {
                if (!self) return;
                self->packListScrollView->SetEnabled(true);
                self->isAnimatingContainers = false;
                // Parked off to the side it would show (and take taps) once the screen grows wider.
                if (host::Node* parked = away.Get()) parked->SetActive(false);
            });
            incoming->Play();
        }
    }
    // Changed last: the choice of target and of the outgoing list above both depend on the old
    // value.
    ActivePackListContainer = target;
}

void BundleScreen::UpdateBundleHeader(BundleInfo& bundleInfo, bool animate) {
    GameManager* game = GameManager::Instance();
    const int count = game != nullptr ? static_cast<int>(game->BundleInfos().size()) : 0;
    if (leftBundleButton != nullptr) leftBundleButton->interactable = currentBundleIndex > 0;
    // With 5 bundles the right button goes dead at index 4, and without a game manager count is 0
    // and it is dead too. Both buttons are set before the text check, so they are right even with
    // no header text.
    if (rightBundleButton != nullptr) rightBundleButton->interactable = currentBundleIndex < count - 1;
    if (bundleText == nullptr) return;
    // The 0.5 equals kSlideDuration but is written separately; change both to keep the name in
    // step with the lists.
    if (animate)
        UIAnimation::SwapText(bundleText, bundleInfo.BundleName(), 0.5f);
    else
        bundleText->text = bundleInfo.BundleName();
}

void BundleScreen::OnPackItemSelected(int, const std::any& data) {
    // The cast matches the exact type PackInfo*, which is what UpdateUI stores in Data; any other
    // type gives null and the tap is ignored.
    PackInfo* const* pack = std::any_cast<PackInfo*>(&data);
    GameManager* game = GameManager::Instance();
    if (pack == nullptr || *pack == nullptr || game == nullptr) return;
    if (!game->IsPackLocked(**pack)) {
        ShowPackLevels(**pack);
        return;
    }
    // The popup gets two ints by position, the player's stars and then the stars needed. Packs
    // locked in another way give no response here.
    if ((*pack)->unlockType == PackUnlockType::Stars)
        if (PopupManager* popups = PopupManager::Instance())
            popups->Show("pack_locked", {std::any(static_cast<int>(game->StarAmount())),
                                         std::any(static_cast<int>((*pack)->unlockStarsAmount))});
}

void BundleScreen::ShowPackLevels(PackInfo& packInfo) {
    // Sent before the screen is shown, so listeners know the pack by then.
    if (GameEventManager* events = GameEventManager::Instance())
        events->SendEvent(GameEventManager::EventId_PackSelected, {std::any(&packInfo)});
    if (ScreenManager* screens = ScreenManager::Instance()) screens->Show("pack_levels");
}

bool BundleScreen::OpenPack(PackInfo& packInfo) {
    GameManager* game = GameManager::Instance();
    ScreenManager* screens = ScreenManager::Instance();
    // Every check that can fail comes before the first change of state.
    if (game == nullptr || screens == nullptr || game->IsPackLocked(packInfo)) return false;
    auto&& bundles = game->BundleInfos();
    int bundleIndex = -1;
    // Packs are matched by address, so the argument must be the catalogue's own object; an equal
    // copy is not found.
    for (size_t b = 0; b < bundles.size() && bundleIndex < 0; ++b)
        for (PackInfo& pack : bundles[b].PackInfos())
            if (&pack == &packInfo) bundleIndex = static_cast<int>(b);
    if (bundleIndex < 0) return false;

    // The index has to be set before the screen is shown, as Show fills whichever bundle is
    // current. If it is current already, no second selection event goes out.
    if (bundleIndex != currentBundleIndex) {
        previousBundleIndex = currentBundleIndex;
        SetBundleIndex(bundleIndex);
    }
    screens->Show("bundles");  // fills in the bundle just chosen
    ShowPackLevels(packInfo);
    return true;
}

}  // namespace Larkspur::Tanglewire
