#pragma once
// A headless scene for the advertising tests: a save file in a folder of the test's own, the ad
// settings installed in code, the local ad network answering at once, and on request the save
// manager, a popup manager holding the consent popup, and the ad manager.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/MobileAdsManager.h"
#include "ads/MobileAdsSettings.h"
#include "framework/popups/PopupManager.h"
#include "host/scene/Scene.h"
#include "support/LogCapture.h"

namespace Larkspur::adstest {

inline constexpr const char* kConsentPopupId = "consent";

// Ads on, no consent needed, every kind on the AdMob network, a bottom banner.
MobileAdsSettings BaseSettings();

class AdsTest : public ::testing::Test {
protected:
    AdsTest();
    ~AdsTest() override;

    host::Scene& Scene() { return *scene_; }
    // Starts over with an empty scene, save folder and log, for the next case of a table.
    void FreshScene();
    // The settings of this scene; edit them before StartManager.
    MobileAdsSettings& Settings() { return MobileAdsSettings::Instance(); }
    // A save file holding the ad manager's record.
    void WriteSave(int consentStatus);
    std::string ReadSave() const;

    // Save manager, popup manager with the consent popup, then the ad manager, and the first frame.
    MobileAdsManager* StartManager();
    void Frames(int count, float dt = 0.25f);
    // Clicks a button found by its node's name; false when there is no such active button.
    bool Click(const std::string& nodeName);

    // Log texts of one tag, without the "[tag] " prefix, in order.
    std::vector<std::string> Lines(const std::string& tag) const;

    testsupport::LogCapture log;
    PopupManager* popups = nullptr;

private:
    void MakeScene();

    std::filesystem::path folder_;
    std::unique_ptr<host::Scene> scene_;
};

}  // namespace Larkspur::adstest
