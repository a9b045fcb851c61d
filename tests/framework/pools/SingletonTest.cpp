/*
 * Exercises two kinds of singleton: a component that registers itself with its type while it wakes
 * in a scene, and an asset that is built on first use from a JSON file under the resource root, or
 * from its defaults. The component tests check Instance, Exists and SetInstance against the log,
 * since a warning is part of the expected result. The asset tests write their files before the
 * first Instance call, because that call does the loading. ReadSettings is expected to give 3 in
 * one test and 7 in another, so an asset cached by an earlier test must not reach a later one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/pools/SingletonAsset.h"
#include "framework/pools/SingletonComponent.h"
#include "host/platform/Files.h"
#include "host/platform/Resources.h"
#include "host/scene/Scene.h"
#include "host/scene/Template.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace poolstest {

class TestManager : public Larkspur::SingletonComponent<TestManager> {
public:
    bool wasRegisteredInOwnAwake = false;

protected:
    // Stays false if the hook runs before registration, and also for a second manager, because
    // Instance() then returns the first one.
    void OnSingletonAwake() override { wasRegisteredInOwnAwake = Instance() == this; }
};

// Asks for the manager in its own Awake, before the manager's Awake has run.
class EarlyCaller : public host::Component {
public:
    TestManager* seen = nullptr;

protected:
    void Awake() override { seen = TestManager::Instance(); }
};

// Offers a static FromJson that returns a whole new object, while LoadedSettings fills an existing
// one through Load. Between them they cover both ways an asset type can take in its JSON.
struct ReadSettings : Larkspur::SingletonAsset<ReadSettings> {
    int retries = 3;
    static ReadSettings FromJson(const host::JsonNode& json) {
        ReadSettings s;
        s.retries = json["retries"].AsInt();
        return s;
    }
};

struct LoadedSettings : Larkspur::SingletonAsset<LoadedSettings> {
    std::string label = "default";
    void Load(const host::JsonNode& json) { label = json["label"].AsString(); }
};

// Both texts hold the type name with its namespace, so moving or renaming TestManager means
// changing them too.
const char* const kAlreadySet = "[SingletonComponent] Instance already set for type poolstest::TestManager";
const char* const kNullInstance =
    "[SingletonComponent] Returning null instance for component of type poolstest::TestManager.";

TEST(SingletonComponentTest, RegistersBeforeItsOwnCreationStep) {
    host::Scene scene;
    testsupport::LogCapture log;
    EXPECT_FALSE(TestManager::Exists());
    // The node is active, so Awake runs inside AddComponent and the checks below need no tick.
    auto* manager = scene.CreateNode("manager")->AddComponent<TestManager>();
    EXPECT_TRUE(TestManager::Exists());
    EXPECT_EQ(TestManager::Instance(), manager);
    EXPECT_TRUE(manager->wasRegisteredInOwnAwake);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(SingletonComponentTest, AskedBeforeCreationFindsTheActiveComponentInTheScene) {
    host::Scene scene;
    testsupport::LogCapture log;
    // The caller is added before the manager so that its Awake comes first. By then the manager
    // already exists, though it has not woken, and a search of the scene can find it.
    host::Template<EarlyCaller> tmpl("root", [](host::Node& root) {
        auto* caller = root.AddComponent<EarlyCaller>();
        root.AddComponent<TestManager>();
        return caller;
    });
    EarlyCaller* caller = tmpl.Instantiate();
    auto* manager = caller->GetComponent<TestManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(caller->seen, manager);
    EXPECT_TRUE(manager->wasRegisteredInOwnAwake);
    EXPECT_TRUE(log.Lines().empty()) << "the manager's own registration finds itself already registered";
}

TEST(SingletonComponentTest, SecondInstanceWarnsAndIsIgnored) {
    host::Scene scene;
    testsupport::LogCapture log;
    auto* first = scene.CreateNode("a")->AddComponent<TestManager>();
    auto* second = scene.CreateNode("b")->AddComponent<TestManager>();
    // The warning comes from the second manager's own Awake. SetInstance then tells the two apart:
    // it refuses a different object but accepts the one already registered.
    EXPECT_EQ(log.Texts(host::LogLevel::Warning), std::vector<std::string>{kAlreadySet});
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_FALSE(second->SetInstance());
    EXPECT_TRUE(first->SetInstance());
}

TEST(SingletonComponentTest, MissingInstanceWarnsWhileExistsStaysQuiet) {
    host::Scene scene;
    testsupport::LogCapture log;
    // The last argument creates the node inactive, so the manager never wakes to register and does
    // not count when the scene is searched. The empty log has to be checked before Instance() is
    // called, since that call adds the warning.
    scene.CreateNode("inactive", nullptr, false)->AddComponent<TestManager>();
    EXPECT_FALSE(TestManager::Exists());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_EQ(log.Texts(host::LogLevel::Warning), std::vector<std::string>{kNullInstance});
}

TEST(SingletonComponentTest, RegistryForgetsDestroyedManagersAndTornDownScenes) {
    {
        host::Scene scene;
        host::Node* node = scene.CreateNode("manager");
        node->AddComponent<TestManager>();
        scene.Destroy(node);
        scene.Tick(0.1f);
        EXPECT_FALSE(TestManager::Exists());
        // This manager is left alive on purpose: the closing brace then tears the scene down with
        // an instance still registered, which must not show up in the next scene.
        scene.CreateNode("again")->AddComponent<TestManager>();
        EXPECT_TRUE(TestManager::Exists());
    }
    host::Scene next;
    EXPECT_FALSE(TestManager::Exists());
}

class SingletonAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = testsupport::ScratchDir("singleton-assets");
        // Clears what an interrupted earlier run may have left, so that the missing-asset test
        // really finds no file.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "settings");
        host::Resources::SetRoot(root.string());
    }
    void TearDown() override {
        host::Resources::SetRoot("");
        std::filesystem::remove_all(root);
    }
    void WriteAsset(const std::string& name, const std::string& json) {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(host::Files::WriteAll((root / "settings" / (name + ".json")).string(), json));
    }
    std::filesystem::path root;
    host::Scene scene;
};

TEST_F(SingletonAssetTest, MissingAssetGivesDefaultsAndOneInformationLine) {
    testsupport::LogCapture log;
    ReadSettings& first = ReadSettings::Instance();
    EXPECT_EQ(first.retries, 3);
    // The same address shows that the second call reuses the object, which is also why a single
    // log line is expected for two calls.
    EXPECT_EQ(&ReadSettings::Instance(), &first);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, host::LogLevel::Info);
    EXPECT_NE(log.Lines()[0].text.find("ReadSettings"), std::string::npos) << log.Lines()[0].text;
}

TEST_F(SingletonAssetTest, ReadsTheAssetNamedAfterTheShortTypeName) {
    // The file is settings/ReadSettings.json: the namespace that appears in the component warnings
    // is left out of asset names.
    WriteAsset("ReadSettings", R"({"retries": 7})");
    WriteAsset("LoadedSettings", R"({"label": "from file"})");
    testsupport::LogCapture log;
    EXPECT_EQ(ReadSettings::Instance().retries, 7);
    EXPECT_EQ(LoadedSettings::Instance().label, "from file");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SingletonAssetTest, BrokenAssetWarnsAndFallsBackToDefaults) {
    WriteAsset("LoadedSettings", "{not json");
    testsupport::LogCapture log;
    EXPECT_EQ(LoadedSettings::Instance().label, "default");
    EXPECT_EQ(log.Texts(host::LogLevel::Warning).size(), 1u);
}

}  // namespace poolstest
