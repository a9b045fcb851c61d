/*
 * Keeps pooled item views attached to just the rows that intersect a scroll view's viewport.
 * Scrolling calls UpdateList, which unbinds rows that left the view and then extends the bound
 * range upwards and downwards with FillList. topItemIndex_ and bottomItemIndex_ carry that range
 * between calls, and a placeholder's child count tells whether it is bound. Visibility tests read
 * laid-out positions, so SyncPlaceholders has to come before a fill, and ResetList and ScrollToRow
 * force the layout first.
 */
#include "framework/lists/RecyclingListCore.h"

#include <algorithm>

#include "host/platform/Log.h"
#include "host/scene/Scene.h"
#include "host/ui/Layout.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"

namespace Larkspur {

namespace {

// The template's size, read from a copy built under an inactive parent (so none of its
// components wakes up) and thrown away at once.
host::Vec2 MeasureTemplate(const host::Template<host::Node>& itemTemplate, host::Node* inactiveParent) {
    if (!itemTemplate || inactiveParent == nullptr) return {0, 0};
    host::Node* probe = itemTemplate.Instantiate(inactiveParent);
    if (probe == nullptr) return {0, 0};
    host::Vec2 size = probe->Transform().sizeDelta;
    probe->GetScene().DestroyImmediate(probe);
    return size;
}

}  // namespace

RecyclingListCore::RecyclingListCore(const host::Template<host::Node>& itemTemplate,
                                     host::RectTransform* container, host::ScrollRect* scrollView)
    : listContainer_(container != nullptr ? &container->GetNode() : nullptr), listScrollView_(scrollView) {
    if (container == nullptr || scrollView == nullptr) {
        host::Log::Error("[RecyclableListHandler] The list needs a container and a scroll view");
        return;
    }
    // The pool container comes first because it doubles as the inactive parent the template is
    // measured under. With a missing argument the constructor returns before this, leaving the
    // pool default-built and the item size at zero.
    host::Node* poolContainer = ObjectPool::CreatePoolContainer(&container->GetNode(), "pool_container");
    listItemSize_ = MeasureTemplate(itemTemplate, poolContainer);
    listItemPool_ = ObjectPool(itemTemplate, 0, poolContainer, PoolBehaviour::Deactivate);
}

RecyclingListCore::~RecyclingListCore() {
    // The scroll callback captures this, so it has to be removed before the object goes; a scroll
    // view that is already destroyed needs no removal.
    if (host::ScrollRect* scrollView = listScrollView_.Get(); scrollView != nullptr && scrollHandle_ != 0)
        scrollView->onValueChanged.Remove(scrollHandle_);
}

host::RectTransform* RecyclingListCore::Container() const {
    host::Node* node = listContainer_.Get();
    return node != nullptr ? &node->Transform() : nullptr;
}

host::RectTransform* RecyclingListCore::Placeholder(size_t index) const {
    if (index >= listItemPlaceholders_.size()) return nullptr;
    host::Node* node = listItemPlaceholders_[index].Get();
    return node != nullptr ? &node->Transform() : nullptr;
}

host::Node* RecyclingListCore::ViewOf(const host::RectTransform& placeholder) {
    host::Node& node = placeholder.GetNode();
    return node.ChildCount() == 1 ? node.Child(0) : nullptr;
}

float RecyclingListCore::ViewportHeight() const {
    host::ScrollRect* scrollView = listScrollView_.Get();
    if (scrollView == nullptr) return 0;
    const host::RectTransform& view =
        scrollView->viewport != nullptr ? *scrollView->viewport : scrollView->GetNode().Transform();
    return view.Height();
}

bool RecyclingListCore::IsVisible(const host::RectTransform& placeholder) const {
    host::RectTransform* container = Container();
    if (container == nullptr) return false;
    float cy = container->anchoredPosition.y;
    float vh = ViewportHeight();
    float py = placeholder.anchoredPosition.y;
    float h = placeholder.Height();
    // In depths below the content's top, the row spans -py - h/2 to -py + h/2 and the viewport
    // spans cy to cy + vh. A row 100 high with py = -250 spans 200 to 300: at cy = 299 it is
    // visible, at cy = 300 it is not, since both comparisons are strict.
    return cy < h * 0.5f - py && -h * 0.5f - py < cy + vh;
}

void RecyclingListCore::SubscribeToScrolling() {
    host::ScrollRect* scrollView = listScrollView_.Get();
    if (scrollView == nullptr || scrollHandle_ != 0) return;
    scrollHandle_ = scrollView->onValueChanged.Add([this](host::Vec2 position) { OnListScrolled(position); });
}

void RecyclingListCore::OnListScrolled(host::Vec2) {
    UpdateList(false);
}

void RecyclingListCore::SyncPlaceholders(int count) {
    host::Node* container = listContainer_.Get();
    if (container == nullptr) return;
    int existing = static_cast<int>(listItemPlaceholders_.size());
    for (int i = 0; i < std::min(count, existing); ++i)
        if (host::Node* placeholder = listItemPlaceholders_[static_cast<size_t>(i)].Get())
            placeholder->SetActive(true);
    while (static_cast<int>(listItemPlaceholders_.size()) < count) {
        host::Node* placeholder = container->GetScene().CreateNode("list_item", container);
        placeholder->Transform().sizeDelta = listItemSize_;
        listItemPlaceholders_.emplace_back(placeholder);
    }
    // A negative count is raised to 0 so that every placeholder is hidden; cast straight to size_t
    // it would wrap to a huge index and hide none. Surplus placeholders are kept for a later,
    // longer list, and hiding one does not return its view.
    for (size_t i = static_cast<size_t>(std::max(count, 0)); i < listItemPlaceholders_.size(); ++i)
        if (host::Node* placeholder = listItemPlaceholders_[i].Get()) placeholder->SetActive(false);
}

void RecyclingListCore::ForceLayout() {
    if (host::RectTransform* container = Container())
        host::LayoutRebuilder::ForceRebuildLayoutImmediate(*container);
}

void RecyclingListCore::ResetList() {
    host::RectTransform* container = Container();
    if (container == nullptr) return;
    container->anchoredPosition = {0, 0};
    for (size_t i = 0; i < listItemPlaceholders_.size(); ++i)
        if (host::RectTransform* placeholder = Placeholder(i)) RemoveListItem(*placeholder);
    ForceLayout();
    UpdateList(true);
}

void RecyclingListCore::ScrollToRow(int index) {
    host::RectTransform* container = Container();
    host::RectTransform* row =
        index >= 0 && index < ItemCount() ? Placeholder(static_cast<size_t>(index)) : nullptr;
    if (container == nullptr || row == nullptr) return;
    if (host::ScrollRect* scrollView = ScrollView()) scrollView->StopMovement();
    ForceLayout();
    const float viewport = ViewportHeight();
    // The largest scroll distance that still fills the viewport, or 0 when the content is shorter.
    // With a 600 viewport and 2000 of content it is 1400: a row centred at depth 1050 scrolls to
    // 1050 - 300 = 750, and one at depth 50 gives -250, clamped to 0.
    const float bottom = std::max(0.0f, container->Height() - viewport);
    // A placeholder's vertical position is minus the depth of its centre.
    container->anchoredPosition.y = std::clamp(-row->anchoredPosition.y - viewport * 0.5f, 0.0f, bottom);
    // A jump may land far from every bound row: unbind them all and fill around the target.
    for (size_t i = 0; i < listItemPlaceholders_.size(); ++i)
        if (host::RectTransform* placeholder = Placeholder(i)) RemoveListItem(*placeholder);
    // Both fills start at the target: the first binds it and the visible rows above, the second
    // finds it already bound and goes on below.
    topItemIndex_ = FillList(index, -1);
    bottomItemIndex_ = FillList(index, +1);
}

void RecyclingListCore::UpdateList(bool reset) {
    if (Container() == nullptr) return;
    if (reset) {
        topItemIndex_ = 0;
        bottomItemIndex_ = FillList(0, +1);
        return;
    }
    // Recycling first gives views back to the pool before the fills need new ones, and it may move
    // both indices to a new anchor from which the fills start.
    RecycleList();
    topItemIndex_ = FillList(topItemIndex_, -1);
    bottomItemIndex_ = FillList(bottomItemIndex_, +1);
}

// Walks from startIndex, binding unbound rows until the first one out of view, and returns the
// last visible index. When the start row itself is out of view or off the list, startIndex comes
// back unchanged.
int RecyclingListCore::FillList(int startIndex, int step) {
    int count = std::min(ItemCount(), static_cast<int>(listItemPlaceholders_.size()));
    int lastVisible = startIndex;
    for (int i = startIndex; i >= 0 && i < count; i += step) {
        host::RectTransform* placeholder = Placeholder(static_cast<size_t>(i));
        if (placeholder == nullptr || !IsVisible(*placeholder)) break;
        if (placeholder->GetNode().ChildCount() == 0) AddListItem(i, *placeholder, step < 0);
        lastVisible = i;
    }
    return lastVisible;
}

void RecyclingListCore::RecycleList() {
    int count = std::min(ItemCount(), static_cast<int>(listItemPlaceholders_.size()));
    // Rows that scrolled out over the top, then rows that scrolled out under the bottom.
    for (int i = topItemIndex_; i <= bottomItemIndex_ && i < count; ++i) {
        host::RectTransform* placeholder = Placeholder(static_cast<size_t>(i));
        if (placeholder == nullptr || IsVisible(*placeholder)) break;
        RemoveListItem(*placeholder);
        ++topItemIndex_;
    }
    for (int i = std::min(bottomItemIndex_, count - 1); i >= topItemIndex_ && i >= 0; --i) {
        host::RectTransform* placeholder = Placeholder(static_cast<size_t>(i));
        if (placeholder == nullptr || IsVisible(*placeholder)) break;
        RemoveListItem(*placeholder);
        --bottomItemIndex_;
    }
    // With rows 100 high and a 600 viewport, rows 0 to 5 are bound at the top. A jump to 2000
    // makes the first loop unbind them all, leaving top 6 and bottom 5; the search then runs down
    // from row 6 to row 20, which becomes both indices.
    if (topItemIndex_ <= bottomItemIndex_ || count == 0) return;

    // A fling skipped every row that was shown: find a new anchor in the direction of travel.
    host::RectTransform* container = Container();
    int start = std::clamp(topItemIndex_ < count ? topItemIndex_ : bottomItemIndex_, 0, count - 1);
    host::RectTransform* startPlaceholder = Placeholder(static_cast<size_t>(start));
    if (container == nullptr || startPlaceholder == nullptr) return;
    bool startIsAbove = container->anchoredPosition.y > -startPlaceholder->anchoredPosition.y;
    int step = startIsAbove ? +1 : -1;
    for (int i = start; i >= 0 && i < count; i += step) {
        host::RectTransform* placeholder = Placeholder(static_cast<size_t>(i));
        if (placeholder != nullptr && IsVisible(*placeholder)) {
            topItemIndex_ = bottomItemIndex_ = i;
            return;
        }
    }
}

void RecyclingListCore::RemoveListItem(host::RectTransform& placeholder) {
    host::Node* view = ViewOf(placeholder);
    // A placeholder without a view is skipped, so callers can pass every placeholder in the list.
    if (view == nullptr) return;
    ObjectPool::ReturnObjectToPool(view);
    ListItemRemoved(*view);
}

}  // namespace Larkspur
