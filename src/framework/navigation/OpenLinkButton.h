#pragma once
// OpenLinkButton: a button that opens `url` with the platform's link opener when clicked.
#include <string>

#include "host/scene/Component.h"

namespace Larkspur {

class OpenLinkButton : public host::Component {
public:
    std::string url;

protected:
    void Start() override;
};

}  // namespace Larkspur
