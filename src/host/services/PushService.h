#pragma once
// The push-message service as the game sees it, with its analytics companion: a dependency
// check, the registration token and incoming messages, topic subscription, the permission
// request, the data-collection switch and user properties.
//
// Contract for every implementation: tasks end, continuations run and notifications are raised
// on the main thread (a service whose platform answers on other threads moves the answers over
// first), so subscribers may touch the scene.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/scene/Callback.h"
#include "host/services/PushTask.h"

namespace host {

// Outcome of the dependency check; only Available lets the service be used.
enum class PushDependencyStatus : int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

const char* PushDependencyStatusName(PushDependencyStatus status);

struct PushNotification {
    std::string title;
    std::string body;
    std::string androidChannelId;
};

struct PushMessage {
    std::string from;
    std::string link;  // empty when the message carries none
    std::optional<PushNotification> notification;
    std::vector<std::pair<std::string, std::string>> data;  // in the order it was sent
};

class PushService {
public:
    virtual ~PushService() = default;

    // The service in use: the installed one, else a local one made on first use. Every scene
    // teardown drops it, so each run of a scene starts with a fresh service.
    static PushService& Get();
    static std::shared_ptr<PushService> Shared();
    // Main thread; nullptr goes back to a fresh local service on the next Get.
    static void Install(std::shared_ptr<PushService> service);

    // Checks (and where it can, fixes) what the service needs; the task's result says how it went.
    virtual PushTask<PushDependencyStatus> CheckAndFixDependenciesAsync() = 0;

    // Messaging. The sender is the service itself.
    Callback<PushService&, const PushMessage&> MessageReceived;
    // The registration token is a credential: subscribers must not log or store it in the clear.
    Callback<PushService&, const std::string&> TokenReceived;
    virtual PushTask<> SubscribeAsync(const std::string& topic) = 0;
    virtual PushTask<> RequestPermissionAsync() = 0;
    // Whether the device token is registered automatically at start.
    virtual bool TokenRegistrationOnInitEnabled() const = 0;
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;

    // Analytics companion.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace host
