#pragma once
// RecyclableListHandler<T>: a long vertical list in a scroll view where only the rows in view
// carry a live RecyclableListItem<T>, taken from a pool and given back when its row leaves the
// viewport. The data objects are the caller's: the handler keeps a view of them, never a copy,
// so the caller keeps them alive (and in place) while the handler lists them.
//
//   handler = std::make_unique<RecyclableListHandler<LevelData>>(levels, rowTemplate, content, scroll);
//   handler->OnListItemClicked = [](LevelData& level) { ... };
//   handler->Setup();                      // once
//   handler->UpdateDataObjects(otherLevels);  // another list, scrolled to the top
//   handler->Refresh();                    // same list, changed in place
#include <any>
#include <functional>
#include <span>

#include "framework/lists/RecyclableListItem.h"
#include "framework/lists/RecyclingListCore.h"
#include "host/platform/Log.h"
#include "host/scene/Node.h"
#include "host/scene/Template.h"

namespace Larkspur {

template <class T>
class RecyclableListHandler : public RecyclingListCore {
public:
    using ItemCreatedCallback = std::function<void(RecyclableListItem<T>& item)>;
    using ItemClickedCallback = std::function<void(T& dataObject)>;

    // Optional; told about each newly made view.
    ItemCreatedCallback OnListItemCreated;
    // Optional; told which data object was clicked. Rows get their data and click relay from
    // the handler only while this is set.
    ItemClickedCallback OnListItemClicked;

    RecyclableListHandler(std::span<T> dataObjects,
                          const host::Template<RecyclableListItem<T>>& listItemTemplate,
                          host::RectTransform* listContainer, host::ScrollRect* listScrollView)
        : RecyclingListCore(listItemTemplate.AsNodeTemplate(), listContainer, listScrollView),
          dataObjects_(dataObjects) {}

    // Rows keep no way back to a handler that is gone.
    ~RecyclableListHandler() override {
        if (!OnListItemClicked) return;
        for (PoolObject* pooled : listItemPool_.PoolObjects())
            if (auto* item = pooled->GetNode().GetComponent<RecyclableListItem<T>>())
                item->OnListItemClicked = nullptr;
    }

    // Subscribes to scrolling and fills the list from the top. Called once.
    void Setup() {
        SubscribeToScrolling();
        SyncPlaceholders(ItemCount());
        ForceLayout();
        Reset();
    }

    // Back to the top with every row bound afresh.
    void Reset() { ResetList(); }

    // Lists other data objects: placeholders follow the new count, and the list starts at the top.
    void UpdateDataObjects(std::span<T> newDataObjects) {
        dataObjects_ = newDataObjects;
        SyncPlaceholders(ItemCount());
        Reset();
    }

    // Binds the rows in view again, for data that changed in place.
    void Refresh() {
        for (int i = topItemIndex_; i <= bottomItemIndex_ && i < ItemCount(); ++i) {
            host::RectTransform* placeholder = Placeholder(static_cast<size_t>(i));
            if (placeholder == nullptr) continue;
            if (RecyclableListItem<T>* item = ItemOn(*placeholder))
                item->Setup(dataObjects_[static_cast<size_t>(i)]);
        }
    }

    std::span<T> DataObjects() const { return dataObjects_; }
    // The view bound to row `index`, or none when the row is out of view.
    RecyclableListItem<T>* ItemAt(int index) const {
        host::RectTransform* placeholder = index >= 0 ? Placeholder(static_cast<size_t>(index)) : nullptr;
        return placeholder != nullptr ? ItemOn(*placeholder) : nullptr;
    }

protected:
    int ItemCount() const override { return static_cast<int>(dataObjects_.size()); }

    void AddListItem(int index, host::RectTransform& placeholder, bool) override {
        bool instantiated = false;
        host::Node* view = listItemPool_.GetObject(&placeholder.GetNode(), instantiated);
        auto* item = view != nullptr ? view->GetComponent<RecyclableListItem<T>>() : nullptr;
        if (item == nullptr) {
            host::Log::Error("[RecyclableListHandler] The list item template has no list item component");
            if (view != nullptr) ObjectPool::ReturnObjectToPool(view);
            return;
        }
        T& dataObject = dataObjects_[static_cast<size_t>(index)];
        item->Index = index;
        if (OnListItemClicked) {
            item->Data = &dataObject;
            item->OnListItemClicked = [this](int clickedIndex, const std::any& data) {
                OnItemClicked(clickedIndex, data);
            };
        }
        if (instantiated) {
            if (OnListItemCreated) OnListItemCreated(*item);
            item->Initialize(dataObject);
        }
        item->Setup(dataObject);
    }

    void ListItemRemoved(host::Node& view) override {
        if (auto* item = view.GetComponent<RecyclableListItem<T>>()) item->Removed();
    }

private:
    static RecyclableListItem<T>* ItemOn(const host::RectTransform& placeholder) {
        host::Node* view = ViewOf(placeholder);
        return view != nullptr ? view->GetComponent<RecyclableListItem<T>>() : nullptr;
    }

    void OnItemClicked(int, const std::any& data) {
        T* const* dataObject = std::any_cast<T*>(&data);
        if (dataObject == nullptr || *dataObject == nullptr || !OnListItemClicked) return;
        ItemClickedCallback callback = OnListItemClicked;
        callback(**dataObject);
    }

    std::span<T> dataObjects_;
};

}  // namespace Larkspur
