#pragma once
// The push service the desktop build and the tests use: nothing leaves the machine.
//   - The dependency check reports Available unless told otherwise.
//   - Subscriptions and permission requests end on the next frame (through the current scene's
//     routines), completed unless told otherwise.
//   - The registration token is handed out on the frame after the first subscription or
//     permission request while registration at start is on, or on the frame after that switch
//     is turned on once messaging has been used. It is a fresh random one unless set.
//   - Tests deliver messages and tokens at will and read back what the game asked for.
// Without a scene, tasks stay running.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/services/PushService.h"

namespace host {

class LocalPushService : public PushService {
public:
    LocalPushService();
    ~LocalPushService() override;

    // A fresh local service, installed as the one in use.
    static std::shared_ptr<LocalPushService> InstallNew();

    PushTask<PushDependencyStatus> CheckAndFixDependenciesAsync() override;
    PushTask<> SubscribeAsync(const std::string& topic) override;
    PushTask<> RequestPermissionAsync() override;
    bool TokenRegistrationOnInitEnabled() const override;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    // Steering.
    void SetDependencyStatus(PushDependencyStatus status);
    // How later subscriptions and permission requests end (Faulted uses `error`).
    void SetSubscribeOutcome(PushTaskStatus outcome, std::string error = {});
    void SetPermissionOutcome(PushTaskStatus outcome, std::string error = {});
    void SetToken(std::string token);
    const std::string& Token() const;
    // Raise the notifications now, as if the platform had just delivered them.
    void DeliverMessage(const PushMessage& message);
    void IssueToken();

    // What the game asked for.
    const std::vector<std::string>& SubscribedTopics() const;
    int PermissionRequests() const;
    bool AnalyticsCollectionEnabled() const;
    const std::vector<std::pair<std::string, std::string>>& UserProperties() const;

private:
    struct State;
    void TokenWanted();
    // Shared with the routines that end tasks on a later frame, which may outlive this object.
    std::shared_ptr<State> state_;
};

}  // namespace host
