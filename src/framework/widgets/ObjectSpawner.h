#pragma once
// ObjectSpawner: takes an object from its pool every spawnRate seconds of game time, starting on
// its first frame. The timer is tested once per frame, so it spawns at most once a frame.
#include "framework/animation/UIComponent.h"
#include "framework/pools/ObjectPool.h"
#include "framework/widgets/SpawnObject.h"
#include "host/scene/Template.h"

namespace Larkspur {

class ObjectSpawner : public UIComponent {
public:
    host::Template<Larkspur::SpawnObject> spawnObjectTemplate;
    float spawnRate = 1;  // seconds between spawns
    ObjectPool spawnObjectPool;
    float timer = 0;  // seconds until the next spawn

protected:
    void Start() override;
    void Update() override;
    // Takes an object out of the pool (it stays under the spawner) and tells it it was spawned.
    virtual void SpawnObject();
};

}  // namespace Larkspur
