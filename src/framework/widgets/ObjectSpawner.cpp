/*
 * Counts a timer down by game time and takes one object from the pool each time it runs out.
 */
#include "framework/widgets/ObjectSpawner.h"

#include "host/time/Clock.h"
#include "host/time/FrameRequests.h"

namespace Larkspur {

void ObjectSpawner::Start() {
    spawnObjectPool =
        ObjectPool(spawnObjectTemplate.AsNodeTemplate(), 0, &GetNode(), PoolBehaviour::HideByAlpha);
}

void ObjectSpawner::Update() {
    timer -= host::Time::DeltaTime();
    if (timer > 0) {
        host::FrameRequests::At(host::Time::Now() + timer);
        return;
    }
    SpawnObject();
    // Restarted in full, not carried over: at a rate of 1, a timer at -0.2 still waits a whole
    // second.
    timer = spawnRate;
}

void ObjectSpawner::SpawnObject() {
    if (auto* spawned = spawnObjectPool.GetObject<Larkspur::SpawnObject>()) spawned->Spawned();
}

}  // namespace Larkspur
