/*
 * Checks how ObjectPool creates, hands out, takes back and hides its objects. A test builds a pool
 * from the fixture's numbering template, so a node's number tells which copy came out and the
 * shared counter tells whether a take reused a copy or made one. The PoolObject marker on a pooled
 * node points to its pool, and the static return call depends on that link. Deactivate pools
 * switch nodes off and move them under the pool's parent, while HideByAlpha pools only change a
 * canvas group.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "framework/pools/ObjectPool.h"
#include "host/scene/Scene.h"
#include "host/ui/CanvasGroup.h"
#include "support/LogCapture.h"

namespace poolstest {

using Larkspur::ObjectPool;
using Larkspur::PoolBehaviour;
using Larkspur::PoolObject;

// Identifies a copy, so that tests can tell reuse and order apart without comparing addresses.
class Serial : public host::Component {
public:
    int number = 0;
};

// The scene belongs to the fixture, so it outlives the pools that are local to a test body.
class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest() {
        canvas = scene.CreateNode("canvas");
        container = ObjectPool::CreatePoolContainer(canvas, "pool");
        user = scene.CreateNode("user", canvas);
    }

    // Each copy carries the number of copies made before it.
    host::Template<host::Node> MakeTemplate(bool withGroup = false) {
        // The builder captures the fixture and counts in it, so a pool must not make copies after
        // the fixture is gone. The first copy gets 0 and leaves the counter at 1.
        return host::Template<host::Node>("cell", [this, withGroup](host::Node& root) {
            root.AddComponent<Serial>()->number = made++;
            // Half opacity differs from both values a pool writes, 0 and 1, so a group left
            // untouched would be noticed.
            if (withGroup) root.AddComponent<host::CanvasGroup>()->alpha = 0.5f;
            return &root;
        });
    }

    static int NumberOf(host::Node* node) { return node->GetComponent<Serial>()->number; }

    host::Scene scene;
    host::Node* canvas;
    host::Node* container;
    host::Node* user;
    int made = 0;
};

TEST_F(ObjectPoolTest, StartsWithHiddenObjectsAndGrowsByOneWhenAllAreInUse) {
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_EQ(container->Parent(), canvas);

    ObjectPool pool(MakeTemplate(), 9, container, PoolBehaviour::Deactivate);
    ASSERT_EQ(pool.PoolObjects().size(), 9u);
    for (PoolObject* object : pool.PoolObjects()) {
        EXPECT_TRUE(object->isInPool);
        EXPECT_EQ(object->pool, &pool);
        EXPECT_EQ(object->GetNode().Parent(), container);
        EXPECT_FALSE(object->GetNode().ActiveSelf());
    }

    for (int i = 0; i < 9; ++i) {
        // Starts with the opposite of the expected answer, so the check fails if GetObject leaves
        // the flag unwritten.
        bool instantiated = true;
        host::Node* node = pool.GetObject(user, instantiated);
        EXPECT_FALSE(instantiated);
        EXPECT_EQ(NumberOf(node), i);
        EXPECT_EQ(node->Parent(), user);
        EXPECT_TRUE(node->ActiveInHierarchy());
        EXPECT_FALSE(node->GetComponent<PoolObject>()->isInPool);
    }
    bool instantiated = false;
    // The typed overload returns the component instead of the node. With nine objects out, this
    // take makes number 9, the tenth copy.
    auto* tenth = pool.GetObject<Serial>(instantiated);
    ASSERT_NE(tenth, nullptr);
    EXPECT_TRUE(instantiated);
    EXPECT_EQ(tenth->number, 9);
    EXPECT_EQ(tenth->GetNode().Parent(), container) << "without a parent it stays under the pool's";
    EXPECT_EQ(pool.PoolObjects().size(), 10u);
}

TEST_F(ObjectPoolTest, ReturnAllHandsObjectsOutAgainInCreationOrder) {
    // With no initial objects, each of the four takes below has to grow the pool.
    ObjectPool pool(MakeTemplate(), 0, container, PoolBehaviour::Deactivate);
    std::vector<host::Node*> taken;
    taken.reserve(4);
    for (int i = 0; i < 4; ++i) taken.push_back(pool.GetObject(user));
    // A position other than zero shows whether moving the node to another parent resets it.
    taken[2]->Transform().anchoredPosition = host::Vec2(40, 80);
    ObjectPool::ReturnObjectToPool(taken[2]);
    ObjectPool::ReturnObjectToPool(taken[2]);  // again: stays idle
    EXPECT_EQ(taken[2]->Parent(), container);
    EXPECT_EQ(taken[2]->Transform().anchoredPosition, host::Vec2(40, 80)) << "local placement is kept";
    EXPECT_EQ(pool.GetObject(user), taken[2]) << "the first idle object is taken";

    pool.ReturnAllObjectsToPool();
    for (host::Node* node : taken) {
        EXPECT_EQ(node->Parent(), container);
        EXPECT_FALSE(node->ActiveSelf());
    }
    // Numbers 0 to 3 come back in that order although object 2 was returned and taken separately
    // before, and the counter staying at 4 proves that nothing new was made.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(NumberOf(pool.GetObject()), i);
    EXPECT_EQ(made, 4);
}

// A board takes every cell view out again after returning them all (the views stay under the
// pool's parent, as here). Each take used to scan from the first object: about 4.5 * 10^8 steps a
// round for 30,000 views, and setting up a 300 x 300 board took a minute.
TEST_F(ObjectPoolTest, TakingEveryObjectOutAgainIsLinear) {
    constexpr int kObjects = 30000;
    ObjectPool pool(MakeTemplate(), 0, user, PoolBehaviour::Deactivate);
    for (int i = 0; i < kObjects; ++i) pool.GetObject();
    scene.Tick(0);  // starts the copies, as the game's next frame does
    // Creating the copies lies outside the measured time; only returning and taking are timed.
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 2; ++round) {
        pool.ReturnAllObjectsToPool();
        for (int i = 0; i < kObjects; ++i) pool.GetObject();
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Equal counts mean that both rounds reused the objects, so the time covers no instantiation.
    EXPECT_EQ(made, kObjects);
    EXPECT_LT(seconds, 2.0) << "two rounds took " << seconds << " s";
}

TEST_F(ObjectPoolTest, HideByAlphaKeepsObjectsActiveButInert) {
    struct Case {
        bool templateHasGroup;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.templateHasGroup ? "template with a group" : "template without a group");
        // The pool's parent is the active user node here. Under the inactive container
        // ActiveInHierarchy() would be false whatever the pool did.
        ObjectPool pool(MakeTemplate(c.templateHasGroup), 1, user, PoolBehaviour::HideByAlpha);
        PoolObject* marker = pool.PoolObjects().at(0);
        host::Node& node = marker->GetNode();
        ASSERT_NE(marker->alphaGroup, nullptr);
        // Exactly one group in both cases: the pool uses the template's group if there is one and
        // adds one otherwise.
        EXPECT_EQ(node.GetComponents<host::CanvasGroup>().size(), 1u);

        // Active state is expected to be the same whether idle or in use; only the three group
        // values change.
        auto expectFlags = [&](float alpha, bool on) {
            EXPECT_FLOAT_EQ(marker->alphaGroup->alpha, alpha);
            EXPECT_EQ(marker->alphaGroup->interactable, on);
            EXPECT_EQ(marker->alphaGroup->blocksRaycasts, on);
            EXPECT_TRUE(node.ActiveInHierarchy());
        };
        expectFlags(0, false);
        EXPECT_EQ(pool.GetObject(), &node);
        expectFlags(1, true);
        pool.ReturnObjectToPool(marker);
        expectFlags(0, false);
    }
}

TEST_F(ObjectPoolTest, ReturningAnObjectNoPoolOwnsWarnsAndChangesNothing) {
    host::Node* stranger = scene.CreateNode("stranger", user);
    // The optional lets the test end the pool's life while the scene and its nodes go on.
    std::optional<ObjectPool> pool(std::in_place, MakeTemplate(), 1, container, PoolBehaviour::Deactivate);
    // Taken out before the pool ends, so it sits active under the user node, which the final
    // checks expect to be unchanged.
    host::Node* orphan = pool->GetObject(user);
    pool.reset();  // its objects outlive it

    testsupport::LogCapture log;
    ObjectPool::ReturnObjectToPool(stranger);
    // This node still carries a PoolObject, unlike the stranger, yet it must be treated the same
    // once its pool is gone.
    ObjectPool::ReturnObjectToPool(orphan);
    EXPECT_EQ(log.Texts(host::LogLevel::Warning),
              (std::vector<std::string>{"[ObjectPool] Object stranger does not belong to any pool",
                                        "[ObjectPool] Object cell does not belong to any pool"}));
    for (host::Node* node : {stranger, orphan}) {
        EXPECT_EQ(node->Parent(), user);
        EXPECT_TRUE(node->ActiveSelf());
    }
}

TEST_F(ObjectPoolTest, MovedPoolKeepsItsObjects) {
    ObjectPool pool;
    // Markers store the address of their pool, so the move has to point them from the temporary to
    // this object. Otherwise the return below would go through a pool that no longer exists.
    pool = ObjectPool(MakeTemplate(), 2, container, PoolBehaviour::Deactivate);
    host::Node* node = pool.GetObject(user);
    EXPECT_EQ(node->GetComponent<PoolObject>()->pool, &pool);
    ObjectPool::ReturnObjectToPool(node);
    EXPECT_EQ(node->Parent(), container);
    EXPECT_EQ(pool.GetObject(), node);
    EXPECT_EQ(made, 2);
}

TEST_F(ObjectPoolTest, PoolWithoutTemplateLogsAndHandsOutNothing) {
    testsupport::LogCapture log;
    // Three objects are requested but only one error is expected for them, so the failure is
    // logged per batch and not per object.
    ObjectPool pool(host::Template<host::Node>(), 3, container, PoolBehaviour::Deactivate);
    EXPECT_EQ(pool.GetObject(), nullptr);
    EXPECT_TRUE(pool.PoolObjects().empty());
    EXPECT_EQ(log.Texts(host::LogLevel::Error).size(), 2u)
        << "once for the initial objects, once for the take";
}

TEST_F(ObjectPoolTest, FillMakesAFewIdleObjectsAtATimeAndEndsWithoutATemplate) {
    ObjectPool pool(MakeTemplate(), 1, container, PoolBehaviour::Deactivate);
    // The first argument is the target size and the second the most to add in one call: 1 + 3 = 4
    // falls short of 5, so the result is false. The next call adds the last one and returns true.
    EXPECT_FALSE(pool.Fill(5, 3));
    EXPECT_EQ(pool.PoolObjects().size(), 4u);
    EXPECT_TRUE(pool.Fill(5, 3));
    EXPECT_TRUE(pool.Fill(2, 3)) << "already holds more";
    ASSERT_EQ(pool.PoolObjects().size(), 5u);
    for (auto* object : pool.PoolObjects()) EXPECT_TRUE(object->isInPool && !object->GetNode().ActiveSelf());
    EXPECT_EQ(made, 5);

    testsupport::LogCapture log;
    ObjectPool empty(host::Template<host::Node>(), 0, container, PoolBehaviour::Deactivate);
    EXPECT_TRUE(empty.Fill(5, 3)) << "nothing to wait for: a caller waiting on it would wait forever";
    // Constructing with zero objects and the Fill call together log a single error.
    EXPECT_EQ(log.Texts(host::LogLevel::Error).size(), 1u);
}

}  // namespace poolstest
