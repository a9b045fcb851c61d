#include "host/platform/Log.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace host {

namespace {
// One subscription. `calls` counts the threads inside the listener right now; Unsubscribe waits
// for it to drain, so whatever the listener points at may be freed as soon as Unsubscribe returns.
struct Subscription {
    int handle = 0;
    Log::Listener listener;
    int calls = 0;
    bool removed = false;
};

struct LogState {
    std::mutex mutex;
    std::condition_variable callEnded;
    std::vector<std::shared_ptr<Subscription>> subscriptions;
    int nextHandle = 1;
    bool echo = false;
};
LogState& State() {
    static LogState state;
    return state;
}

// The subscriptions this thread is calling into, innermost last: a listener that unsubscribes
// itself (or one further out on its own stack) must not wait for its own call to end.
thread_local std::vector<const Subscription*> callingHere;

// Marks one call into a listener, and ends it even when the listener throws.
class CallInFlight {
public:
    CallInFlight(LogState& state, Subscription& subscription) : state_(state), subscription_(subscription) {
        callingHere.push_back(&subscription);
    }
    ~CallInFlight() {
        callingHere.pop_back();
        {
            std::lock_guard lock(state_.mutex);
            --subscription_.calls;
        }
        state_.callEnded.notify_all();
    }
    CallInFlight(const CallInFlight&) = delete;
    CallInFlight& operator=(const CallInFlight&) = delete;

private:
    LogState& state_;
    Subscription& subscription_;
};

int CallsFromThisThread(const Subscription* subscription) {
    return static_cast<int>(std::count(callingHere.begin(), callingHere.end(), subscription));
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "info";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::Exception(std::string_view message, std::string_view stackTrace) {
    Write(LogLevel::Exception, message, stackTrace);
}

void Log::Write(LogLevel level, std::string_view text, std::string_view stackTrace) {
    std::string line(text), stack(stackTrace);
    LogState& state = State();
    std::vector<std::shared_ptr<Subscription>> subscriptions;
    bool echo;
    {
        std::lock_guard lock(state.mutex);
        subscriptions = state.subscriptions;
        echo = state.echo;
    }
    if (echo) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
    // Listeners are called outside the lock so that a listener may log or unsubscribe.
    for (const auto& subscription : subscriptions) {
        {
            std::lock_guard lock(state.mutex);
            if (subscription->removed) continue;
            ++subscription->calls;
        }
        CallInFlight call(state, *subscription);
        subscription->listener(level, line, stack);
    }
}

int Log::Subscribe(Listener listener) {
    std::lock_guard lock(State().mutex);
    auto subscription = std::make_shared<Subscription>();
    subscription->handle = State().nextHandle++;
    subscription->listener = std::move(listener);
    State().subscriptions.push_back(subscription);
    return subscription->handle;
}

void Log::Unsubscribe(int handle) {
    LogState& state = State();
    std::unique_lock lock(state.mutex);
    auto& all = state.subscriptions;
    auto it = std::find_if(all.begin(), all.end(), [handle](const auto& s) { return s->handle == handle; });
    if (it == all.end()) return;
    std::shared_ptr<Subscription> subscription = *it;
    all.erase(it);
    subscription->removed = true;
    const int own = CallsFromThisThread(subscription.get());
    state.callEnded.wait(lock, [&] { return subscription->calls <= own; });
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

}  // namespace host
