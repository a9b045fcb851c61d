/*
 * Holds the push service in use in one static shared pointer, which Shared, Get and Install all
 * reach through Installed. Reading it while it is empty creates a LocalPushService, so callers
 * need no set-up. A scene teardown empties it, and the next read starts afresh.
 */
#include "host/services/PushService.h"

#include "host/scene/Scene.h"
#include "host/services/PushServiceLocal.h"

namespace host {

namespace {
std::shared_ptr<PushService>& Installed() {
    static std::shared_ptr<PushService> service;
    // A static's initialiser runs once, so the teardown hook is added a single time however often
    // the pointer is read.
    static const bool hookAdded = [] {
        Scene::AddTeardownHook([] { service.reset(); });
        return true;
    }();
    (void)hookAdded;
    return service;
}
}  // namespace

const char* PushDependencyStatusName(PushDependencyStatus status) {
    switch (status) {
        case PushDependencyStatus::Available:
            return "Available";
        case PushDependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case PushDependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case PushDependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case PushDependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case PushDependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case PushDependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case PushDependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

std::shared_ptr<PushService> PushService::Shared() {
    auto& service = Installed();
    if (!service) service = std::make_shared<LocalPushService>();
    return service;
}

// The reference lasts only while something owns the service; a teardown or Install may drop the
// last owner, so keep Shared() to hold it longer.
PushService& PushService::Get() {
    return *Shared();
}

void PushService::Install(std::shared_ptr<PushService> service) {
    Installed() = std::move(service);
}

}  // namespace host
