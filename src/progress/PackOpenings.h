#pragma once
// PackOpenings: tells once, for each pack that stars open, that it has opened. Saved under
// "packs_opened" ({"announced":[pack ids]}) after the older records. A save from before this
// record existed takes every pack open at start as already told, so nobody is told of old news.
//
// Creation: registers as the singleton and with the SaveManager, reads its record, and listens
// for "StarsIncreased"; on that event every stars pack now open and not yet told is told through
// OnPackOpened, in catalogue order, and recorded.
#include <string>
#include <vector>

#include "framework/events/EventHandler.h"
#include "framework/pools/SingletonComponent.h"
#include "framework/save/ISaveable.h"
#include "host/scene/Callback.h"

namespace Larkspur::Tanglewire {

class PackInfo;

class PackOpenings : public SingletonComponent<PackOpenings>, public ISaveable {
public:
    host::Callback<const PackInfo&> OnPackOpened;

    const std::vector<std::string>& Announced() const { return announced_; }

    std::string SaveId() const override { return "packs_opened"; }
    SaveMap Save() override;

protected:
    void OnSingletonAwake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnStarsIncreased(const std::string& eventId, const EventData& data);
    // Records every open stars pack not yet told; tells of them when `tell`.
    void Sweep(bool tell);
    bool IsAnnounced(const std::string& packId) const;

    std::vector<std::string> announced_;
    bool hadRecord_ = false;
    bool isEventHandlerRegistered_ = false;
};

}  // namespace Larkspur::Tanglewire
