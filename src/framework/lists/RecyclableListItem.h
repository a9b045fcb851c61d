#pragma once
// RecyclableListItem<T>: a row view of a recycling list. Views are pooled and reused for other
// rows, so per-view set-up belongs in Initialize (once per view) and per-row binding in Setup
// (on every attach and on Refresh).
#include "framework/lists/ClickableListItem.h"

namespace Larkspur {

template <class T>
class RecyclableListItem : public ClickableListItem {
public:
    // Once, right after the pool made this view for `dataObject`'s row.
    virtual void Initialize(T& dataObject) = 0;
    // Every time the view is attached to a row, and on Refresh.
    virtual void Setup(T& dataObject) = 0;
    // After the view has gone back to the pool.
    virtual void Removed() = 0;
};

}  // namespace Larkspur
