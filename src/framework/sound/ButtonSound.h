#pragma once
// Plays `soundId` through the SoundManager whenever the button on the same object is clicked.
#include <string>

#include "host/scene/Component.h"
#include "host/scene/Ref.h"

namespace host {
class Button;
}

namespace Larkspur {

class ButtonSound : public host::Component {
public:
    std::string soundId;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();
    host::Ref<host::Button> button_;
};

}  // namespace Larkspur
