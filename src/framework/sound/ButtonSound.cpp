/*
 * Ties a button's click to a sound: Awake finds the Button on the same node and registers OnClick
 * with it, and OnDestroy takes that registration back. The sound id is read at each click, so it
 * can be set after the component is added, as AddClickSound does.
 */
#include "framework/sound/ButtonSound.h"

#include "framework/sound/SoundManager.h"
#include "host/platform/Log.h"
#include "host/scene/Node.h"
#include "host/ui/Button.h"

namespace Larkspur {

ButtonSound* ButtonSound::AddClickSound(host::Node& buttonNode) {
    auto* sound = buttonNode.AddComponent<ButtonSound>();
    sound->soundId = kClickSoundId;
    return sound;
}

void ButtonSound::Awake() {
    auto* button = GetComponent<host::Button>();
    if (button == nullptr) {
        host::Log::Warning("[ButtonSound] There is no Button on " + GetNode().Name());
        return;
    }
    button_ = host::Ref<host::Button>(button);
    button->onClick.Add(this, &ButtonSound::OnClick);
}

void ButtonSound::OnDestroy() {
    // The button may outlive this component; it must not call back into it.
    if (host::Button* button = button_.Get()) button->onClick.Remove(this, &ButtonSound::OnClick);
}

void ButtonSound::OnClick() {
    if (!Enabled()) return;
    // Without a SoundManager the click is silent.
    if (SoundManager::Exists()) SoundManager::Instance()->Play(soundId);
}

}  // namespace Larkspur
