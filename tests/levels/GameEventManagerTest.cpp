/*
 * Exercises how the event manager registers handlers, checks payloads and dispatches events. The
 * fixture adds a GameEventManager to a scene node; tests register handlers by event id, send
 * events, and compare the shared delivery list and the captured error lines with what they expect.
 * Sends made before the scene's first tick are checked at once but delivered on that tick, so
 * tests of immediate delivery call GoLive first.
 */
#include <gtest/gtest.h>

#include <any>
#include <set>
#include <string>
#include <vector>

#include "framework/events/GameEventManager.h"
#include "host/scene/Scene.h"
#include "levels/BundleInfo.h"
#include "levels/PackInfo.h"
#include "support/LogCapture.h"

namespace eventstest {

using Larkspur::EventData;
using Larkspur::EventHandler;
using Larkspur::GameEventManager;

// The tests append the event id to these prefixes and compare whole lines, so the exact wording
// and the trailing space matter.
const std::string kUndeclared =
    "[EventManager] Event Id does not exists in the data types dictionary, eventId: ";
const std::string kCount =
    "[EventManager] Number of data items does not match number of types the event is expecting, eventId: ";
const std::string kMismatch = "[EventManager] Mismatched data type for event, eventId: ";

// Records every delivery as "<tag>:<event id>".
class Listener {
public:
    // The log is held by reference and has to outlive the listener. Two listeners on one log show
    // the order of deliveries between them.
    Listener(std::vector<std::string>& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void OnEvent(const std::string& eventId, const EventData& data) {
        log_.push_back(tag_ + ":" + eventId);
        // The copy lets a test read the payload after SendEvent has returned; only the latest one
        // is kept.
        lastData = data;
    }
    // Each call builds a new EventHandler from the same object and method. Unregistering with such
    // a fresh value still finds the earlier registration, so no test has to keep the handler.
    EventHandler Handler() { return EventHandler(this, &Listener::OnEvent); }
    EventData lastData;

private:
    std::vector<std::string>& log_;
    std::string tag_;
};

class GameEventManagerTest : public ::testing::Test {
protected:
    GameEventManagerTest() : manager(scene.CreateNode("events")->AddComponent<GameEventManager>()) {}
    // One tick ends the start-up hold: from then on SendEvent runs the handlers before it returns.
    void GoLive() { scene.Tick(0.016f); }

    // Members are initialised in declaration order: the scene must precede manager, whose
    // initialiser creates a node in it, and the delivered list must precede the listeners that
    // refer to it.
    host::Scene scene;
    GameEventManager* manager;
    testsupport::LogCapture log;
    std::vector<std::string> delivered;
    Listener a{delivered, "a"};
    Listener b{delivered, "b"};
};

TEST_F(GameEventManagerTest, PayloadChecks) {
    Larkspur::Tanglewire::BundleInfo bundle;
    Larkspur::Tanglewire::PackInfo pack;
    // Inside std::any a pointer to const is a type of its own, so this pointer is refused where
    // &pack is accepted.
    const Larkspur::Tanglewire::PackInfo* constPack = &pack;
    struct Case {
        std::string eventId;
        EventData data;
        std::string error;  // empty: delivered
    };
    // Types must match exactly, with no conversion: 7 is an int and passes, 7L is a long and does
    // not, and an empty std::any counts as a mismatch rather than a missing item.
    const std::vector<Case> cases = {
        {GameEventManager::EventId_ActiveLevelCompleted, {7}, ""},
        {GameEventManager::EventId_ActiveLevelCompleted, {}, kCount},
        {GameEventManager::EventId_ActiveLevelCompleted, {7L}, kMismatch},
        {GameEventManager::EventId_ActiveLevelCompleted, {std::any()}, kMismatch},
        {GameEventManager::EventId_LevelStarted, {}, ""},
        {GameEventManager::EventId_LevelStarted, {1}, kCount},
        {GameEventManager::EventId_StarsIncreased, {}, ""},
        {GameEventManager::EventId_BundleSelected, {&bundle}, ""},
        {GameEventManager::EventId_BundleSelected, {&pack}, kMismatch},
        {GameEventManager::EventId_PackSelected, {&pack}, ""},
        {GameEventManager::EventId_PackSelected, {constPack}, kMismatch},
        {"NoSuchEvent", {}, kUndeclared},
    };
    GoLive();
    // ActiveLevelCompleted fills four rows, but its handler may be registered only once, or a
    // single send would be delivered several times. The undeclared id gets a handler too, since
    // without one its error would not be logged.
    std::set<std::string> ids;
    for (const Case& c : cases)
        if (ids.insert(c.eventId).second) manager->RegisterEventHandler(c.eventId, a.Handler());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventId + " with " + std::to_string(c.data.size()) + " items");
        delivered.clear();
        log.Clear();
        manager->SendEvent(c.eventId, c.data);
        if (c.error.empty()) {
            EXPECT_EQ(delivered, std::vector<std::string>{"a:" + c.eventId});
            EXPECT_TRUE(log.Lines().empty());
        } else {
            EXPECT_TRUE(delivered.empty());
            // Comparing the whole list also proves that a refused event logs one error and no
            // more.
            EXPECT_EQ(log.Texts(host::LogLevel::Error), std::vector<std::string>{c.error + c.eventId});
        }
    }
    manager->SendEvent(GameEventManager::EventId_ActiveLevelCompleted, {12});
    EXPECT_EQ(std::any_cast<int>(a.lastData.at(0)), 12);
}

TEST_F(GameEventManagerTest, EventsNobodyRegisteredForAreDroppedUnchecked) {
    GoLive();
    // With a handler registered, both sends would log an error: the first id is undeclared and the
    // second event takes no items.
    manager->SendEvent("NoSuchEvent", {1, 2});
    manager->SendEvent(GameEventManager::EventId_LevelStarted, {1});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameEventManagerTest, DispatchFollowsRegistrationOrderAndUnregistering) {
    GoLive();
    const std::string& id = GameEventManager::EventId_StarsIncreased;
    manager->RegisterEventHandler(id, a.Handler());
    manager->RegisterEventHandler(id, b.Handler());
    // A repeated registration is kept as a second entry, so a runs twice for one send.
    manager->RegisterEventHandler(id, a.Handler());
    manager->SendEvent(id, {});
    EXPECT_EQ(delivered, (std::vector<std::string>{"a:" + id, "b:" + id, "a:" + id}));

    delivered.clear();
    // The order that remains shows which entry went: removing the later one would have left a
    // before b.
    manager->UnRegisterEventHandler(id, a.Handler());  // the first one only
    manager->SendEvent(id, {});
    EXPECT_EQ(delivered, (std::vector<std::string>{"b:" + id, "a:" + id}));

    delivered.clear();
    manager->UnRegisterEventHandler(id, b.Handler());
    manager->UnRegisterEventHandler(id, a.Handler());
    // The extra item is there to provoke the count error. An id that once had handlers is still
    // checked, unlike one that never had any.
    manager->SendEvent(id, {1});
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(log.Texts(host::LogLevel::Error), std::vector<std::string>{kCount + id})
        << "the emptied list still has its payload checked";
}

TEST_F(GameEventManagerTest, LambdaHandlersAreRemovedThroughTheirOwnValue) {
    GoLive();
    int calls = 0;
    EventHandler counter([&calls](const std::string&, const EventData&) { ++calls; });
    // The different steps tell the outcomes apart: 1 if the right handler was removed, 100 if the
    // wrong one was, 101 if neither was.
    EventHandler other([&calls](const std::string&, const EventData&) { calls += 100; });
    manager->RegisterEventHandler(GameEventManager::EventId_LevelStarted, counter);
    manager->RegisterEventHandler(GameEventManager::EventId_LevelStarted, other);
    manager->UnRegisterEventHandler(GameEventManager::EventId_LevelStarted, other);
    manager->SendEvent(GameEventManager::EventId_LevelStarted, {});
    EXPECT_EQ(calls, 1);
}

TEST_F(GameEventManagerTest, HandlersAddedDuringDispatchAndNestedSendsRunAtOnce) {
    GoLive();
    const std::string& outer = GameEventManager::EventId_LevelStarted;
    const std::string& inner = GameEventManager::EventId_StarsIncreased;
    manager->RegisterEventHandler(inner, b.Handler());
    // The nested send finishes before this handler goes on, and the handler it then appends to the
    // running event's own list is still reached in the same pass. Sending outer a second time
    // would register a once more.
    manager->RegisterEventHandler(outer, EventHandler([&](const std::string&, const EventData&) {
                                      delivered.push_back("first");
                                      manager->SendEvent(inner, {});
                                      manager->RegisterEventHandler(outer, a.Handler());
                                  }));
    manager->SendEvent(outer, {});
    EXPECT_EQ(delivered, (std::vector<std::string>{"first", "b:" + inner, "a:" + outer}));
}

TEST_F(GameEventManagerTest, StartUpEventsWaitForTheFirstFrame) {
    const std::string& held = GameEventManager::EventId_ActiveLevelCompleted;
    const std::string& lost = GameEventManager::EventId_LevelStarted;
    manager->RegisterEventHandler(held, a.Handler());
    manager->SendEvent(held, {3});
    manager->SendEvent(held, {});  // fails its check now, never held
    manager->SendEvent(lost, {});  // nobody registered yet: gone for good
    // Registered after the send but before the tick, b still receives the held event, so the
    // handlers are looked up on release and not when the event is sent.
    manager->RegisterEventHandler(held, b.Handler());
    manager->RegisterEventHandler(lost, b.Handler());
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(log.Texts(host::LogLevel::Error), std::vector<std::string>{kCount + held});

    GoLive();
    EXPECT_EQ(delivered, (std::vector<std::string>{"a:" + held, "b:" + held}));
    // The held payload arrives intact, even for the handler that was added later.
    EXPECT_EQ(std::any_cast<int>(b.lastData.at(0)), 3);

    delivered.clear();
    GoLive();
    EXPECT_TRUE(delivered.empty()) << "the hold is released once";
    manager->SendEvent(held, {4});
    EXPECT_EQ(delivered, (std::vector<std::string>{"a:" + held, "b:" + held}));
}

TEST_F(GameEventManagerTest, IsTheSceneSingleton) {
    // Each test builds its own scene and manager, so Instance must return the current one and not
    // one from an earlier test.
    EXPECT_EQ(GameEventManager::Instance(), manager);
}

}  // namespace eventstest
