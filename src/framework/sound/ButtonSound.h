#pragma once
// Plays `soundId` through the SoundManager whenever the button on the same object is clicked,
// unless this component is disabled.
#include <string>

#include "host/scene/Component.h"
#include "host/scene/Ref.h"

namespace host {
class Button;
class Node;
}  // namespace host

namespace Larkspur {

class ButtonSound : public host::Component {
public:
    // The sound every button of the game's look plays.
    static constexpr const char* kClickSoundId = "button-click";

    std::string soundId;

    // Adds the click sound to a button's node (the SoundManager's effects switch decides).
    static ButtonSound* AddClickSound(host::Node& buttonNode);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();
    host::Ref<host::Button> button_;
};

}  // namespace Larkspur
