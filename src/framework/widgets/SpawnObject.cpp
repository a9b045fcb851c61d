/*
 * Fades a pooled object through its canvas group's alpha and returns it to the pool, directly or
 * when a fade-out finishes.
 */
#include "framework/widgets/SpawnObject.h"

#include "framework/animation/UIAnimation.h"
#include "framework/pools/ObjectPool.h"
#include "host/scene/Node.h"
#include "host/ui/CanvasGroup.h"

namespace Larkspur {

host::RectTransform* SpawnObject::ParentRectT() const {
    host::Node* parent = GetNode().Parent();
    return parent != nullptr ? &parent->Transform() : nullptr;
}

void SpawnObject::Die() {
    ObjectPool::ReturnObjectToPool(&GetNode());
}

void SpawnObject::FadeIn(float duration) {
    // Set before the tween plays, so a reused object does not show the alpha left from its last
    // use.
    CG()->alpha = 0;
    if (UIAnimation* anim = UIAnimation::Alpha(CG(), 0, 1, duration)) anim->Play();
}

void SpawnObject::FadeOut(float duration) {
    UIAnimation* anim = UIAnimation::Alpha(CG(), 1, 0, duration);
    if (anim == nullptr) return;
    // The object may be destroyed while fading; the weak reference then turns the finish handler
    // into a no-op.
    host::Ref<SpawnObject> self(this);
    anim->OnAnimationFinished.Add([self](host::Node*) {
        if (self) self->Die();
    });
    anim->Play();
}

}  // namespace Larkspur
