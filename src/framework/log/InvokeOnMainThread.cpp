#include "framework/log/InvokeOnMainThread.h"

#include "host/platform/Log.h"
#include "host/platform/Platform.h"
#include "host/scene/Scene.h"

namespace Larkspur {

std::recursive_mutex& InvokeOnMainThread::LockObj() {
    static std::recursive_mutex lock;
    return lock;
}

InvokeOnMainThread::~InvokeOnMainThread() {
    std::lock_guard lock(LockObj());
    if (instance_ == this) instance_ = nullptr;
}

void InvokeOnMainThread::CreateInstance() {
    std::lock_guard lock(LockObj());
    if (instance_ != nullptr) return;
    host::Scene* scene = host::Scene::Current();
    if (scene == nullptr) {
        host::Log::Error("[InvokeOnMainThread] There is no scene to create the queue in.");
        return;
    }
    // The host runs one scene for the whole run, so the object simply lives until teardown.
    instance_ = scene->CreateNode("InvokeOnMainThread")->AddComponent<InvokeOnMainThread>();
}

bool InvokeOnMainThread::Exists() {
    std::lock_guard lock(LockObj());
    return instance_ != nullptr;
}

void InvokeOnMainThread::Action(ActionFn action, std::any arg) {
    std::lock_guard lock(LockObj());
    if (instance_ == nullptr) {
        host::Log::Error(
            "[InvokeOnMainThread] No queue exists; call CreateInstance first. The action is dropped.");
        return;
    }
    instance_->actions_.push_back(std::move(action));
    instance_->args_.push_back(std::move(arg));
    host::Platform::Wake();  // the loop may be resting until something happens
}

void InvokeOnMainThread::Update() {
    std::lock_guard lock(LockObj());
    while (!actions_.empty()) {
        // Taken out before the call: the action may queue more, which moves the lists' storage.
        ActionFn action = std::move(actions_.front());
        std::any arg = std::move(args_.front());
        actions_.pop_front();
        args_.pop_front();
        if (action) action(std::move(arg));
    }
}

}  // namespace Larkspur
