/*
 * Gives each routine a scene node of its own to run on, and wraps it in a second routine that
 * destroys the node afterwards; without a current scene the routine is dropped.
 */
#include "framework/log/RoutineStarter.h"

#include "host/platform/Log.h"
#include "host/scene/Scene.h"

namespace Larkspur {

namespace {
host::Routine RunThenDestroy(host::Routine routine, host::Ref<host::Node> node) {
    co_await routine;
    // The node may have been destroyed during the wait, hence the weak reference.
    if (host::Node* n = node.Get()) n->GetScene().Destroy(n);
}
}  // namespace

host::RoutineHandle RoutineStarter::Start(host::Routine routine) {
    host::Scene* scene = host::Scene::Current();
    if (scene == nullptr) {
        host::Log::Error("[RoutineStarter] There is no scene to run the routine in.");
        return {};
    }
    host::Node* node = scene->CreateNode("routine");
    auto* starter = node->AddComponent<RoutineStarter>();
    return starter->StartRoutine(RunThenDestroy(std::move(routine), host::Ref<host::Node>(node)));
}

}  // namespace Larkspur
