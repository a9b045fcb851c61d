#pragma once
// ProgressRing: a ring filled by turning two half-ring images about their z axis. The first half
// turns from 180 to 0 degrees over the first half of the progress, the second over the second.
#include "host/scene/Component.h"

namespace host {
class Node;
}

namespace Larkspur {

class ProgressRing : public host::Component {
public:
    host::Node* firstHalf = nullptr;
    host::Node* secondHalf = nullptr;

    // `percent` is a fraction: 0.5 is half full.
    void SetProgress(float percent);

protected:
    void Awake() override;
};

}  // namespace Larkspur
