// Which level Continue opens, and the preferences record that remembers the last level started.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "host/scene/Node.h"
#include "levels/LevelData.h"
#include "progress/ContinueLevel.h"
#include "progress/Preferences.h"
#include "progress/ProgressFixture.h"

namespace progresstest {
namespace {

using Larkspur::Tanglewire::FindContinueLevel;
using Larkspur::Tanglewire::Preferences;
using Target = std::optional<std::pair<std::string, int>>;  // pack id, level index

// Adds a Preferences component to the shared fixture. The component lives in the scene, so
// AddPreferences has to run after each build or restart; the earlier pointer belongs to a scene
// that is gone.
class ContinueLevelTest : public ProgressTest {
protected:
    void BuildWithPreferences(const Configure& configure = {}) {
        Build(configure);
        AddPreferences();
    }
    void RestartWithPreferences(const Configure& configure = {}) {
        Restart(configure);
        AddPreferences();
    }
    void AddPreferences() { preferences = scene->CreateNode("preferences")->AddComponent<Preferences>(); }
    // Ten moves are more than the 4 lines of a level, so no stars are earned. With stars, 50
    // completed levels would pass the 10 that open p2, and the case of the locked next pack would
    // fail.
    void CompleteAll(int pack, int count) {
        for (int i = 0; i < count; ++i) {
            Start(pack, i);
            Complete(10);
        }
    }
    Target Continue() const {
        auto choice = FindContinueLevel(*game, *preferences);
        if (!choice) return std::nullopt;
        return std::make_pair(choice->pack->packId, choice->level->LevelIndex());
    }

    Preferences* preferences = nullptr;
};

void UnlockPacks(GameManager& game) {
    game.unlockAllPacks = true;
}

TEST_F(ContinueLevelTest, OpensTheLevelInProgressElseTheNextPlayableOne) {
    struct Case {
        const char* name;
        ProgressTest::Configure configure;
        std::function<void()> play;
        Target expected;
    };
    const std::vector<Case> cases = {
        {"fresh start", {}, [] {}, std::nullopt},
        {"a level in progress",
         {},
         [this] {
             CompleteAll(0, 2);
             Start(0, 2);
             DrawRow(0);
         },
         std::make_pair("p1", 2)},
        {"a replay left unfinished",
         {},
         [this] {
             // Levels 0 to 4 are done, so going by the furthest level alone would give 5; the
             // unfinished replay of level 1 comes first.
             CompleteAll(0, 5);
             Start(0, 1);
         },
         std::make_pair("p1", 1)},
        {"a replay finished goes past the furthest",
         {},
         [this] {
             // The last level started is 1, but it is completed, so the choice is the one after
             // the furthest: 4 + 1 = 5, not 2.
             CompleteAll(0, 5);
             Start(0, 1);
             Complete(10);
         },
         std::make_pair("p1", 5)},
        {"all of a pack completed, the next pack open", UnlockPacks, [this] { CompleteAll(0, 50); },
         std::make_pair("p2", 0)},
        {"all of a pack completed, the next pack locked", {}, [this] { CompleteAll(0, 50); }, std::nullopt},
        {"the last level of the last pack completed", UnlockPacks, [this] { CompleteAll(1, 3); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWithPreferences(c.configure);
        c.play();
        EXPECT_EQ(Continue(), c.expected);
        // The restart rebuilds the scene from the save, so the answer must not rest on state held
        // only in memory.
        RestartWithPreferences(c.configure);
        EXPECT_EQ(Continue(), c.expected) << "after a restart";
    }
}

TEST_F(ContinueLevelTest, PreferencesKeepTheirOwnRecordAndLeaveTheOthersAlone) {
    BuildWithPreferences();
    preferences->SetShowSymbols(true);
    preferences->SetGuideDone();
    Start(0, 3);
    // Stop writes the save and leaves no scene behind. That lets WriteSaveFile below replace the
    // file and the next build read it; a build over a live scene would throw the save away as for
    // a new player.
    Stop();
    const std::string text = SaveFileText();
    // The whole record is matched as one string, so the key order and the values not set here are
    // pinned too.
    EXPECT_NE(text.find(R"("preferences":{"symbols":true,"guide_done":true,"star_rule_told":false,)"
                        R"("last_pack_id":"p1","last_level_index":3,"theme":"dark","reduce_motion":false,)"
                        R"("large_text":false,"vibration":true,"language":null})"),
              std::string::npos)
        << text;

    // A record missing keys (an older game) keeps the defaults.
    WriteSaveFile(R"({"preferences":{"symbols":true}})");
    BuildWithPreferences();
    EXPECT_TRUE(preferences->ShowSymbols());
    EXPECT_FALSE(preferences->GuideDone());
    EXPECT_EQ(Continue(), std::nullopt);
}

}  // namespace
}  // namespace progresstest
