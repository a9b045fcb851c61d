/*
 * Hands out scene objects made from a template and takes them back hidden, making a new one only
 * when no idle one is found. Each object carries a PoolObject marker with its pool, its index in
 * poolObjects_ and whether it is idle. GetObject scans forward from firstIdle_, and
 * ReturnObjectToPool lowers firstIdle_ again, so nothing idle is ever left below it. Because
 * markers hold a plain pointer to their pool, moving or destroying a pool has to update them.
 */
#include "framework/pools/ObjectPool.h"

#include <algorithm>

#include "host/platform/Log.h"
#include "host/scene/Scene.h"

namespace Larkspur {

ObjectPool::ObjectPool(host::Template<host::Node> objectTemplate, int initialSize, host::Node* parent,
                       PoolBehaviour poolBehaviour)
    : objectTemplate_(std::move(objectTemplate)), parent_(parent), poolBehaviour_(poolBehaviour) {
    // Stops at the first failure, so a missing template is logged once and not initialSize times.
    for (int i = 0; i < initialSize; ++i)
        if (CreateObject() == nullptr) break;
}

ObjectPool::~ObjectPool() {
    ReleaseMarkers();
}

ObjectPool::ObjectPool(ObjectPool&& other) noexcept
    : objectTemplate_(std::move(other.objectTemplate_)),
      poolObjects_(std::move(other.poolObjects_)),
      parent_(std::move(other.parent_)),
      poolBehaviour_(other.poolBehaviour_),
      firstIdle_(other.firstIdle_) {
    // Leaves the source empty, with a matching index, so it no longer shares objects with this
    // pool.
    other.poolObjects_.clear();
    other.firstIdle_ = 0;
    AdoptMarkers();
}

ObjectPool& ObjectPool::operator=(ObjectPool&& other) noexcept {
    if (this == &other) return *this;
    // Markers of the old objects must let go first: still pointing here, they would pass the
    // ownership test in ReturnObjectToPool with indexes from the replaced list.
    ReleaseMarkers();
    objectTemplate_ = std::move(other.objectTemplate_);
    poolObjects_ = std::move(other.poolObjects_);
    other.poolObjects_.clear();
    parent_ = std::move(other.parent_);
    poolBehaviour_ = other.poolBehaviour_;
    firstIdle_ = other.firstIdle_;
    other.firstIdle_ = 0;
    AdoptMarkers();
    return *this;
}

void ObjectPool::AdoptMarkers() {
    for (auto& ref : poolObjects_)
        if (PoolObject* marker = ref.Get()) marker->pool = this;
}

void ObjectPool::ReleaseMarkers() {
    // A marker that already points to another pool is left alone.
    for (auto& ref : poolObjects_)
        if (PoolObject* marker = ref.Get(); marker != nullptr && marker->pool == this) marker->pool = nullptr;
    poolObjects_.clear();
    firstIdle_ = 0;
}

host::Node* ObjectPool::CreatePoolContainer(host::Node* containerParent, std::string name) {
    host::Scene* scene = host::Scene::Current();
    if (scene == nullptr) {
        host::Log::Error("[ObjectPool] No scene to make the pool container " + name + " in");
        return nullptr;
    }
    host::Node* container = scene->CreateNode(std::move(name));
    container->SetActive(false);
    if (containerParent != nullptr) container->SetParent(containerParent, true);
    return container;
}

PoolObject* ObjectPool::CreateObject() {
    host::Node* copy = objectTemplate_.Instantiate();
    if (copy == nullptr) {
        host::Log::Error("[ObjectPool] Cannot make an object: the pool has no template" +
                         (objectTemplate_.Name().empty() ? std::string() : " " + objectTemplate_.Name()));
        return nullptr;
    }
    auto* marker = copy->AddComponent<PoolObject>();
    marker->pool = this;
    // Taken before the append, so it equals the slot the marker gets; it stays valid because slots
    // are not removed while the pool owns the object.
    marker->poolIndex = poolObjects_.size();
    // The group must be set before ReturnObjectToPool below, because Hide deactivates the node
    // when there is none.
    if (poolBehaviour_ == PoolBehaviour::HideByAlpha) {
        marker->alphaGroup = copy->GetComponent<host::CanvasGroup>();
        if (marker->alphaGroup == nullptr) marker->alphaGroup = copy->AddComponent<host::CanvasGroup>();
    }
    poolObjects_.emplace_back(marker);
    ReturnObjectToPool(marker);
    return marker;
}

// The count covers objects in use as well as idle ones. With 4 held, Fill(10, 3) makes 3 and
// returns false at 7; the next call makes 3 more and returns true at 10.
bool ObjectPool::Fill(size_t count, size_t most) {
    for (size_t made = 0; poolObjects_.size() < count; ++made) {
        if (made == most) return false;
        if (CreateObject() == nullptr) return true;  // logged; waiting would bring no more
    }
    return true;
}

host::Node* ObjectPool::GetObject() {
    bool instantiated = false;
    return GetObject(nullptr, instantiated);
}

host::Node* ObjectPool::GetObject(bool& instantiated) {
    return GetObject(nullptr, instantiated);
}

host::Node* ObjectPool::GetObject(host::Node* parent) {
    bool instantiated = false;
    return GetObject(parent, instantiated);
}

host::Node* ObjectPool::GetObject(host::Node* parent, bool& instantiated) {
    instantiated = false;
    PoolObject* taken = nullptr;
    // The index stays on the object taken, and the next call steps over it as in use. Destroyed
    // objects are stepped over too, but keep their slots so that later indexes hold.
    for (; firstIdle_ < poolObjects_.size(); ++firstIdle_) {
        PoolObject* marker = poolObjects_[firstIdle_].Get();
        if (marker != nullptr && marker->isInPool) {
            taken = marker;
            break;
        }
    }
    if (taken == nullptr) {
        // The scan has ended at the list's size, say 5, so the new object gets index 5 and
        // firstIdle_ is still right.
        taken = CreateObject();
        if (taken == nullptr) return nullptr;
        instantiated = true;
    }
    Show(*taken);
    taken->isInPool = false;
    host::Node& node = taken->GetNode();
    if (parent != nullptr) node.SetParent(parent, false);
    return &node;
}

void ObjectPool::ReturnObjectToPool(PoolObject* poolObject) {
    if (poolObject == nullptr) {
        host::Log::Warning("[ObjectPool] Cannot return a missing object to the pool");
        return;
    }
    poolObject->GetNode().SetParent(parent_.Get(), false);
    Hide(*poolObject);
    poolObject->isInPool = true;
    // If object 2 comes back while firstIdle_ is 7, the next scan starts at 2. A marker of another
    // pool is skipped, as its index refers to that pool's list.
    if (poolObject->pool == this) firstIdle_ = std::min(firstIdle_, poolObject->poolIndex);
}

void ObjectPool::ReturnObjectToPool(host::Node* object) {
    PoolObject* marker = object != nullptr ? object->GetComponent<PoolObject>() : nullptr;
    // The marker's pool is null once its pool has been destroyed, so such an object ends here with
    // a warning.
    if (marker == nullptr || marker->pool == nullptr) {
        host::Log::Warning("[ObjectPool] Object " +
                           (object != nullptr ? object->Name() : std::string("(none)")) +
                           " does not belong to any pool");
        return;
    }
    marker->pool->ReturnObjectToPool(marker);
}

void ObjectPool::ReturnAllObjectsToPool() {
    for (PoolObject* marker : PoolObjects()) ReturnObjectToPool(marker);
}

// Destroyed objects are left out, so a position in the result can differ from the marker's
// poolIndex.
std::vector<PoolObject*> ObjectPool::PoolObjects() const {
    std::vector<PoolObject*> live;
    live.reserve(poolObjects_.size());
    for (auto& ref : poolObjects_)
        if (PoolObject* marker = ref.Get()) live.push_back(marker);
    return live;
}

void ObjectPool::Show(PoolObject& poolObject) const {
    // Must choose the same branch as Hide, or an object hidden one way would be shown the other
    // way and stay unseen.
    if (poolBehaviour_ == PoolBehaviour::HideByAlpha && poolObject.alphaGroup != nullptr) {
        poolObject.alphaGroup->alpha = 1;
        poolObject.alphaGroup->interactable = true;
        poolObject.alphaGroup->blocksRaycasts = true;
    } else {
        poolObject.GetNode().SetActive(true);
    }
}

void ObjectPool::Hide(PoolObject& poolObject) const {
    if (poolBehaviour_ == PoolBehaviour::HideByAlpha && poolObject.alphaGroup != nullptr) {
        poolObject.alphaGroup->alpha = 0;
        poolObject.alphaGroup->interactable = false;
        poolObject.alphaGroup->blocksRaycasts = false;
    } else {
        poolObject.GetNode().SetActive(false);
    }
}

}  // namespace Larkspur
