#pragma once
// Group alpha and interaction switches for a subtree; both are combined down the tree.
#include "host/scene/Component.h"

namespace host {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of every group's alpha from the node up (stopping at a group that ignores parents).
    static float EffectiveAlpha(const Node& node);
    // Whether every group from the node up lets its elements be used.
    static bool AllowsInteraction(const Node& node);
    // Whether every group from the node up lets pointer hits land.
    static bool AllowsRaycasts(const Node& node);
};

}  // namespace host
