/*
 * Binds pooled row views to data objects and animates the height of the one row that is expanded.
 * A row's Expand or Collapse call comes back to the handler, which tweens the placeholder's
 * height, scrolls the row towards the middle of the viewport and runs a routine that updates the
 * list each frame until the height tween ends. IsExpandingOrCollapsing guards that whole stretch,
 * and requests made during it are ignored. expandedItemIndex_ and expandedHeight_ decide the size
 * of a row whenever it is bound again, so they must change together with the animations. Setup
 * comes before any other call.
 */
#pragma once
// ExpandableListHandler<T>: a recycling list whose rows can grow to show extra content. One row
// at a time is expanded; growing and shrinking are animated over expandAnimDuration seconds,
// during which scrolling is off and the list keeps recycling rows as the heights change.
// Placeholders are made once, in Setup, one per data object.
#include <algorithm>
#include <functional>
#include <memory>
#include <span>

#include "framework/animation/UIAnimation.h"
#include "framework/lists/ExpandableListItem.h"
#include "framework/lists/RecyclingListCore.h"
#include "framework/log/RoutineStarter.h"
#include "host/platform/Log.h"
#include "host/scene/Node.h"
#include "host/scene/Template.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"

namespace Larkspur {

template <class T>
class ExpandableListHandler : public RecyclingListCore {
public:
    using ItemCreatedCallback = std::function<void(ExpandableListItem<T>& item)>;

    ItemCreatedCallback OnItemCreated;

    ExpandableListHandler(std::span<T> dataObjects,
                          const host::Template<ExpandableListItem<T>>& listItemTemplate,
                          host::RectTransform* listContainer, host::ScrollRect* listScrollView,
                          float expandAnimDuration)
        : RecyclingListCore(listItemTemplate.AsNodeTemplate(), listContainer, listScrollView),
          expandAnimDuration_(expandAnimDuration),
          dataObjects_(dataObjects) {}

    // Clears the rows' way back, so a view that outlives the handler finds null in Expand and
    // Collapse and does nothing.
    ~ExpandableListHandler() override {
        for (PoolObject* pooled : listItemPool_.PoolObjects())
            if (auto* item = pooled->GetNode().template GetComponent<ExpandableListItem<T>>())
                item->ExpandableListHandler = nullptr;
    }

    void Setup() {
        SubscribeToScrolling();
        SyncPlaceholders(static_cast<int>(dataObjects_.size()));
        ForceLayout();
        Reset();
    }

    // The expanded row is forgotten first, because binding a row reads expandedItemIndex_ to
    // choose its height and state.
    void Reset() {
        expandedItemIndex_ = -1;
        ResetList();
    }

    // Binds the rows in view again without touching their heights. A placeholder that has no view
    // is skipped.
    void Refresh() {
        for (int i = topItemIndex_; i <= bottomItemIndex_ && i < ItemCount(); ++i) {
            host::RectTransform* placeholder = Placeholder(static_cast<size_t>(i));
            ExpandableListItem<T>* item = placeholder != nullptr ? ItemOn(*placeholder) : nullptr;
            if (item == nullptr) continue;
            item->IsExpanded = i == expandedItemIndex_;
            item->Setup(dataObjects_[static_cast<size_t>(i)], item->IsExpanded);
        }
    }

    void ExpandListItem(int index, float extraHeight) {
        if (IsExpandingOrCollapsing) return;
        // The sign is tested before the cast, since -1 would turn into a huge size_t.
        host::RectTransform* placeholder = index >= 0 ? Placeholder(static_cast<size_t>(index)) : nullptr;
        if (placeholder == nullptr) return;
        // Must precede setting the flag below, or CollapseListItem would return at once. Passing
        // true leaves the scrolling, the follow routine and expandedItemIndex_ to this method.
        if (expandedItemIndex_ != -1) CollapseListItem(expandedItemIndex_, true);
        IsExpandingOrCollapsing = true;
        float height = listItemSize_.y + extraHeight;
        // Runs while expandedItemIndex_ and expandedHeight_ still describe the previously expanded
        // row, whose shrinking the scroll target has to allow for.
        ScrollToMiddle(*placeholder, height, index);
        expandedHeight_ = height;
        expandedItemIndex_ = index;
        if (UIAnimation* anim = UIAnimation::Height(placeholder, height, expandAnimDuration_)) {
            StopScrolling();
            anim->OnAnimationFinished.Add(FinishAnimating());
            anim->startOnFirstFrame = true;
            anim->style = UIAnimation::Style::EaseOut;
            anim->Play();
        }
        // Started after the flag is set, because the routine's loop ends as soon as it sees the
        // flag down.
        StartFollowingAnimation();
        if (ExpandableListItem<T>* item = ItemOn(*placeholder)) item->IsExpanded = true;
    }

    void CollapseListItem(int index, bool isExpandingNewItem) {
        if (IsExpandingOrCollapsing || index != expandedItemIndex_) return;
        host::RectTransform* placeholder = index >= 0 ? Placeholder(static_cast<size_t>(index)) : nullptr;
        if (placeholder == nullptr) return;
        IsExpandingOrCollapsing = true;
        UIAnimation* anim = UIAnimation::Height(placeholder, listItemSize_.y, expandAnimDuration_);
        if (anim != nullptr) {
            // The callback keeps the placeholder, not the row view, since the view may be recycled
            // for another row before the tween ends. Collapsed is then called on whatever view the
            // placeholder holds at that time, or not at all if it has none.
            host::Ref<host::Node> placeholderNode(&placeholder->GetNode());
            std::weak_ptr<bool> alive = alive_;
            anim->OnAnimationFinished.Add([alive, placeholderNode](host::Node*) {
                host::Node* node = placeholderNode.Get();
                if (alive.expired() || node == nullptr) return;
                if (ExpandableListItem<T>* item = ItemOn(node->Transform())) item->Collapsed();
            });
        }
        if (!isExpandingNewItem) {
            ScrollToMiddle(*placeholder, listItemSize_.y, index);
            // Cleared at the start of the shrink, so a row bound again while it runs is set up as
            // collapsed.
            expandedItemIndex_ = -1;
            StopScrolling();
            if (anim != nullptr) anim->OnAnimationFinished.Add(FinishAnimating());
            StartFollowingAnimation();
        }
        if (anim != nullptr) {
            anim->startOnFirstFrame = true;
            anim->style = UIAnimation::Style::EaseOut;
            anim->Play();
        }
        if (ExpandableListItem<T>* item = ItemOn(*placeholder)) item->IsExpanded = false;
    }

    // Read by everyone, set only by the handler.
    bool IsExpandingOrCollapsing = false;
    int ExpandedItemIndex() const { return expandedItemIndex_; }
    // Meaningful only while ExpandedItemIndex is not -1; collapsing leaves the last height in
    // place.
    float ExpandedHeight() const { return expandedHeight_; }

protected:
    int ItemCount() const override { return static_cast<int>(PlaceholderCount()); }

    // Initialize runs once for a newly made view, with Index and handler already set, while Setup
    // runs at every binding. Anything that depends on the data object therefore belongs in Setup,
    // as the view later serves other rows.
    void AddListItem(int index, host::RectTransform& placeholder, bool addingOnTop) override {
        bool instantiated = false;
        host::Node* view = listItemPool_.GetObject(&placeholder.GetNode(), instantiated);
        auto* item = view != nullptr ? view->GetComponent<ExpandableListItem<T>>() : nullptr;
        if (item == nullptr) {
            host::Log::Error("[ExpandableListHandler] The list item template has no list item component");
            if (view != nullptr) ObjectPool::ReturnObjectToPool(view);
            return;
        }
        // Sized before the view is stretched over it, so the view takes the height of the row it
        // now shows.
        SetPlaceholderSize(index, placeholder, addingOnTop);
        view->Transform().StretchToParent();
        T& dataObject = dataObjects_[static_cast<size_t>(index)];
        item->Index = index;
        item->ExpandableListHandler = this;
        if (instantiated) {
            if (OnItemCreated) OnItemCreated(*item);
            item->Initialize(dataObject);
        }
        item->IsExpanded = index == expandedItemIndex_;
        item->Setup(dataObject, item->IsExpanded);
    }

    void ListItemRemoved(host::Node& view) override {
        if (auto* item = view.GetComponent<ExpandableListItem<T>>()) item->Removed();
    }

private:
    static ExpandableListItem<T>* ItemOn(const host::RectTransform& placeholder) {
        host::Node* view = ViewOf(placeholder);
        return view != nullptr ? view->GetComponent<ExpandableListItem<T>>() : nullptr;
    }

    void SetPlaceholderSize(int index, host::RectTransform& placeholder, bool addingOnTop) {
        float height = index == expandedItemIndex_ ? expandedHeight_ : listItemSize_.y;
        // A row growing above the visible ones pushes the content up by as much, so what is in
        // view stays where it is.
        if (addingOnTop)
            if (host::RectTransform* container = Container())
                container->anchoredPosition.y += height - placeholder.Height();
        placeholder.sizeDelta = {placeholder.sizeDelta.x, height};
        // The content's layout group re-stacks the rows in the frame's layout pass.
    }

    void ScrollToMiddle(host::RectTransform& placeholder, float height, int index) {
        host::RectTransform* container = Container();
        if (container == nullptr) return;
        float cy = container->anchoredPosition.y;
        float vh = ViewportHeight();
        float py = placeholder.anchoredPosition.y;
        float ph = placeholder.Height();
        // Distance from the content's top to the row's middle once resized, with the top edge
        // staying put. A row at y -350 and 100 high has its top at -300; growing to 300 puts its
        // middle at 150 + 300 = 450.
        float centre = height * 0.5f - (py + ph * 0.5f);
        // An expanded row above is about to shrink and pulls this one up: going from 300 back to
        // 100 takes 200 off the target.
        if (expandedItemIndex_ != -1 && expandedItemIndex_ < index)
            centre -= expandedHeight_ - listItemSize_.y;
        float shift = centre - (cy + vh * 0.5f);
        // A row taller than the viewport shows its top rather than its middle.
        if (height > vh) shift -= (height - vh) * 0.5f;
        float contentHeight = container->Height();
        // The container still has its old height, so the coming growth is added to let the last
        // rows scroll far enough.
        if (expandedItemIndex_ == -1) contentHeight += height - listItemSize_.y;
        // The order of the two limits matters when the content is shorter than the viewport. With
        // content 400, viewport 600, cy 0 and shift 50, the first limit gives -200 and the second
        // brings it back to 0, so the list stays at the top.
        if (shift > 0) shift = std::min(shift, contentHeight - cy - vh);
        if (shift < 0) shift = std::max(shift, -cy);
        if (UIAnimation* anim = UIAnimation::PositionY(container, cy + shift, expandAnimDuration_)) {
            anim->startOnFirstFrame = true;
            anim->style = UIAnimation::Style::EaseOut;
            anim->Play();
        }
    }

    void StopScrolling() {
        if (host::ScrollRect* scrollView = ScrollView()) {
            scrollView->StopMovement();
            scrollView->SetEnabled(false);
        }
    }

    // Undoes StopScrolling and lifts the guard. The tween can outlive the handler, so the token is
    // tested before `this` is used.
    std::function<void(host::Node*)> FinishAnimating() {
        std::weak_ptr<bool> alive = alive_;
        return [this, alive](host::Node*) {
            if (alive.expired()) return;
            if (host::ScrollRect* scrollView = ScrollView()) scrollView->SetEnabled(true);
            IsExpandingOrCollapsing = false;
        };
    }

    void StartFollowingAnimation() { RoutineStarter::Start(UpdateListWhileAnimating(this, alive_)); }

    // Keeps recycling rows while heights change. Static so it never touches a handler that is gone.
    static host::Routine UpdateListWhileAnimating(ExpandableListHandler* handler, std::weak_ptr<bool> alive) {
        while (!alive.expired() && handler->IsExpandingOrCollapsing) {
            // The layout pass of the frame re-stacks the rows before the end-of-frame resume.
            co_await host::WaitForEndOfFrame{};
            // The handler may have been destroyed during the wait, and only the token can tell. If
            // just the flag fell meanwhile, one last update still runs.
            if (alive.expired()) co_return;
            handler->ForceLayout();
            handler->UpdateList(false);
        }
    }

    float expandAnimDuration_ = 0;
    int expandedItemIndex_ = -1;
    float expandedHeight_ = 0;
    // A view of the caller's array, which must stay alive and in place as long as rows can be
    // bound.
    std::span<T> dataObjects_;
    // Lifetime token: callbacks and the follow routine hold it weakly, and it expires with the
    // handler.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Index is that of the row the view shows at the moment, so a recycled view acts for its present
// row. The body needs the complete handler type, which the item's own header only declares.
template <class T>
void ExpandableListItem<T>::Expand(float extraHeight) {
    if (ExpandableListHandler != nullptr) ExpandableListHandler->ExpandListItem(Index, extraHeight);
}

template <class T>
void ExpandableListItem<T>::Collapse() {
    if (ExpandableListHandler != nullptr) ExpandableListHandler->CollapseListItem(Index, false);
}

}  // namespace Larkspur
