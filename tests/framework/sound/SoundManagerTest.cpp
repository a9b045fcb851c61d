/*
 * Drives the sound manager inside a host scene, moving time only by ticks of chosen length, and
 * judges it by the "sound_<id>" nodes under it, its looping and one-shot lists, its status text,
 * the log and the save file. The fixture gives each test a data folder of its own before any
 * manager exists. Start then builds a save manager, a sound manager over a small table, and runs
 * one frame, so a test begins with the start-up sounds already decided by the saved switches. The
 * sound table tests at the end use no fixture and check loading and parsing directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/log/Utilities.h"
#include "framework/save/SaveManager.h"
#include "framework/sound/ButtonSound.h"
#include "framework/sound/SoundManager.h"
#include "host/audio/AudioClip.h"
#include "host/audio/AudioSource.h"
#include "host/platform/Application.h"
#include "host/scene/Scene.h"
#include "host/time/Clock.h"
#include "host/time/FrameRequests.h"
#include "host/ui/Button.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using Larkspur::SoundInfo;
using Larkspur::SoundManager;
using Larkspur::SoundType;

class SoundManagerTest : public ::testing::Test {
protected:
    // The folder carries the test's name and is emptied first, since a save.json left by an
    // earlier run would set the music and effects switches.
    void SetUp() override {
        folder = fs::path(TW_BINARY_DIR) / "test-sound" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        host::Application::SetPersistentDataPath(folder.string());
    }
    void TearDown() override { host::Application::SetPersistentDataPath(""); }

    // The volume is fixed at 0.5 so that a test can tell it from the 1.0 that a table entry gets
    // by default.
    static SoundInfo Info(std::string id, float length, SoundType type, bool onStart) {
        return SoundInfo{std::move(id), host::AudioClip::Make("clip", length), type, onStart, 0.5f};
    }

    // A manager with a small table, started (its first frame ticked), over an optional save file.
    SoundManager* Start(const std::string& saveFile = "") {
        // Written before the save manager is created, so the file is there for whichever read
        // comes first. With no text there is no file, which is the first-start case.
        if (!saveFile.empty()) std::ofstream(folder / "save.json") << saveFile;
        scene.CreateNode("SaveManager")->AddComponent<Larkspur::SaveManager>();
        // Created inactive so that soundInfos is filled before activation lets the component
        // start; it would otherwise begin with an empty table.
        host::Node* node = scene.CreateNode("SoundManager", nullptr, false);
        auto* manager = node->AddComponent<SoundManager>();
        // The four entries pair each sound type with each value of the start flag, so a test can
        // tell what follows from the type and what from the flag.
        manager->soundInfos = {Info("tile-placed", 0.2f, SoundType::SoundEffect, false),
                               Info("music", 10, SoundType::Music, true),
                               Info("ambience", 3, SoundType::SoundEffect, true),
                               Info("jingle", 1, SoundType::Music, false)};
        node->SetActive(true);
        scene.Tick(0.016f);
        return manager;
    }

    // Live "sound_<id>" objects under the manager.
    static size_t Objects(SoundManager* manager, const std::string& id) {
        size_t n = 0;
        // A destroyed node stays among the children until the scene flushes it, so pending ones
        // are left out. That lets a test count right after a stop, without a tick.
        for (host::Node* child : manager->GetNode().Children())
            if (child->Name() == "sound_" + id && !child->IsDestroyPending()) ++n;
        return n;
    }

    fs::path folder;
    // Lives as long as the fixture object, so it is destroyed after TearDown has cleared the data
    // path.
    host::Scene scene;
};

TEST_F(SoundManagerTest, FirstStartTurnsBothSwitchesOnAndStartsTheLoopingSounds) {
    SoundManager* manager = Start();
    EXPECT_TRUE(manager->IsMusicOn());
    EXPECT_TRUE(manager->IsSoundEffectsOn());
    EXPECT_EQ(Objects(manager, "music"), 1u);
    EXPECT_EQ(Objects(manager, "ambience"), 1u);
    // Looping sources follow table order, so index 0 is the music and the ambience comes after it.
    host::AudioSource* music = manager->LoopingAudioSources()[0].audioSource.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->Volume(), 0.5f);
    EXPECT_EQ(manager->StatusJson(), R"({"music_on":true,"effects_on":true,"playing":["music","ambience"]})");
    EXPECT_EQ(Larkspur::Utilities::ConvertToJsonString(manager->Save(), false),
              R"({"is_music_on":true,"is_sound_effects_on":true})");
}

TEST_F(SoundManagerTest, MusicOffThenOn) {
    SoundManager* manager = Start(R"({"sound_manager":{"is_music_on":false,"is_sound_effects_on":true}})");
    EXPECT_FALSE(manager->IsMusicOn());
    EXPECT_EQ(Objects(manager, "music"), 0u);
    manager->Play("jingle");  // skipped silently, and not remembered
    EXPECT_EQ(Objects(manager, "jingle"), 0u);

    // The second call finds the switch already on and must not start a second copy, hence one
    // music object below. The jingle stays silent because its start flag is false.
    manager->SetSoundTypeOnOff(SoundType::Music, true);
    manager->SetSoundTypeOnOff(SoundType::Music, true);
    EXPECT_EQ(Objects(manager, "music"), 1u);
    EXPECT_EQ(Objects(manager, "jingle"), 0u);
    EXPECT_EQ(manager->LoopingAudioSources().size(), 2u);  // music and ambience

    manager->SetSoundTypeOnOff(SoundType::Music, false);
    scene.Tick(0.016f);
    EXPECT_EQ(Objects(manager, "music"), 0u);
    EXPECT_EQ(Objects(manager, "ambience"), 1u);
}

TEST_F(SoundManagerTest, EffectsOffStopsEveryEffectAndOnRestartsOnlyTheStartOnes) {
    SoundManager* manager = Start();
    manager->Play("tile-placed");
    manager->SetSoundTypeOnOff(SoundType::SoundEffect, false);
    EXPECT_TRUE(manager->PlayingAudioSources().empty());
    ASSERT_EQ(manager->LoopingAudioSources().size(), 1u);
    EXPECT_EQ(manager->LoopingAudioSources()[0].soundInfo.id, "music");
    manager->Play("tile-placed");
    scene.Tick(0.016f);
    EXPECT_EQ(Objects(manager, "tile-placed") + Objects(manager, "ambience"), 0u);

    manager->SetSoundTypeOnOff(SoundType::SoundEffect, true);
    EXPECT_EQ(Objects(manager, "ambience"), 1u);
    EXPECT_EQ(Objects(manager, "tile-placed"), 0u);
    EXPECT_EQ(manager->StatusJson(), R"({"music_on":true,"effects_on":true,"playing":["music","ambience"]})");
}

TEST_F(SoundManagerTest, ARecordWithoutTheEffectsKeyTurnsEffectsOff) {
    // A record that lacks a key reads it as false, unlike a missing record, which leaves both
    // switches on.
    SoundManager* manager = Start(R"({"sound_manager":{"is_music_on":true}})");
    EXPECT_TRUE(manager->IsMusicOn());
    EXPECT_FALSE(manager->IsSoundEffectsOn());
    EXPECT_EQ(Objects(manager, "ambience"), 0u);
}

TEST_F(SoundManagerTest, UnknownIdIsAnErrorAndPlaysNothing) {
    SoundManager* manager = Start();
    // Capturing begins after start-up, so the exact list below holds only what Play logged.
    testsupport::LogCapture log;
    size_t before = manager->GetNode().ChildCount();
    manager->Play("no-such-sound");
    EXPECT_EQ(
        log.Texts(host::LogLevel::Error),
        (std::vector<std::string>{"[SoundManager] There is no Sound Info with the given id: no-such-sound"}));
    EXPECT_EQ(manager->GetNode().ChildCount(), before);
}

TEST_F(SoundManagerTest, OverlappingOneShotsEachGetAnObjectThatGoesWhenTheyEnd) {
    SoundManager* manager = Start();
    manager->Play("tile-placed");
    // The clip lasts 0.2 s. The first copy is 0.1 s old when the second starts; the next tick
    // makes them 0.25 s and 0.15 s old, so only the first goes, and the last tick brings the
    // second to 0.3 s.
    scene.Tick(0.1f);
    manager->Play("tile-placed");
    EXPECT_EQ(Objects(manager, "tile-placed"), 2u);
    scene.Tick(0.15f);  // the first has ended
    EXPECT_EQ(Objects(manager, "tile-placed"), 1u);
    scene.Tick(0.15f);
    EXPECT_EQ(Objects(manager, "tile-placed"), 0u);
    EXPECT_TRUE(manager->PlayingAudioSources().empty());
}

TEST_F(SoundManagerTest, AOneShotAsksARestingLoopForTheFrameItEndsIn) {
    SoundManager* manager = Start();
    (void)host::FrameRequests::Take();
    scene.Tick(0.1f);
    EXPECT_EQ(host::FrameRequests::Take(), host::FrameRequests::kNone);  // loops never end
    manager->Play("tile-placed");
    // The request is a point on the clock, not a remaining time, so it stays the same after a 0.05
    // s tick. The 0.15 s tick then completes the 0.2 s, and the object must go in that very frame.
    const double ends = host::Time::Now() + 0.2;
    scene.Tick(0.05f);
    EXPECT_NEAR(host::FrameRequests::Take(), ends, 1e-5);
    scene.Tick(0.15f);
    EXPECT_EQ(Objects(manager, "tile-placed"), 0u);
}

TEST_F(SoundManagerTest, DelayedPlayStaysUntilItHasPlayed) {
    SoundManager* manager = Start();
    // The ticks reach 0.3, 0.6, 0.7 and 0.9 s after this call. Playing counts from the 0.6 s
    // frame, so the sound is due to end at 0.8 s: still there at 0.7, gone at 0.9. A silent source
    // that is still waiting must not be taken for a finished one.
    manager->Play("tile-placed", false, 0.5f);
    scene.Tick(0.3f);
    EXPECT_EQ(Objects(manager, "tile-placed"), 1u);
    scene.Tick(0.3f);  // starts now, 0.2 s long
    scene.Tick(0.1f);
    EXPECT_EQ(Objects(manager, "tile-placed"), 1u);
    scene.Tick(0.2f);
    EXPECT_EQ(Objects(manager, "tile-placed"), 0u);
}

TEST_F(SoundManagerTest, StopByIdOrTypeCoversBothLists) {
    SoundManager* manager = Start();
    manager->Play("ambience");  // a one-shot copy beside the looping one
    // One call clears the copy in the one-shot list and the one in the looping list, leaving only
    // the music. Both lists change at once, without a tick.
    manager->Stop("ambience");
    EXPECT_TRUE(manager->PlayingAudioSources().empty());
    EXPECT_EQ(manager->LoopingAudioSources().size(), 1u);
    manager->Stop(SoundType::Music);
    EXPECT_TRUE(manager->LoopingAudioSources().empty());
    EXPECT_TRUE(manager->IsMusicOn());  // stopping is not switching off
}

TEST_F(SoundManagerTest, SwitchesAreSavedWithTheFile) {
    SoundManager* manager = Start();
    manager->SetSoundTypeOnOff(SoundType::Music, false);
    // The pause writes the file before it returns, so it can be read straight away.
    scene.ApplicationPause(true);
    std::ifstream in(folder / "save.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"({"sound_manager":{"is_music_on":false,"is_sound_effects_on":true}})");
}

TEST_F(SoundManagerTest, ButtonSoundPlaysOnClickAndNothingWithoutAManager) {
    host::Node* node = scene.CreateNode("button", nullptr, false);
    auto* button = node->AddComponent<host::Button>();
    node->AddComponent<Larkspur::ButtonSound>()->soundId = "tile-placed";
    node->SetActive(true);
    button->onClick.Invoke();  // no manager yet: nothing happens

    SoundManager* manager = Start();
    button->onClick.Invoke();
    EXPECT_EQ(Objects(manager, "tile-placed"), 1u);

    // The component must take its listener off the button when it is destroyed, or a later click
    // would call into a freed object. The tick lets the destruction happen.
    scene.Destroy(node->GetComponent<Larkspur::ButtonSound>());
    scene.Tick(0.016f);
    EXPECT_TRUE(button->onClick.Empty());
}

TEST(SoundTableTest, TheShippedTableListsTheGameSounds) {
    host::Scene scene;
    std::vector<SoundInfo> table = Larkspur::LoadSoundTable();
    std::vector<std::string> ids;
    for (const SoundInfo& info : table) {
        ids.push_back(info.id);
        EXPECT_TRUE(info.audioClip) << info.id;
        EXPECT_EQ(info.playAndLoopOnStart, info.id == "music") << info.id;
        EXPECT_EQ(info.type, info.id == "music" ? SoundType::Music : SoundType::SoundEffect) << info.id;
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"tile-placed", "level-completed", "gift-awarded", "button-click",
                                             "pair-joined", "line-broken", "music"}));
    // The lengths the synthesiser makes, to the sample: the compressed files must say the same.
    const float lengths[] = {0.11f, 1.1f, 0.8f, 0.05f, 0.32f, 0.16f, 19.2f};
    // Bounded by both sizes because the check of the ids above does not end the test when it
    // fails, and a table of another length must not be read past its end.
    for (size_t i = 0; i < table.size() && i < std::size(lengths); ++i) {
        ASSERT_TRUE(table[i].audioClip != nullptr) << ids[i];
        // The tolerance is one sample at 44100 Hz, about 0.00002 s.
        EXPECT_NEAR(table[i].audioClip->Length(), lengths[i], 1.0f / 44100) << ids[i];
    }
}

TEST(SoundTableTest, EntriesTakeDefaultsAndUnusableOnesAreSkipped) {
    testsupport::LogCapture log;
    // The first entry has only an id and gets the defaults with no clip, the second has no id and
    // is dropped with a warning, and the third names its type in text and has its volume of 3
    // brought down to 1.
    std::vector<SoundInfo> table = Larkspur::ParseSoundTable(
        R"({"sounds":[{"id":"a"},{"type":1},{"id":"b","type":"Music","clipVolume":3}]})");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].type, SoundType::SoundEffect);
    EXPECT_FLOAT_EQ(table[0].clipVolume, 1.0f);
    EXPECT_FALSE(table[0].audioClip);
    EXPECT_EQ(table[1].type, SoundType::Music);
    EXPECT_FLOAT_EQ(table[1].clipVolume, 1.0f);
    EXPECT_TRUE(log.Contains(host::LogLevel::Warning,
                             "[SoundManager] A sound table entry without an id was skipped."));
    EXPECT_TRUE(Larkspur::ParseSoundTable("not json").empty());
}

}  // namespace
