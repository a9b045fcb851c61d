#include "framework/widgets/SettingsPopup.h"

#include <gtest/gtest.h>

#include "framework/popups/PopupManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/ToggleSlider.h"
#include "host/scene/Scene.h"
#include "host/ui/Canvas.h"
#include "host/ui/PointerRouter.h"

namespace Larkspur {
namespace {

// The settings panel as the game builds it, registered as "settings", over a sound manager with
// no sounds whose music switch is off.
struct SettingsFixture : ::testing::Test {
    host::Scene scene;
    host::PointerRouter router{scene};
    SoundManager* sound = nullptr;
    SettingsPopup* popup = nullptr;
    PopupManager* popups = nullptr;

    SettingsFixture() {
        host::Node* soundNode = scene.CreateNode("sound_manager", nullptr, false);
        sound = soundNode->AddComponent<SoundManager>();
        sound->soundTableAsset = "";
        soundNode->SetActive(true);
        sound->SetSoundTypeOnOff(SoundType::Music, false);

        host::Node* canvas = scene.CreateNode("canvas");
        canvas->AddComponent<host::Canvas>();
        popup = SettingsPopup::Build(*scene.CreateNode("settings_popup", canvas, false));

        host::Node* manager = scene.CreateNode("popup_manager", nullptr, false);
        popups = manager->AddComponent<PopupManager>();
        popups->popupInfos = {{"settings", popup}};
        manager->SetActive(true);
    }

    void Open() {
        popups->Show("settings");
        for (int i = 0; i < 10; ++i) scene.Tick(0.05f);
    }
    host::Vec2 CentreOf(const char* name) const {
        return scene.FindNode(name)->Transform().WorldRect().Center();
    }
    void Click(host::Vec2 at) {
        router.Press(0, at);
        router.Release(0, at);
        scene.Tick(0.05f);
    }
};

TEST_F(SettingsFixture, OpeningShowsTheSoundSwitchesWithoutChangingThem) {
    Open();
    EXPECT_EQ(popup->CurrentState(), Popup::State::Shown);
    EXPECT_FALSE(popup->musicToggle->IsOn);
    EXPECT_TRUE(popup->soundToggle->IsOn);
    EXPECT_FALSE(sound->IsMusicOn());  // the switches' own defaults were not passed on
    EXPECT_TRUE(sound->IsSoundEffectsOn());
}

TEST_F(SettingsFixture, ClickingARowFlipsItsSwitchAndTheSoundManagerFollows) {
    Open();
    Click(CentreOf("music_toggle"));
    EXPECT_TRUE(popup->musicToggle->IsOn);
    EXPECT_TRUE(sound->IsMusicOn());
    Click(CentreOf("effects_toggle"));
    EXPECT_FALSE(sound->IsSoundEffectsOn());
    Click(CentreOf("music_toggle"));
    EXPECT_FALSE(sound->IsMusicOn());

    // A tap on the switch itself is the switch's alone: the row does not flip it back.
    host::Vec2 onHalf = CentreOf("effects_toggle_switch") + host::Vec2{40, 0};
    Click(onHalf);
    EXPECT_TRUE(popup->soundToggle->IsOn);
    EXPECT_TRUE(sound->IsSoundEffectsOn());
}

TEST_F(SettingsFixture, TheCloseButtonClosesAsCancelled) {
    Open();
    Click(CentreOf("settings_close_button"));
    EXPECT_EQ(popup->CurrentState(), Popup::State::Hidding);
    EXPECT_TRUE(popups->OpenPopupIds().empty());
}

}  // namespace
}  // namespace Larkspur
