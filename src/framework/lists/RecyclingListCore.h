#pragma once
// RecyclingListCore: the engine shared by the recycling list handlers. It keeps one placeholder
// rectangle per data object inside the scroll view's content (so the content always has its
// full height) and decides which placeholders carry a pooled item view: only those that
// intersect the viewport do.
//
// Geometry: the content is anchored at the top of the viewport, so its vertical anchored
// position is the scroll distance (0 at the top, growing downwards), and the content's layout
// puts each placeholder's vertical anchored position at minus the depth of its centre.
//
// The concrete handlers say how many rows may carry views and how a view is bound and unbound.
// A handler is a plain object owned by its screen; it must not outlive the scene it lists into
// (every scene object it uses is held weakly, so a late call is a no-op rather than a crash).
#include <memory>
#include <vector>

#include "framework/pools/ObjectPool.h"
#include "host/math/Vec.h"
#include "host/scene/Callback.h"
#include "host/scene/Ref.h"
#include "host/scene/Template.h"

namespace host {
class RectTransform;
class ScrollRect;
}  // namespace host

namespace Larkspur {

class RecyclingListCore {
public:
    RecyclingListCore(const RecyclingListCore&) = delete;
    RecyclingListCore& operator=(const RecyclingListCore&) = delete;
    virtual ~RecyclingListCore();

    // First and last index that carry a view; none does when top > bottom.
    int TopItemIndex() const { return topItemIndex_; }
    int BottomItemIndex() const { return bottomItemIndex_; }
    // The template's size delta (reference pixels).
    host::Vec2 ListItemSize() const { return listItemSize_; }
    const ObjectPool& ListItemPool() const { return listItemPool_; }
    // Placeholder i stands for data object i; those past the data count are hidden.
    size_t PlaceholderCount() const { return listItemPlaceholders_.size(); }
    host::RectTransform* Placeholder(size_t index) const;

    // The placeholder test against the viewport; touching an edge is not visible.
    bool IsVisible(const host::RectTransform& placeholder) const;

    // Scrolls at once so that row `index` sits as near the viewport's middle as the list's ends
    // allow, and binds the rows then in view. An index off the list is ignored.
    void ScrollToRow(int index);

protected:
    RecyclingListCore(const host::Template<host::Node>& itemTemplate, host::RectTransform* listContainer,
                      host::ScrollRect* listScrollView);

    // How many rows may carry a view.
    virtual int ItemCount() const = 0;
    // Binds a fresh pooled view to the placeholder (which has no view yet).
    virtual void AddListItem(int index, host::RectTransform& placeholder, bool addingOnTop) = 0;
    // The view has just gone back to the pool.
    virtual void ListItemRemoved(host::Node& view) = 0;

    void SubscribeToScrolling();
    // Makes sure placeholders 0..count-1 exist and are shown; hides the rest.
    void SyncPlaceholders(int count);
    void ForceLayout();
    // Scrolls to the top, returns every view and fills the list from index 0.
    void ResetList();
    void UpdateList(bool reset);
    void RemoveListItem(host::RectTransform& placeholder);

    host::RectTransform* Container() const;
    host::ScrollRect* ScrollView() const { return listScrollView_.Get(); }
    float ViewportHeight() const;
    // The view a placeholder carries, or none.
    static host::Node* ViewOf(const host::RectTransform& placeholder);

    host::Ref<host::Node> listContainer_;
    host::Ref<host::ScrollRect> listScrollView_;
    ObjectPool listItemPool_;
    std::vector<host::Ref<host::Node>> listItemPlaceholders_;
    int topItemIndex_ = 0;
    int bottomItemIndex_ = 0;
    host::Vec2 listItemSize_{0, 0};

private:
    int FillList(int startIndex, int step);
    void RecycleList();
    void OnListScrolled(host::Vec2 scrollPosition);

    host::Callback<host::Vec2>::Handle scrollHandle_ = 0;
};

}  // namespace Larkspur
