/*
 * Checks when a scene calls its components' hooks, and how nodes are activated, templated, torn
 * down and reparented. Most tests attach probes that append "tag:hook" strings to the fixture's
 * event list, reached through a global pointer. A test acts on the scene, then takes the list,
 * which also empties it, so each comparison covers exactly what happened since the previous take.
 * Because whole lists are compared, a missing, extra or reordered call fails the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/scene/Scene.h"
#include "host/scene/Template.h"

namespace {

// Set only between SetUp and TearDown. The fixture's scene is destroyed after TearDown, so hooks
// run by that destruction find null here and record nothing.
std::vector<std::string>* gEvents = nullptr;

class Probe : public host::Component {
public:
    // On an active node AddComponent runs Awake and OnEnable before it returns, so a tag assigned
    // afterwards shows only from the next hook on; those first two are recorded under "p".
    std::string tag = "p";
    int updates = 0;

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        ++updates;
        Record("Update");
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }

private:
    void Record(const char* what) {
        if (gEvents != nullptr) gEvents->push_back(tag + ":" + what);
    }
};

class SceneLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents = &events; }
    void TearDown() override { gEvents = nullptr; }
    // Swaps in an empty vector but leaves the vector object in place, so gEvents stays valid after
    // a take.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
    host::Scene scene;
};

TEST_F(SceneLifecycleTest, HooksRunInEngineOrder) {
    host::Node* node = scene.CreateNode("n");
    auto* p = node->AddComponent<Probe>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
    scene.Tick(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:Start", "p:Update"}));
    scene.Tick(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:Update"}));
    node->SetActive(false);
    scene.Tick(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:OnDisable"}));
    node->SetActive(true);
    // Coming back to active gives OnEnable alone; Start isn't repeated, as the next tick's list
    // also shows.
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:OnEnable"}));
    // Three ticks so far, but the third ran while the node was inactive, so it added no update.
    EXPECT_EQ(p->updates, 2);
    scene.Destroy(node);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    scene.Tick(0.1f);
    // A node queued for destruction still gets its Update in that frame, and only then OnDisable
    // and OnDestroy.
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:Update", "p:OnDisable", "p:OnDestroy"}));
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
}

TEST_F(SceneLifecycleTest, InactiveNodeWaitsForActivationToAwake) {
    host::Node* parent = scene.CreateNode("parent");
    parent->SetActive(false);
    host::Node* child = parent->CreateChild("child");
    child->AddComponent<Probe>()->tag = "c";
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<Probe>(true), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(SceneLifecycleTest, UpdatesRunInCreationOrderAndNewcomersStartNextFrame) {
    auto* a = scene.CreateNode("a")->AddComponent<Probe>();
    a->tag = "a";
    auto* b = scene.CreateNode("b")->AddComponent<Probe>();
    b->tag = "b";
    Take();
    scene.Tick(0.1f);
    // Every Start comes before the first Update, rather than each component starting and updating
    // in turn.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update"}));
}

// The frame loop drops components whose class has no Update or LateUpdate of its own; those that
// have one keep theirs in creation order, through a compaction of the component list and beside
// components made during the loop.
TEST_F(SceneLifecycleTest, HooksKeepTheirOrderAmongComponentsWithoutThem) {
    struct Late : Probe {
        void LateUpdate() override { gEvents->push_back(tag + ":LateUpdate"); }
    };
    // Replaces the probe's Update without recording, so "x:Update" never appears in the lists
    // below. The flag limits it to one spawn.
    struct Spawner : Probe {
        void Update() override {
            if (spawned) return;
            spawned = true;
            GetNode().AddComponent<Probe>()->tag = "s";
        }
        bool spawned = false;
    };
    std::vector<host::Node*> plain;
    for (int i = 0; i < 40; ++i) plain.push_back(scene.CreateNode("plain"));
    // These forty have no hooks of their own and were created first, so they sit ahead of the
    // components whose order is checked.
    for (host::Node* n : plain) n->AddComponent<host::Component>();
    auto* a = scene.CreateNode("a")->AddComponent<Probe>();
    a->tag = "a";
    auto* late = scene.CreateNode("late")->AddComponent<Late>();
    late->tag = "l";
    scene.CreateNode("spawner")->AddComponent<Spawner>()->tag = "x";
    Take();
    scene.Tick(0.1f);
    // The spawned probe awakes in the middle of the update pass but gets neither Start nor Update
    // in this tick; both come in the next one, after the older components.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "l:Start", "x:Start", "a:Update", "l:Update",
                                                "p:Awake", "p:OnEnable", "l:LateUpdate"}));
    // Destruction waits for the end of the next tick, which then removes 40 of the 44 components.
    // The ticks after that one show whether the survivors kept their order.
    for (host::Node* n : plain) scene.Destroy(n);  // mostly holes now: the list is compacted
    scene.Tick(0.1f);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"s:Start", "a:Update", "l:Update", "s:Update", "l:LateUpdate"}));
    a->SetEnabled(false);
    scene.Tick(0.1f);
    a->SetEnabled(true);
    scene.Tick(0.1f);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a:OnDisable", "l:Update", "s:Update", "l:LateUpdate", "a:OnEnable",
                                        "a:Update", "l:Update", "s:Update", "l:LateUpdate"}));
}

TEST_F(SceneLifecycleTest, DisabledComponentSkipsUpdateButStillAwakes) {
    // Created inactive, so that the component can be disabled before its Awake has run.
    host::Node* node = scene.CreateNode("n", nullptr, false);
    auto* p = node->AddComponent<Probe>();
    p->SetEnabled(false);
    node->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:Awake"}));
    scene.Tick(0.1f);
    EXPECT_TRUE(Take().empty());
    p->SetEnabled(true);
    scene.Tick(0.1f);
    // Start was held back while the component was disabled and runs in the first tick after it is
    // enabled.
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:OnEnable", "p:Start", "p:Update"}));
}

TEST_F(SceneLifecycleTest, PauseReachesEveryComponent) {
    scene.CreateNode("n")->AddComponent<Probe>();
    Take();
    scene.ApplicationPause(true);
    scene.ApplicationPause(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:Pause", "p:Resume"}));
}

// The builder sets the value after AddComponent has returned, yet Awake must already see 7. Awake
// therefore has to wait until the whole builder has run.
TEST_F(SceneLifecycleTest, TemplateWiresBeforeAwake) {
    struct Wired : host::Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    host::Template<Wired> tpl("thing", [](host::Node& root) {
        auto* w = root.AddComponent<Wired>();
        w->value = 7;
        root.CreateChild("child");
        return w;
    });
    host::Node* parent = scene.CreateNode("parent");
    Wired* a = tpl.Instantiate(parent);
    Wired* b = tpl.Instantiate(parent);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->seenInAwake, 7);
    EXPECT_EQ(&a->GetNode().Parent()->Transform(), &parent->Transform());
    EXPECT_NE(a->GetNode().FindChild("child"), b->GetNode().FindChild("child"));
}

TEST_F(SceneLifecycleTest, TeardownRunsHooksAndEmptiesScene) {
    // Hooks live for the process, so the counter must too.
    static int resets = 0;
    int before = resets;
    {
        host::Scene local;
        host::Scene::AddTeardownHook([] { ++resets; });
        local.CreateNode("n")->AddComponent<Probe>();
    }
    EXPECT_EQ(resets, before + 1);
    // Once the inner scene is gone, the fixture's scene, created before it and still alive, is the
    // current one again.
    EXPECT_EQ(host::Scene::Current(), &scene);
    Take();
}

TEST_F(SceneLifecycleTest, ReparentKeepsWorldOrLocalPlacement) {
    host::Node* a = scene.CreateNode("a");
    a->Transform().anchoredPosition = {100, 200};
    a->Transform().localScale = {2, 2, 1};
    host::Node* b = scene.CreateNode("b");
    b->Transform().anchoredPosition = {300, 400};
    host::Node* child = scene.CreateNode("child");
    child->Transform().anchoredPosition = {500, 600};
    host::Vec2 before = child->Transform().Position();

    child->SetParent(a, true);
    host::Vec2 after = child->Transform().Position();
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    // The parent is scaled by 2, so keeping a world scale of 1 needs a local scale of 1 / 2 = 0.5.
    EXPECT_NEAR(child->Transform().localScale.x, 0.5f, 1e-5);

    host::Vec2 local = child->Transform().anchoredPosition;
    child->SetParent(b, false);
    // Without keeping the world placement the local position is carried over untouched, hence the
    // exact comparison here against the tolerances above.
    EXPECT_EQ(child->Transform().anchoredPosition, local);
    EXPECT_EQ(b->ChildCount(), 1u);
    EXPECT_EQ(a->ChildCount(), 0u);
}

}  // namespace
