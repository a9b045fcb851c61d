#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/save/ISaveable.h"
#include "framework/save/SaveManager.h"
#include "host/platform/Application.h"
#include "host/platform/Files.h"
#include "host/scene/Scene.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using Larkspur::SaveList;
using Larkspur::SaveManager;
using Larkspur::SaveMap;

class RecordSaveable : public host::Component, public Larkspur::ISaveable {
public:
    std::string id;
    SaveMap record;
    // What the file held for this id at wake-up; it stays invalid if there was no such record.
    host::JsonNode loaded;

    std::string SaveId() const override { return id; }
    SaveMap Save() override { return record; }

protected:
    // Uses the manager without a null check, so a test has to create the manager before any
    // saveable. The id must be set by now too, since it is the key for the lookup.
    void Awake() override {
        SaveManager* manager = SaveManager::Instance();
        manager->Register(this);
        loaded = manager->LoadSave(*this);
    }
};

// A save manager in `scene` with one registered record, "game", that saves {"a": 2}.
std::pair<SaveManager*, RecordSaveable*> AddGameRecord(host::Scene& scene) {
    auto* manager = scene.CreateNode("SaveManager")->AddComponent<SaveManager>();
    auto* game = scene.CreateNode("game")->AddComponent<RecordSaveable>();
    game->id = "game";
    game->record = {{"a", 2}};
    manager->Register(game);
    return {manager, game};
}

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests running in parallel processes do not share a save
        // file.
        folder = fs::path(TW_BINARY_DIR) / "test-save" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Comes before the scene and its manager, whose save path lies in this folder.
        host::Application::SetPersistentDataPath(folder.string());
        path = (folder / "save.json").string();
        scene = std::make_unique<host::Scene>();
    }
    void TearDown() override {
        // Destroying the scene saves once more, so this has to happen while the data path still
        // points to the test's folder.
        scene.reset();
        host::Application::SetPersistentDataPath("");
    }

    SaveManager* MakeManager() { return scene->CreateNode("SaveManager")->AddComponent<SaveManager>(); }
    RecordSaveable* MakeSaveable(const std::string& id, SaveMap record, host::Node* parent = nullptr) {
        // The node starts inactive to hold Awake back until the id and record are in place;
        // SetActive then registers the saveable and loads its record under the right id.
        host::Node* node = scene->CreateNode(id, parent, false);
        auto* saveable = node->AddComponent<RecordSaveable>();
        saveable->id = id;
        saveable->record = std::move(record);
        node->SetActive(true);
        return saveable;
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next line reads it.
    void WriteFile(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // The fallback is not JSON, so a file that is missing or cannot be read never matches an
    // expected save by accident.
    std::string FileText() const { return host::Files::ReadAll(path).value_or("<no file>"); }
    // The directory is listed in no particular order, so callers should check for a single copy
    // before using the first.
    std::vector<fs::path> BadCopies() const {
        std::vector<fs::path> out;
        for (auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("save.json.bad-")) out.push_back(entry.path());
        return out;
    }

    fs::path folder;
    std::string path;
    std::unique_ptr<host::Scene> scene;
};

TEST_F(SaveManagerTest, PauseWritesEveryRecordInRegistrationOrder) {
    testsupport::LogCapture log;
    SaveManager* manager = MakeManager();
    scene->Tick(0.016f);
    EXPECT_TRUE(log.Contains(host::LogLevel::Info, "Save file path: " + folder.string() + "/save.json"));
    EXPECT_EQ(manager->SaveFilePath(), folder.string() + "/save.json");

    // With nothing registered a save still writes an empty object rather than skipping the file.
    scene->ApplicationPause(true);
    EXPECT_EQ(FileText(), "{}");

    MakeSaveable("game", {{"star_amount", 3}, {"hints", std::vector<int>{}}});
    MakeSaveable("sound_manager", {{"is_music_on", true}, {"is_sound_effects_on", false}});
    MakeSaveable("mobile_ads_manager", {{"consent_status", 2}});
    EXPECT_EQ(manager->Saveables().size(), 3u);
    scene->ApplicationPause(false);  // resuming writes nothing
    EXPECT_EQ(FileText(), "{}");
    scene->ApplicationPause(true);
    EXPECT_EQ(FileText(), R"({"game":{"star_amount":3,"hints":[]},"sound_manager":{"is_music_on":true,)"
                          R"("is_sound_effects_on":false},"mobile_ads_manager":{"consent_status":2}})");
}

TEST_F(SaveManagerTest, RecordsAreReadBackFromTheFileAndAMissingIdGivesNothing) {
    // Written before the manager exists, so the saveables find it on their first load.
    WriteFile(R"({"game":{"star_amount":7,"hints":[1,2]},"other":{}})");
    MakeManager();
    RecordSaveable* game = MakeSaveable("game", {});
    RecordSaveable* sound = MakeSaveable("sound_manager", {});
    ASSERT_TRUE(game->loaded.IsValid());
    EXPECT_EQ(game->loaded["star_amount"].AsInt(), 7);
    EXPECT_EQ(game->loaded["hints"].AsArray().size(), 2u);
    EXPECT_EQ(game->loaded["hint_amount"].AsInt(), 0);  // missing keys read as zero values
    EXPECT_FALSE(sound->loaded.IsValid());
}

TEST_F(SaveManagerTest, NoFileOrAWhitespaceFileMeansDefaults) {
    testsupport::LogCapture log;
    SaveManager* manager = MakeManager();
    EXPECT_FALSE(manager->LoadSave("game").IsValid());
    WriteFile(" \n\t ");
    // Blank text counts as no save rather than a damaged one: nothing is moved aside and no error
    // is logged.
    EXPECT_FALSE(manager->LoadSave("game").IsValid());
    EXPECT_TRUE(BadCopies().empty());
    EXPECT_TRUE(log.Texts(host::LogLevel::Error).empty());
    // Nothing was kept from those reads, so a file that appears later is read.
    WriteFile(R"({"game":{"a":1}})");
    EXPECT_EQ(manager->LoadSave("game")["a"].AsInt(), 1);
}

TEST_F(SaveManagerTest, ADamagedFileIsMovedAsideAndNeverOverwritten) {
    // Two kinds of damage: text that breaks off in the middle, and valid JSON whose top level is a
    // list instead of an object with records by id.
    for (const std::string& damaged : {std::string(R"({"game":{"star_amount":)"), std::string("[1,2,3]")}) {
        SCOPED_TRACE(damaged);
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteFile(damaged);
        testsupport::LogCapture log;
        // A scene per round gives each kind of damage a new manager with nothing remembered. It is
        // declared after the log capture and so destroyed first, and its last save goes into a
        // folder the next round clears.
        host::Scene local;
        SaveManager* manager = local.CreateNode("SaveManager")->AddComponent<SaveManager>();
        EXPECT_FALSE(manager->LoadSave("game").IsValid());

        std::vector<fs::path> bad = BadCopies();
        ASSERT_EQ(bad.size(), 1u);
        EXPECT_EQ(host::Files::ReadAll(bad[0].string()), damaged);
        EXPECT_EQ(
            log.Texts(host::LogLevel::Error),
            (std::vector<std::string>{"[SaveManager] The save file could not be read; it was moved to " +
                                      bad[0].string() + " and the game starts with defaults."}));
        // The damaged file has left its old path, so saving may go ahead there; the copy must keep
        // its exact bytes.
        local.ApplicationPause(true);
        EXPECT_EQ(FileText(), "{}");
        EXPECT_EQ(host::Files::ReadAll(bad[0].string()), damaged);
    }
}

// Nesting far deeper than any record of ours is damage: it must not take the stack down at the
// first save (and so every save after it), it is moved aside like any damaged file.
TEST_F(SaveManagerTest, ANestingTooDeepToReadIsMovedAsideAndOneWithinTheBoundIsKept) {
    auto nested = [](int arrays) {
        return R"({"game":{"a":1},"x":)" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
    };
    struct Case {
        int arrays;
        bool kept;
    };
    for (const Case& c : {Case{100000, false}, Case{host::JsonNode::kMaxDepth, false},
                          Case{host::JsonNode::kMaxDepth - 1, true}}) {
        SCOPED_TRACE(c.arrays);
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteFile(nested(c.arrays));
        testsupport::LogCapture log;
        {
            host::Scene local;
            auto [manager, game] = AddGameRecord(local);
            EXPECT_EQ(manager->LoadSave(*game).IsValid(), c.kept);
            local.ApplicationPause(true);
        }
        if (c.kept) {
            EXPECT_TRUE(BadCopies().empty());
            EXPECT_EQ(FileText(), R"({"game":{"a":2},"x":)" + std::string(c.arrays, '[') +
                                      std::string(c.arrays, ']') + "}");
        } else {
            ASSERT_EQ(BadCopies().size(), 1u);
            EXPECT_EQ(host::Files::ReadAll(BadCopies()[0].string()), nested(c.arrays));
            EXPECT_EQ(log.Count("[SaveManager] The save file could not be read; it was moved to " +
                                BadCopies()[0].string() + " and the game starts with defaults."),
                      1u);
            EXPECT_EQ(FileText(), R"({"game":{"a":2}})");
        }
    }
}

// Each of these is there but cannot be read; what it holds may still be the player's progress.
TEST_F(SaveManagerTest, AnUnreadableFileIsLeftWhereItIsAndNeverOverwritten) {
    struct Case {
        std::string name, reason;
        std::function<void()> make;
        std::function<bool()> unchanged;
    };
    std::vector<Case> cases = {
        {"a folder", "Is a directory", [&] { fs::create_directories(folder / "save.json" / "inside"); },
         [&] { return fs::is_directory(folder / "save.json" / "inside"); }},
        {"an I/O error", "Input/output error", [&] { fs::create_symlink("/proc/self/mem", path); },
         [&] { return fs::is_symlink(path) && fs::read_symlink(path) == "/proc/self/mem"; }},
        // Opening a pipe nobody writes to waits for ever unless it is not waited on.
        {"a named pipe", "not a regular file", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         [&] { return fs::is_fifo(path); }},
        {"a link to itself", "Too many levels of symbolic links",
         [&] { fs::create_symlink("save.json", path); },
         [&] { return fs::is_symlink(path) && fs::read_symlink(path) == "save.json"; }},
        {"too big", "larger than 67108864 bytes",
         [&] {
             WriteFile(R"({"game":{"a":1}})");
             fs::resize_file(path, SaveManager::kMaxFileBytes + 1);  // sparse: quick to make
         },
         [&] { return fs::file_size(path) == SaveManager::kMaxFileBytes + 1; }},
    };
    if (::geteuid() != 0)  // the superuser reads whatever the mode says
        cases.push_back({"no permission", "Permission denied",
                         [&] {
                             WriteFile(R"({"game":{"a":1}})");
                             fs::permissions(path, fs::perms::none);
                         },
                         [&] {
                             fs::permissions(path, fs::perms::owner_read);
                             return FileText() == R"({"game":{"a":1}})";
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make();
        testsupport::LogCapture log;
        {
            host::Scene local;
            auto [manager, game] = AddGameRecord(local);
            EXPECT_FALSE(manager->LoadSave(*game).IsValid());
            EXPECT_FALSE(manager->LoadSave("game").IsValid());
            local.ApplicationPause(true);
        }  // teardown saves once more
        EXPECT_EQ(log.Texts(host::LogLevel::Error),
                  (std::vector<std::string>{"[SaveManager] The save file " + path + " could not be read (" +
                                            c.reason +
                                            "); the game runs with defaults and leaves the file as it is."}));
        EXPECT_EQ(log.Count("[SaveManager] The save file " + path +
                            " is not written in this run: it could not be read."),
                  2u);
        EXPECT_TRUE(BadCopies().empty());
        EXPECT_TRUE(c.unchanged());
    }
}

// The ads record of a scene without ads, and the record of a saveable gone before it saved, are
// written back as they were read, after the live records and in the file's order.
TEST_F(SaveManagerTest, RecordsThatNobodyWroteThisRunAreKeptUnchanged) {
    // Values that a careless round trip would alter: -1099511627776 is -2^40 and does not fit 32
    // bits, and there are a fraction, an escaped quote, a null and an empty nested list. The final
    // comparison is on text, so number format and key order count too.
    const std::string ads =
        R"({"consent_status":2,"big":-1099511627776,"x":0.5,"s":"é\"","l":[true,null,{"b":[]}]})";
    WriteFile(R"({"gone":{"v":1},"game":{"v":1},"mobile_ads_manager":)" + ads + "}");
    MakeManager();
    // Its live value is 5, but it is destroyed before any save. The file must therefore keep the 1
    // that was read, not 5, and must not lose the record.
    RecordSaveable* gone = MakeSaveable("gone", {{"v", 5}});
    EXPECT_EQ(gone->loaded["v"].AsInt(), 1);
    scene->Destroy(&gone->GetNode());
    // Carries out the destruction now instead of at a later frame, so the saveable is gone when
    // the pause gathers the records.
    scene->FlushDestroyed();
    MakeSaveable("game", {{"v", 9}});
    scene->ApplicationPause(true);
    EXPECT_EQ(FileText(), R"({"game":{"v":9},"gone":{"v":1},"mobile_ads_manager":)" + ads + "}");
    // Teardown saves a second time, and the kept records must come through that unchanged as well,
    // neither dropped nor doubled.
    scene.reset();
    EXPECT_EQ(FileText(), R"({"game":{"v":9},"gone":{"v":1},"mobile_ads_manager":)" + ads + "}");
}

// A disk that takes no more bytes: files may not grow past a few bytes while it lives.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing us
        rlimit tiny = old_;
        tiny.rlim_cur = 4;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

TEST_F(SaveManagerTest, AFailedWriteIsAnErrorAndKeepsTheOldFile) {
    WriteFile(R"({"game":{"a":1}})");
    testsupport::LogCapture log;
    SaveManager* manager = MakeManager();
    RecordSaveable* game = MakeSaveable("game", {{"a", 2}});
    const std::string failed = "[SaveManager] Could not write the save file " + path + ": File too large";
    {
        FullDisk full;
        scene->ApplicationPause(true);
        EXPECT_TRUE(manager->LastSaveFailed());
        EXPECT_EQ(log.Texts(host::LogLevel::Error), std::vector<std::string>{failed});

        // A write for a change fails on the writer's thread, and is told on a later frame.
        game->record = {{"a", 3}};
        SaveManager::RecordChanged();
        for (int frame = 0; frame < 2000 && log.Texts(host::LogLevel::Error).size() < 2; ++frame) {
            scene->Tick(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(log.Texts(host::LogLevel::Error), (std::vector<std::string>{failed, failed}));
    }
    EXPECT_EQ(FileText(), R"({"game":{"a":1}})");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"save.json", "tanglewire.lock"})) << "no temporary is left";

    scene->ApplicationPause(true);
    EXPECT_FALSE(manager->LastSaveFailed());
    EXPECT_EQ(FileText(), R"({"game":{"a":3}})");
}

TEST_F(SaveManagerTest, TeardownWritesTheCurrentRecordOfEverySaveable) {
    SaveManager* manager = MakeManager();
    // One saveable under the manager's root, one on a root of its own made later: teardown runs
    // every destroy hook before it frees anything, so both are still there to be saved.
    RecordSaveable* child = MakeSaveable("child", {{"v", 1}}, &manager->GetNode());
    RecordSaveable* later = MakeSaveable("later", {{"v", 1}});
    scene->ApplicationPause(true);
    // Changed after the last pause, so the file can hold 2 only if the teardown itself saved.
    child->record = {{"v", 2}};
    later->record = {{"v", 2}};
    scene.reset();
    EXPECT_EQ(FileText(), R"({"child":{"v":2},"later":{"v":2}})");
}

std::string WaitForFile(const std::string& path, const std::string& expected) {
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text = host::Files::ReadAll(path).value_or("<no file>");
        if (text == expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return text;
}

ino_t Inode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Progress must reach the disk without waiting for a pause: a crash or a kill would lose it.
TEST_F(SaveManagerTest, AChangedRecordIsWrittenAfterTheFrameWithoutAPause) {
    MakeManager();
    RecordSaveable* game = MakeSaveable("game", {{"a", 1}});
    scene->Tick(0.016f);
    testsupport::LogCapture log;
    // Every change of a frame ends in one file holding the last of them.
    for (int a = 2; a <= 5; ++a) {
        game->record = {{"a", a}};
        SaveManager::RecordChanged();
    }
    scene->Tick(0.016f);
    EXPECT_EQ(WaitForFile(path, R"({"game":{"a":5}})"), R"({"game":{"a":5}})");
    EXPECT_TRUE(log.Lines().empty()) << "a write that works logs nothing";

    // A save of what the file holds already writes nothing: the file is the same one.
    const ino_t written = Inode(path);
    scene->ApplicationPause(true);
    SaveManager::RecordChanged();
    scene->Tick(0.016f);
    scene->ApplicationPause(true);
    EXPECT_EQ(Inode(path), written);
    game->record = {{"a", 6}};
    scene->ApplicationPause(true);
    EXPECT_EQ(FileText(), R"({"game":{"a":6}})");
    EXPECT_NE(Inode(path), written);
}

// A save.json that links elsewhere (the player keeps it in a synced folder, say) stays a link:
// the file it points at is the one replaced.
TEST_F(SaveManagerTest, ALinkedFileIsWrittenThroughTheLink) {
    struct Case {
        std::string name, target;
        bool exists;
    };
    for (const Case& c :
         {Case{"relative, to a file", "elsewhere/kept.json", true},
          Case{"absolute, to a new file", (folder / "elsewhere" / "new.json").string(), false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder / "elsewhere");
        const fs::path target = fs::path(c.target).is_absolute() ? fs::path(c.target) : folder / c.target;
        if (c.exists) std::ofstream(target) << R"({"game":{"a":1}})";
        fs::create_symlink(c.target, path);
        {
            host::Scene local;
            auto [manager, game] = AddGameRecord(local);
            EXPECT_EQ(manager->LoadSave(*game)["a"].AsInt(), c.exists ? 1 : 0);
            local.ApplicationPause(true);
        }
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(fs::read_symlink(path), c.target);
        EXPECT_EQ(host::Files::ReadAll(target.string()), R"({"game":{"a":2}})");
    }
}

// Two copies of the game on one folder would overwrite each other's progress: the second one
// reads the file, plays, and never writes it (nor clears what the first one may be writing).
TEST_F(SaveManagerTest, ACopyThatFindsTheFolderTakenNeverWritesIt) {
    WriteFile(R"({"game":{"a":1}})");
    std::ofstream(path + ".tmp-1-1") << "{";  // a killed writer's leftover
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {  // the other copy: holds the folder until it is killed
        int fd = ::open((folder / "tanglewire.lock").c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) _exit(1);
        (void)!::write(ready[1], "k", 1);
        for (;;) ::pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    testsupport::LogCapture log;
    {
        host::Scene local;
        auto [manager, game] = AddGameRecord(local);
        EXPECT_EQ(manager->LoadSave(*game)["a"].AsInt(), 1);
        EXPECT_FALSE(manager->IsSaving());
        SaveManager::RecordChanged();
        local.Tick(0.016f);
        local.ApplicationPause(true);
    }
    EXPECT_EQ(log.Texts(host::LogLevel::Warning),
              (std::vector<std::string>{
                  "[SaveManager] Another copy of the game is using the data folder " + folder.string() +
                      "; this copy does not save its progress.",
                  "[SaveManager] The save file " + path +
                      " is not written in this run: another copy of the game has its folder.",
                  "[SaveManager] The save file " + path +
                      " is not written in this run: another copy of the game has its folder."}));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(FileText(), R"({"game":{"a":1}})");
    EXPECT_TRUE(fs::exists(path + ".tmp-1-1"));

    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Once the other copy is gone the folder is free, and its leftovers with it.
    SaveManager* manager = MakeManager();
    MakeSaveable("game", {{"a", 3}});
    EXPECT_TRUE(manager->IsSaving());
    EXPECT_FALSE(fs::exists(path + ".tmp-1-1"));
    scene->ApplicationPause(true);
    EXPECT_EQ(FileText(), R"({"game":{"a":3}})");
}

// A process killed at any moment while saving must leave a file that loads.
TEST_F(SaveManagerTest, KillingTheProcessWhileSavingNeverBreaksTheFile) {
    SaveManager* manager = MakeManager();
    // The 200000-byte blob makes each save long enough for a kill to land in the middle of it.
    RecordSaveable* game = MakeSaveable("game", {{"counter", 0}, {"blob", std::string(200000, 'x')}});
    // Puts a complete file with counter 0 in place, so even a child killed before its first save
    // leaves something to load.
    scene->ApplicationPause(true);

    // Kills land anywhere in the save cycle: building the text, writing, syncing, renaming.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) scene->ApplicationPause(true);
    // The average of three saves on this machine, which fits the kill delays to its speed.
    auto cycle =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 3;
    // From 0 to three save cycles plus 1000 microseconds, so some kills come before the first save
    // is done and others during later ones.
    std::uniform_int_distribution<long> delay(0, 3 * cycle.count() + 1000);
    std::mt19937 random(12345);
    for (int kill = 0; kill < 50; ++kill) {
        // The child works on its own copy of the scene, so each one starts again from counter 1
        // and the parent's record stays at 0. The files are shared, and every child has to cope
        // with what the previous kill left behind.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A limit for the child in case the parent goes away before killing it.
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (int counter = 1; std::chrono::steady_clock::now() < until; ++counter) {
                game->record.Set("counter", counter);
                // The blob's length follows from the counter: at 27 it is 200027 bytes, all of
                // them the letter b since 27 % 26 is 1. A file that mixed two saves would show a
                // counter and a length that disagree.
                game->record.Set("blob", std::string(200000 + counter % 1000, char('a' + counter % 26)));
                scene->ApplicationPause(true);
            }
            // Leaves without running destructors or exit handlers, so the child neither saves
            // through teardown nor goes on as a second copy of the test program.
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that nothing is writing while the parent reads
        // the file.
        waitpid(child, &status, 0);

        std::string text = FileText();
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << "after kill " << kill;
        // May be the counter of an earlier child, or 0, if this one died before completing a save.
        // Any complete save is acceptable; the check is only that counter and blob belong
        // together.
        int counter = parsed["game"]["counter"].get<int>();
        EXPECT_EQ(parsed["game"]["blob"].get<std::string>().size(),
                  counter == 0 ? 200000u : 200000u + counter % 1000);
        EXPECT_TRUE(manager->LoadSave("game").IsValid());
    }
}

}  // namespace
