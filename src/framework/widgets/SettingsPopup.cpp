/*
 * Assembles a settings panel from PopupLayout pieces and wires its switches to the sound manager
 * and to the callbacks of the caller's rows. BuildPanel keeps the root inactive while it makes the
 * rows and buttons, adds the popup and fills its fields, so Awake finds them complete when the
 * root becomes active. Awake then sets up each switch, shows the current state and subscribes
 * last. From there a change travels from the switch's OnValueChanged to the sound manager or to
 * the row's onToggled, until OnDestroy takes the subscriptions back.
 */
#include "framework/widgets/SettingsPopup.h"

#include "framework/popups/PopupLayout.h"
#include "framework/sound/SoundManager.h"
#include "framework/text/Strings.h"
#include "framework/widgets/ToggleSlider.h"
#include "framework/widgets/ToggleSliderLayout.h"
#include "host/scene/Node.h"
#include "host/ui/Button.h"
#include "host/ui/Text.h"

namespace Larkspur {

namespace {

constexpr float kRowHeight = 120;
constexpr float kLabelSize = 40;
const host::Color kText = host::Color::FromHex("#F2F4F8");

// A row with the label on the left and the switch on the right; only the switch takes presses.
ToggleSlider* AddSwitchRow(const PopupLook& look, const std::string& name, const std::string& label) {
    host::Node* row = PopupLayout::AddContent(look, name, kRowHeight);
    const float width = row->Transform().sizeDelta.x;
    // The switch takes what its labels need, up to half the row; the caption has the rest.
    const host::Vec2 switchSize =
        ToggleSliderLayout::SizeFor({ToggleSliderLayout::kWidth, ToggleSliderLayout::kHeight}, width / 2);

    host::Node* text = row->CreateChild("label");
    // The caption ends where the switch begins: a row 800 wide with a switch of 200 leaves it 600.
    text->Transform().Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {width - switchSize.x, kRowHeight});
    auto* caption = text->AddComponent<host::Text>();
    caption->text = label;
    caption->fontSize = kLabelSize;
    caption->color = kText;
    caption->alignment = host::TextAnchor::MiddleLeft;
    caption->raycastTarget = false;

    host::Node* switchNode = row->CreateChild(name + "_switch");
    ToggleSlider* toggle = ToggleSliderLayout::Build(*switchNode, switchSize, name + "_knob");
    // Build has already written the switch's size to sizeDelta, so Place gets that same size back
    // while it pins the node to the row's right edge.
    switchNode->Transform().Place({1, 0.5f}, {1, 0.5f}, {0, 0}, switchNode->Transform().sizeDelta);
    return toggle;
}

}  // namespace

SettingsPopup* SettingsPopup::Build(host::Node& root, const std::vector<SettingsRow>& extraRows) {
    return BuildPanel(root, Strings::Get("settings.title"), true, extraRows, "settings_close_button");
}

SettingsPopup* SettingsPopup::BuildPanel(host::Node& root, const std::string& title, bool withSound,
                                         const std::vector<SettingsRow>& rows, const std::string& closeName) {
    // Remembered so that a root that came in active wakes only at the end, and one that came in
    // inactive stays so until it is shown.
    const bool wasActive = root.ActiveSelf();
    root.SetActive(false);
    PopupLook look = PopupLayout::Build(root, title, "");
    ToggleSlider* music =
        withSound ? AddSwitchRow(look, "music_toggle", Strings::Get("settings.music")) : nullptr;
    ToggleSlider* effects =
        withSound ? AddSwitchRow(look, "effects_toggle", Strings::Get("settings.effects")) : nullptr;
    std::vector<ExtraSwitch> extraSwitches;
    for (const SettingsRow& row : rows) {
        // onToggled alone decides the kind: a row that has it becomes a switch and its onClick is
        // ignored.
        if (row.onToggled) {
            extraSwitches.push_back(
                {AddSwitchRow(look, row.name, row.label), row.isOn, row.onToggled, {}, 0});
        } else {
            host::Button* button = PopupLayout::AddButton(look, row.name, row.label, false);
            if (row.onClick) button->onClick.Add(row.onClick);
        }
    }
    host::Button* close = PopupLayout::AddButton(look, closeName, Strings::Get("common.close"));

    auto* popup = root.AddComponent<SettingsPopup>();
    popup->extraSwitches_ = std::move(extraSwitches);
    PopupLayout::ApplyStandardMotion(*popup, look);
    popup->musicToggle = music;
    popup->soundToggle = effects;
    // The handler is kept by the button, not the popup, so it holds a weak reference and does
    // nothing once the popup is gone.
    host::Ref<SettingsPopup> ref(popup);
    close->onClick.Add([ref] {
        if (ref) ref->Hide(true);
    });
    root.SetActive(wasActive);
    return popup;
}

void SettingsPopup::Awake() {
    // The switches sit below this node, so they would come alive after it and announce their
    // defaults to the handlers added here; set them up first.
    SoundManager* sound = SoundManager::Exists() ? SoundManager::Instance() : nullptr;
    if (musicToggle != nullptr) {
        musicToggle->ComeAlive();
        // SetToggle announces even an unchanged state, so subscribing before this line would send
        // the state just read straight back to the sound manager. Without a manager the switch
        // keeps its defaultIsOn.
        if (sound != nullptr) musicToggle->SetToggle(sound->IsMusicOn(), false);
        musicToggle->OnValueChanged.Add(this, &SettingsPopup::OnMusicToggled);
        subscribedMusic_ = musicToggle;
    }
    if (soundToggle != nullptr) {
        soundToggle->ComeAlive();
        if (sound != nullptr) soundToggle->SetToggle(sound->IsSoundEffectsOn(), false);
        soundToggle->OnValueChanged.Add(this, &SettingsPopup::OnSoundToggled);
        subscribedSound_ = soundToggle;
    }
    for (ExtraSwitch& extra : extraSwitches_) {
        extra.toggle->ComeAlive();
        // Asked only this once; a row without isOn shows the switch's own default.
        if (extra.isOn) extra.toggle->SetToggle(extra.isOn(), false);
        // The handle is kept because OnDestroy needs it to remove this std::function.
        extra.handle = extra.toggle->OnValueChanged.Add(extra.onToggled);
        extra.subscribed = extra.toggle;
    }
}

void SettingsPopup::OnDestroy() {
    // A switch that is already destroyed, or was never subscribed to, gives null here and is
    // skipped.
    if (ToggleSlider* music = subscribedMusic_.Get())
        music->OnValueChanged.Remove(this, &SettingsPopup::OnMusicToggled);
    if (ToggleSlider* sound = subscribedSound_.Get())
        sound->OnValueChanged.Remove(this, &SettingsPopup::OnSoundToggled);
    for (ExtraSwitch& extra : extraSwitches_)
        if (ToggleSlider* toggle = extra.subscribed.Get()) toggle->OnValueChanged.Remove(extra.handle);
}

void SettingsPopup::OnMusicToggled(bool isOn) {
    if (SoundManager::Exists()) SoundManager::Instance()->SetSoundTypeOnOff(SoundType::Music, isOn);
}

void SettingsPopup::OnSoundToggled(bool isOn) {
    if (SoundManager::Exists()) SoundManager::Instance()->SetSoundTypeOnOff(SoundType::SoundEffect, isOn);
}

}  // namespace Larkspur
