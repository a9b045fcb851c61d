#pragma once
// SettingsPopup: the settings panel, a popup with two switches for music and sound effects.
// When it first becomes active it shows the sound manager's switches (without animation) and
// from then on passes every change of a switch to the sound manager.
//
// Build gives it the game's look: the title "Settings", a row per switch ("music_toggle",
// "effects_toggle": a label and the switch "<row>_switch" with its knob "<row>_knob", which is
// pressed or dragged; the label takes no presses) and the close button "settings_close_button".
//
// The game may add rows of its own under the sound switches (a switch row, or a quiet pill button
// when the row has no onToggled), so this panel needs no knowledge of the game.
#include <functional>
#include <string>
#include <vector>

#include "framework/popups/Popup.h"
#include "host/scene/Ref.h"

namespace host {
class Node;
}

namespace Larkspur {

class ToggleSlider;

struct SettingsRow {
    std::string name;  // of the row (a switch) or of the button
    std::string label;
    // A switch: its state when the panel first comes alive, and where each change goes.
    std::function<bool()> isOn;
    std::function<void(bool)> onToggled;
    // A button: what a click does.
    std::function<void()> onClick;
};

class SettingsPopup : public Popup {
public:
    ToggleSlider* musicToggle = nullptr;
    ToggleSlider* soundToggle = nullptr;

    // Fills `root` (normally made inactive under the canvas) with the look and adds the popup,
    // with `extraRows` after the sound switches and before the close button.
    static SettingsPopup* Build(host::Node& root, const std::vector<SettingsRow>& extraRows = {});
    // A panel of the same look with only `rows` (and the sound switches when `withSound`), titled
    // `title`, closed by the button `closeName`.
    static SettingsPopup* BuildPanel(host::Node& root, const std::string& title, bool withSound,
                                     const std::vector<SettingsRow>& rows, const std::string& closeName);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnMusicToggled(bool isOn);
    void OnSoundToggled(bool isOn);

    // The switches this panel listens to, held weakly for the unsubscribe at teardown.
    host::Ref<ToggleSlider> subscribedMusic_;
    host::Ref<ToggleSlider> subscribedSound_;

    struct ExtraSwitch {
        ToggleSlider* toggle = nullptr;
        std::function<bool()> isOn;
        std::function<void(bool)> onToggled;
        host::Ref<ToggleSlider> subscribed;
        int handle = 0;
    };
    std::vector<ExtraSwitch> extraSwitches_;
};

}  // namespace Larkspur
