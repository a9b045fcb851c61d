#pragma once
// Hands work from other threads (ad network callbacks) to the main thread: Action queues a
// callback with its argument from any thread; the queue is drained once per frame, in order,
// with the lock held for the whole pass. The lock is re-entrant, so an action may queue another,
// which then runs in the same pass.
#include <any>
#include <deque>
#include <functional>
#include <mutex>

#include "host/scene/Component.h"

namespace Larkspur {

class InvokeOnMainThread : public host::Component {
public:
    using ActionFn = std::function<void(std::any arg)>;

    ~InvokeOnMainThread() override;

    // Main thread: makes the "InvokeOnMainThread" object once; later calls do nothing.
    static void CreateInstance();
    // Any thread. Without an instance the action is dropped with an error line.
    static void Action(ActionFn action, std::any arg);
    static bool Exists();

protected:
    void Update() override;

private:
    static std::recursive_mutex& LockObj();

    // Guarded by LockObj, like the lists.
    static inline InvokeOnMainThread* instance_ = nullptr;
    std::deque<ActionFn> actions_;
    std::deque<std::any> args_;
};

}  // namespace Larkspur
