#pragma once
// SpawnObject: base of the objects an ObjectSpawner makes. They come from the spawner's pool and
// go back to it when they die.
#include "framework/animation/UIComponent.h"

namespace Larkspur {

class SpawnObject : public UIComponent {
public:
    // The layout rectangle of the parent, or none.
    host::RectTransform* ParentRectT() const;

    // Called by the spawner each time the object is taken out of the pool.
    virtual void Spawned() {}
    // Back into its pool.
    void Die();
    // From transparent to opaque over `duration` seconds.
    void FadeIn(float duration);
    // From opaque to transparent over `duration` seconds, then Die.
    void FadeOut(float duration);
};

}  // namespace Larkspur
