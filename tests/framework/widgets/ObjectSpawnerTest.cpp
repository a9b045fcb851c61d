/*
 * Steps an object spawner through hand-made frames to check when it spawns and how faded-out
 * objects go back to its pool. The template's factory records each object it builds, so a new
 * object lengthens that list, while a reused one only raises its own spawn count.
 */
#include "framework/widgets/ObjectSpawner.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/pools/PoolObject.h"
#include "host/scene/Scene.h"
#include "host/ui/CanvasGroup.h"

namespace Larkspur {
namespace {

struct Spark : SpawnObject {
    int spawned = 0;
    void Spawned() override { ++spawned; }
};

struct SpawnerFixture : ::testing::Test {
    host::Scene scene;
    ObjectSpawner* spawner = nullptr;
    std::vector<Spark*> made;

    SpawnerFixture() {
        host::Node* node = scene.CreateNode("spawner", nullptr, false);
        spawner = node->AddComponent<ObjectSpawner>();
        spawner->spawnRate = 1;
        spawner->spawnObjectTemplate = host::Template<SpawnObject>("spark", [this](host::Node& root) {
            auto* spark = root.AddComponent<Spark>();
            made.push_back(spark);
            return spark;
        });
        node->SetActive(true);
    }
    int InUse() const {
        int n = 0;
        // The pool lists idle objects as well as those in use, so the flag decides.
        for (PoolObject* p : spawner->spawnObjectPool.PoolObjects()) n += p->isInPool ? 0 : 1;
        return n;
    }
};

TEST_F(SpawnerFixture, SpawnsOnTheFirstFrameThenEverySpawnRateAtMostOncePerFrame) {
    std::vector<int> spawnsAfterFrame;
    for (int frame = 0; frame < 9; ++frame) {
        scene.Tick(0.25f);
        spawnsAfterFrame.push_back(InUse());
    }
    // At 0.25 s a frame, the 1 s interval is four frames, so spawns fall on frames 1, 5 and 9.
    EXPECT_EQ(spawnsAfterFrame, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
    for (Spark* s : made) {
        EXPECT_EQ(s->spawned, 1);
        EXPECT_EQ(s->GetNode().Parent(), &spawner->GetNode());
    }

    scene.Tick(5);  // a long frame still spawns only once
    EXPECT_EQ(InUse(), 4);
}

TEST_F(SpawnerFixture, FadeOutReturnsTheObjectToThePoolForReuse) {
    spawner->spawnRate = 100;
    scene.Tick(0.25f);
    Spark* spark = made.at(0);
    spark->FadeIn(0.5f);
    EXPECT_EQ(spark->CG()->alpha, 0);
    scene.Tick(0.5f);
    EXPECT_EQ(spark->CG()->alpha, 1);

    spark->FadeOut(0.5f);
    scene.Tick(0.25f);
    EXPECT_EQ(InUse(), 1);
    scene.Tick(0.25f);
    EXPECT_EQ(InUse(), 0);

    // Makes the next spawn due at once instead of after the 100 s set above.
    spawner->timer = 0;
    scene.Tick(0.25f);
    EXPECT_EQ(made.size(), 1u);  // the same object came back
    EXPECT_EQ(spark->spawned, 2);
}

}  // namespace
}  // namespace Larkspur
