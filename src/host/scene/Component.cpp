/*
 * Turns calls on a component into work for its scene: enabling, disabling and routines go through
 * node_ to the Scene, which runs the hooks. node_ is null until Node::Attach sets it, so GetScene
 * and Transform need an attached component, while the enable and routine calls check first.
 */
#include "host/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "host/platform/Log.h"
#include "host/scene/Node.h"
#include "host/scene/Scene.h"

namespace host {

std::string QualifiedNameOf(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the owner releases it with std::free; if
    // it fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortNameOf(const std::type_info& type) {
    std::string q = QualifiedNameOf(type);
    auto pos = q.rfind("::");
    return pos == std::string::npos ? q : q.substr(pos + 2);
}

Component::~Component() = default;

void Component::Update() {
    // Scene::RunHook drops the slot at the end of the pass in which this flag went false, so an
    // override that calls the base loses its later updates too.
    hasUpdate_ = false;
}

void Component::LateUpdate() {
    hasLateUpdate_ = false;
}

Scene& Component::GetScene() const {
    return node_->GetScene();
}
RectTransform& Component::Transform() const {
    return node_->Transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (node_ != nullptr) node_->MarkChanged();
    // The flag is enough here: Scene::Activate reads it when the node next becomes active.
    if (node_ == nullptr || !node_->ActiveInHierarchy() || destroyPending_) return;
    if (enabled)
        node_->GetScene().Activate(this);
    else
        node_->GetScene().Deactivate(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && node_ != nullptr && node_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the node counts: a disabled component on an active node may start a routine.
    if (node_ == nullptr || !node_->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because the object '" +
                   (node_ ? node_->Name() : std::string()) + "' is inactive.");
        return {};
    }
    return node_->GetScene().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle && node_ != nullptr) node_->GetScene().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (node_ != nullptr) node_->GetScene().Routines().StopAllOwnedBy(this);
}

std::string Component::TypeName() const {
    return ShortNameOf(typeid(*this));
}
std::string Component::QualifiedTypeName() const {
    return QualifiedNameOf(typeid(*this));
}

}  // namespace host
