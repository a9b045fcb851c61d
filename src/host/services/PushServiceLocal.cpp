/*
 * Plays the push service in memory: requests are recorded in a State object and answered on a
 * later frame with outcomes chosen beforehand. An asynchronous call copies its outcome, passes a
 * closure to Later and returns a task which that closure ends. Subscribing and asking for
 * permission also call TokenWanted, which issues the token by itself at most once. State lives
 * apart from the service so that a waiting routine can tell whether the service is still there.
 */
#include "host/services/PushServiceLocal.h"

#include <random>

#include "host/scene/Scene.h"
#include "host/time/Routine.h"

namespace host {

namespace {

struct Outcome {
    PushTaskStatus status = PushTaskStatus::Completed;
    std::string error;
};

std::string RandomToken() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device entropy;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string token;
    for (int i = 0; i < 64; ++i) token += kHex[digit(entropy)];
    return token;
}

// The action is taken by value, so the coroutine frame owns it across the wait; a reference could
// dangle by the next frame.
Routine OnNextFrame(std::function<void()> action) {
    co_await NextFrame{};
    action();
}

// Copies of a PushTask share one state, so ending this copy ends the caller's task too. A Running
// outcome leaves the task open, which imitates a request that is never answered.
template <class T>
void End(PushTask<T> task, const Outcome& outcome, T result = {}) {
    switch (outcome.status) {
        case PushTaskStatus::Running:
            break;
        case PushTaskStatus::Completed:
            task.Complete(std::move(result));
            break;
        case PushTaskStatus::Faulted:
            task.Fail(outcome.error);
            break;
        case PushTaskStatus::Canceled:
            task.Cancel();
            break;
    }
}

}  // namespace

struct LocalPushService::State {
    LocalPushService* owner = nullptr;  // cleared when the service goes away
    PushDependencyStatus dependencyStatus = PushDependencyStatus::Available;
    Outcome subscribeOutcome;
    Outcome permissionOutcome;
    std::string token = RandomToken();
    bool tokenOnInit = true;
    bool messagingUsed = false;
    bool tokenIssued = false;
    bool tokenPending = false;
    std::vector<std::string> topics;
    int permissionRequests = 0;
    bool analyticsEnabled = false;
    std::vector<std::pair<std::string, std::string>> userProperties;
};

namespace {
// Runs `action` on the next frame of the current scene unless the service has gone by then.
template <class State, class Fn>
void Later(const std::shared_ptr<State>& state, Fn action) {
    Scene* scene = Scene::Current();
    if (scene == nullptr) return;
    // A weak pointer keeps a waiting routine from prolonging the state's life. The owner check
    // covers a state that is still held elsewhere after the destructor has run.
    std::weak_ptr<State> weak = state;
    scene->Routines().Start(OnNextFrame([weak, action]() mutable {
                                if (auto s = weak.lock(); s && s->owner != nullptr) action(*s);
                            }),
                            state.get());
}
}  // namespace

LocalPushService::LocalPushService() : state_(std::make_shared<State>()) {
    state_->owner = this;
}

LocalPushService::~LocalPushService() {
    state_->owner = nullptr;
}

std::shared_ptr<LocalPushService> LocalPushService::InstallNew() {
    auto service = std::make_shared<LocalPushService>();
    Install(service);
    return service;
}

PushTask<PushDependencyStatus> LocalPushService::CheckAndFixDependenciesAsync() {
    PushTask<PushDependencyStatus> task;
    // Read at the call, so a SetDependencyStatus made before the next frame changes later checks
    // but not this one.
    PushDependencyStatus status = state_->dependencyStatus;
    Later(state_, [task, status](State&) mutable { task.Complete(status); });
    return task;
}

PushTask<> LocalPushService::SubscribeAsync(const std::string& topic) {
    // Recorded whatever the outcome will be, and repeats are kept: subscribing twice to one topic
    // gives two entries.
    state_->topics.push_back(topic);
    PushTask<> task;
    Outcome outcome = state_->subscribeOutcome;
    Later(state_, [task, outcome](State&) { End(task, outcome); });
    TokenWanted();
    return task;
}

PushTask<> LocalPushService::RequestPermissionAsync() {
    ++state_->permissionRequests;
    PushTask<> task;
    Outcome outcome = state_->permissionOutcome;
    Later(state_, [task, outcome](State&) { End(task, outcome); });
    TokenWanted();
    return task;
}

bool LocalPushService::TokenRegistrationOnInitEnabled() const {
    return state_->tokenOnInit;
}

void LocalPushService::SetTokenRegistrationOnInitEnabled(bool enabled) {
    state_->tokenOnInit = enabled;
    // Catches up on a token that was held back while the switch was off; when enabled is false,
    // TokenWanted returns without queuing anything.
    if (state_->messagingUsed) TokenWanted();
}

void LocalPushService::SetAnalyticsCollectionEnabled(bool enabled) {
    state_->analyticsEnabled = enabled;
}

void LocalPushService::SetUserProperty(const std::string& name, const std::string& value) {
    // Appended rather than replaced, so setting one name twice keeps both values in call order.
    state_->userProperties.emplace_back(name, value);
}

void LocalPushService::SetDependencyStatus(PushDependencyStatus status) {
    state_->dependencyStatus = status;
}

void LocalPushService::SetSubscribeOutcome(PushTaskStatus outcome, std::string error) {
    state_->subscribeOutcome = {outcome, std::move(error)};
}

void LocalPushService::SetPermissionOutcome(PushTaskStatus outcome, std::string error) {
    state_->permissionOutcome = {outcome, std::move(error)};
}

void LocalPushService::SetToken(std::string token) {
    state_->token = std::move(token);
}

const std::string& LocalPushService::Token() const {
    return state_->token;
}

void LocalPushService::DeliverMessage(const PushMessage& message) {
    MessageReceived.Invoke(*this, message);
}

void LocalPushService::IssueToken() {
    // Set before the notification, so a subscriber that subscribes to a topic from inside it does
    // not queue a second token.
    state_->tokenIssued = true;
    // A copy keeps the text steady for all subscribers even if one of them calls SetToken
    // meanwhile.
    std::string token = state_->token;
    TokenReceived.Invoke(*this, token);
}

void LocalPushService::TokenWanted() {
    state_->messagingUsed = true;
    // Two subscriptions in the same frame queue one token: the first sets tokenPending and the
    // second returns here.
    if (!state_->tokenOnInit || state_->tokenIssued || state_->tokenPending) return;
    state_->tokenPending = true;
    Later(state_, [](State& s) {
        s.tokenPending = false;
        // Checked again because the switch may have been turned off, or IssueToken called
        // directly, since this was queued.
        if (s.tokenOnInit && !s.tokenIssued) s.owner->IssueToken();
    });
}

const std::vector<std::string>& LocalPushService::SubscribedTopics() const {
    return state_->topics;
}
int LocalPushService::PermissionRequests() const {
    return state_->permissionRequests;
}
bool LocalPushService::AnalyticsCollectionEnabled() const {
    return state_->analyticsEnabled;
}
const std::vector<std::pair<std::string, std::string>>& LocalPushService::UserProperties() const {
    return state_->userProperties;
}

}  // namespace host
