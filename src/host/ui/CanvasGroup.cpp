/*
 * Answers group questions by walking from a node to the root, passing over nodes whose group is
 * absent or disabled. A group that ignores its parents still applies its own value, then ends the
 * walk.
 */
#include "host/ui/CanvasGroup.h"

#include "host/scene/Node.h"

namespace host {

float CanvasGroup::EffectiveAlpha(const Node& node) {
    float a = 1;
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        auto* g = n->GetComponent<CanvasGroup>();
        if (g == nullptr || !g->Enabled()) continue;
        // Alpha 0.5 inside a group of 0.8 gives 0.4.
        a *= g->alpha;
        if (g->ignoreParentGroups) break;
    }
    return a;
}

bool CanvasGroup::AllowsInteraction(const Node& node) {
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        auto* g = n->GetComponent<CanvasGroup>();
        if (g == nullptr || !g->Enabled()) continue;
        // One refusing group is enough, unless a nearer group has already ended the walk.
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const Node& node) {
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        auto* g = n->GetComponent<CanvasGroup>();
        if (g == nullptr || !g->Enabled()) continue;
        if (!g->blocksRaycasts) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace host
