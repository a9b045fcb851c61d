/*
 * Opens the settings popup in a small scene and clicks it through the pointer router, checking
 * that its switches, the sound manager and the callbacks of added rows stay in step. The fixture
 * creates its managers on inactive nodes, fills in their fields and only then activates them.
 * Tests open the popup through the popup manager, let the scene tick until it is shown, and click
 * at positions taken from the laid-out nodes. The last test builds its own scene, because it
 * passes extra rows to Build.
 */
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
        // Created inactive so that the table name is already set when the component comes alive.
        host::Node* soundNode = scene.CreateNode("sound_manager", nullptr, false);
        sound = soundNode->AddComponent<SoundManager>();
        sound->soundTableAsset = "";
        soundNode->SetActive(true);
        // Off is the opposite of what the effects switch shows, so a panel that pushed one default
        // into both settings, or mixed them up, would be noticed.
        sound->SetSoundTypeOnOff(SoundType::Music, false);

        host::Node* canvas = scene.CreateNode("canvas");
        canvas->AddComponent<host::Canvas>();
        popup = SettingsPopup::Build(*scene.CreateNode("settings_popup", canvas, false));

        host::Node* manager = scene.CreateNode("popup_manager", nullptr, false);
        popups = manager->AddComponent<PopupManager>();
        // Registered before the manager's node is activated; the id is the one Open passes to
        // Show.
        popups->popupInfos = {{"settings", popup}};
        manager->SetActive(true);
    }

    void Open() {
        popups->Show("settings");
        // Ten ticks of 0.05 make half a second, enough for the opening to finish and the state to
        // reach Shown.
        for (int i = 0; i < 10; ++i) scene.Tick(0.05f);
    }
    host::Vec2 CentreOf(const char* name) const {
        return scene.FindNode(name)->Transform().WorldRect().Center();
    }
    void Click(host::Vec2 at) {
        // Press and release land on the same point with no frame between them, which makes a tap
        // and not a drag; the tick afterwards lets the scene react.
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

TEST_F(SettingsFixture, PressingASwitchsOtherHalfFlipsItAndTheSoundManagerFollows) {
    Open();
    // An offset from the switch's centre into its right half, the "on" side. Music starts off, so
    // adding it hits the half away from the knob; effects start on, so it is subtracted instead.
    const host::Vec2 onHalf{40, 0};
    Click(CentreOf("music_toggle_switch") + onHalf);
    EXPECT_TRUE(popup->musicToggle->IsOn);
    EXPECT_TRUE(sound->IsMusicOn());
    Click(CentreOf("effects_toggle_switch") - onHalf);
    EXPECT_FALSE(sound->IsSoundEffectsOn());

    // The row's label and the knob's own half change nothing.
    Click(CentreOf("music_toggle"));
    Click(CentreOf("music_toggle_knob"));
    Click(CentreOf("effects_toggle_knob"));
    EXPECT_TRUE(sound->IsMusicOn());
    EXPECT_FALSE(sound->IsSoundEffectsOn());
}

TEST_F(SettingsFixture, TheCloseButtonClosesAsCancelled) {
    Open();
    Click(CentreOf("settings_close_button"));
    // One frame after the click the popup is still on its way out, yet the manager no longer
    // counts it as open.
    EXPECT_EQ(popup->CurrentState(), Popup::State::Hidding);
    EXPECT_TRUE(popups->OpenPopupIds().empty());
}

TEST(SettingsPopupRows, RowsAddedByTheGameSitAboveCloseAndReachTheirOwners) {
    host::Scene scene;
    host::PointerRouter router{scene};
    host::Node* canvas = scene.CreateNode("canvas");
    canvas->AddComponent<host::Canvas>();
    bool stored = true;  // the owner's state before the panel exists
    std::vector<bool> changes;
    int clicks = 0;
    // A row with isOn and onToggled becomes a switch, and one with onClick becomes a button; the
    // callbacks a row does not use are left empty. The lambdas capture by reference, so they read
    // and write the locals above while the panel is in use.
    SettingsPopup* popup = SettingsPopup::Build(
        *scene.CreateNode("settings_popup", canvas, false),
        {{.name = "extra_toggle",
          .label = "Extra",
          .isOn = [&] { return stored; },
          .onToggled = [&](bool on) { changes.push_back(on); },
          .onClick = {}},
         {.name = "extra_button", .label = "Extra button", .isOn = {}, .onToggled = {}, .onClick = [&] {
              ++clicks;
          }}});
    host::Node* manager = scene.CreateNode("popup_manager", nullptr, false);
    auto* popups = manager->AddComponent<PopupManager>();
    popups->popupInfos = {{"settings", popup}};
    manager->SetActive(true);
    popups->Show("settings");
    for (int i = 0; i < 10; ++i) scene.Tick(0.05f);

    auto centre = [&](const char* name) { return scene.FindNode(name)->Transform().WorldRect().Center(); };
    auto click = [&](host::Vec2 at) {
        router.Press(0, at);
        router.Release(0, at);
        scene.Tick(0.05f);
    };
    // Laid out in order, top to bottom: the sound switches, the game's rows, then Close.
    EXPECT_GT(centre("effects_toggle").y, centre("extra_toggle").y);
    // Y grows upwards, so the greater value belongs to the higher row.
    EXPECT_GT(centre("extra_toggle").y, centre("extra_button").y);
    EXPECT_GT(centre("extra_button").y, centre("settings_close_button").y);

    // The slider is searched for from the switch node downwards, so the test does not depend on
    // which node in that subtree carries it.
    auto* toggle = scene.FindNode("extra_toggle_switch")->GetComponentInChildren<ToggleSlider>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsOn) << "shows the owner's state";
    EXPECT_TRUE(changes.empty()) << "and does not hand the switch's own default back";
    const host::Vec2 onHalf{40, 0};
    // The owner's state is on, so the left half is the one that switches. The sequence is off,
    // label, on, and must record exactly false then true; a label that toggled would add an entry
    // in between.
    click(centre("extra_toggle_switch") - onHalf);
    click(centre("extra_toggle"));  // the label: nothing
    click(centre("extra_toggle_switch") + onHalf);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    // The button reports through its own callback, so the count must be exactly one after a single
    // tap.
    click(centre("extra_button"));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Larkspur
