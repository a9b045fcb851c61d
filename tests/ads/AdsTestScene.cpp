/*
 * Builds and tears down the world each ads test runs in: an emptied save folder named after the
 * test, a freshly configured local ad network, a new scene, and settings installed as the shared
 * instance. The constructor calls MakeScene; a test may then edit the settings or write a save
 * file before StartManager adds the components that read them. Frames moves scene time on, while
 * Click, Lines and ReadSave act on the result and observe it. FreshScene repeats the setup, so
 * whatever a test prepared before calling it is lost.
 */
#include "AdsTestScene.h"

#include <fstream>
#include <sstream>

#include "ads/ConsentPopup.h"
#include "framework/save/SaveManager.h"
#include "host/platform/Application.h"
#include "host/platform/Display.h"
#include "host/platform/Files.h"
#include "host/services/LocalAdNetwork.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"

namespace Larkspur::adstest {

namespace fs = std::filesystem;

MobileAdsSettings BaseSettings() {
    MobileAdsSettings settings;
    settings.adsEnabled = true;
    settings.consentSetting = ConsentSetting::NotRequired;
    PlatformSettings everyKind{"AdMob", "AdMob", "AdMob"};
    settings.androidSettings = everyKind;
    settings.iosSettings = everyKind;
    AdMobConfig::Config config;
    config.appId = "test-app-0001";
    config.bannerUnitId = "test-banner-0002";
    config.interstitialUnitId = "test-interstitial-0003";
    config.rewardUnitId = "test-reward-0004";
    config.deviceTestIds = {"DEVICE-A"};
    settings.adMobConfig.androidConfig = config;
    settings.adMobConfig.iosConfig = config;
    // Both limits are in real milliseconds and stay well under the 5 s that ConsentTest waits, so
    // a silent server ends in a timeout line and not in a failed wait.
    settings.locationCheckConnectTimeoutMs = 500;
    settings.locationCheckTimeoutMs = 800;
    return settings;
}

AdsTest::AdsTest() {
    folder_ = fs::path(TW_BINARY_DIR) / "test-ads" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    host::Display::Set(1080, 1920, 320);
    MakeScene();
}

void AdsTest::MakeScene() {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    host::Application::SetPersistentDataPath(folder_.string());
    host::LocalAdNetwork::ResetConfiguration();
    host::LocalAdNetwork::Configure(
        {.fill = host::LocalAdFill::Fill, .loadDelaySeconds = 0, .rewardSeconds = 1});
    scene_ = std::make_unique<host::Scene>();
    MobileAdsSettings::SetInstance(std::make_unique<MobileAdsSettings>(BaseSettings()));
    popups = nullptr;
}

void AdsTest::FreshScene() {
    // The old scene must go before MakeScene wipes the folder. If the assignment to scene_ inside
    // MakeScene destroyed it instead, its save manager would write the previous case's consent
    // into the folder just emptied.
    scene_.reset();
    MakeScene();
    log.Clear();
}

AdsTest::~AdsTest() {
    scene_.reset();  // the save manager writes its file on the way out, into this test's folder
    host::LocalAdNetwork::ResetConfiguration();
    host::Application::SetPersistentDataPath("");
}

void AdsTest::WriteSave(int consentStatus) {
    std::ofstream(folder_ / "save.json")
        << R"({"mobile_ads_manager":{"consent_status":)" << consentStatus << "}}";
}

std::string AdsTest::ReadSave() const {
    std::ifstream in(folder_ / "save.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

MobileAdsManager* AdsTest::StartManager() {
    Scene().CreateNode("SaveManager")->AddComponent<SaveManager>();

    host::Node* canvas = Scene().CreateNode("popup_canvas");
    canvas->AddComponent<host::Canvas>();
    // Created inactive so that popupInfos is filled before the component wakes up; the ad
    // manager's node below is held back the same way until ApplySetup has run.
    host::Node* node = Scene().CreateNode("PopupManager", nullptr, false);
    popups = node->AddComponent<PopupManager>();
    popups->popupInfos = {{kConsentPopupId, ConsentPopup::Build(*canvas)}};
    node->SetActive(true);

    host::Node* adsNode = Scene().CreateNode("MobileAdsManager", nullptr, false);
    auto* ads = adsNode->AddComponent<MobileAdsManager>();
    ads->ApplySetup({.retryLoadIfFailed = true,
                     .retryWaitTime = 3,
                     .showConsentPopup = true,
                     .consentPopupId = kConsentPopupId});
    adsNode->SetActive(true);
    Frames(1);
    return ads;
}

void AdsTest::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
        Scene().Tick(dt);
    }
}

bool AdsTest::Click(const std::string& nodeName) {
    host::Node* node = Scene().FindNode(nodeName);
    host::Button* button = node != nullptr ? node->GetComponent<host::Button>() : nullptr;
    if (button == nullptr || !button->IsInteractable()) {
        return false;
    }
    button->onClick.Invoke();
    return true;
}

std::vector<std::string> AdsTest::Lines(const std::string& tag) const {
    const std::string prefix = "[" + tag + "] ";
    std::vector<std::string> out;
    for (const std::string& text : log.Texts()) {
        // Searching backwards from position 0 can match only at the very start, so a text that
        // merely mentions the tag further on is left out.
        if (text.rfind(prefix, 0) == 0) {
            out.push_back(text.substr(prefix.size()));
        }
    }
    return out;
}

}  // namespace Larkspur::adstest
