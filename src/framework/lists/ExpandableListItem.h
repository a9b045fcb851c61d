#pragma once
// ExpandableListItem<T>: a row view of an ExpandableListHandler<T>. A row asks its handler to
// grow it (Expand) or to shrink it back (Collapse); the handler animates the row's height and
// keeps the list scrolled so the row stays in view.
#include "framework/animation/UIComponent.h"

namespace Larkspur {

template <class T>
class ExpandableListHandler;

template <class T>
class ExpandableListItem : public UIComponent {
public:
    int Index = 0;
    Larkspur::ExpandableListHandler<T>* ExpandableListHandler = nullptr;
    bool IsExpanded = false;

    virtual void Initialize(T& dataObject) = 0;
    virtual void Setup(T& dataObject, bool isExpanded) = 0;
    // The collapse animation of this row has ended.
    virtual void Collapsed() = 0;
    virtual void Removed() = 0;

protected:
    // Defined with the handler (ExpandableListHandler.h).
    void Expand(float extraHeight);
    void Collapse();
};

}  // namespace Larkspur
