#pragma once
// ObjectPool: scene objects made from a template once and then hidden and shown again instead of
// being destroyed and re-made. Every object the pool ever made stays in it (creation order, never
// shrinks); taking one takes the first idle object, growing by one when all are in use. The scan
// starts past the objects known to be in use, so taking n objects after returning them all costs
// n steps, not n * n / 2 (a board of n cells is set up in time linear in n).
//
// The pool is a plain object owned by the component that made it. It may be moved (markers are
// re-pointed); when it is destroyed its objects stay in the scene but no longer belong to a pool.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/pools/PoolObject.h"
#include "host/scene/Node.h"
#include "host/scene/Ref.h"
#include "host/scene/Template.h"

namespace Larkspur {

enum class PoolBehaviour : std::int32_t {
    // Idle objects are deactivated.
    Deactivate = 0,
    // Idle objects stay active but are transparent, not interactable and let pointer hits through.
    HideByAlpha = 1,
};

class ObjectPool {
public:
    // An empty pool with no template; assign a real one before use.
    ObjectPool() = default;
    // Makes `initialSize` hidden objects under `parent` at once.
    ObjectPool(host::Template<host::Node> objectTemplate, int initialSize, host::Node* parent,
               PoolBehaviour poolBehaviour);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ObjectPool(ObjectPool&& other) noexcept;
    ObjectPool& operator=(ObjectPool&& other) noexcept;

    // A new inactive node called `name` under `containerParent` (keeping its world placement):
    // objects kept under it are never drawn and take no part in layout.
    static host::Node* CreatePoolContainer(host::Node* containerParent, std::string name);

    // Takes the first idle object out (making one when none is idle) and shows it. `instantiated`
    // tells whether it had to be made. With `parent` the object is then moved under it, keeping
    // its local placement; otherwise it stays under the pool's parent. nullptr when the pool has
    // no template to make one from.
    host::Node* GetObject();
    host::Node* GetObject(bool& instantiated);
    host::Node* GetObject(host::Node* parent);
    host::Node* GetObject(host::Node* parent, bool& instantiated);

    // The same, handing back the object's T component.
    template <class T>
    T* GetObject() {
        return ComponentOf<T>(GetObject());
    }
    template <class T>
    T* GetObject(bool& instantiated) {
        return ComponentOf<T>(GetObject(instantiated));
    }
    template <class T>
    T* GetObject(host::Node* parent) {
        return ComponentOf<T>(GetObject(parent));
    }
    template <class T>
    T* GetObject(host::Node* parent, bool& instantiated) {
        return ComponentOf<T>(GetObject(parent, instantiated));
    }

    // Makes idle objects ahead of need, at most `most` of them, until the pool holds `count`; false
    // while more are still to make (a caller spreads a big set-up over frames this way). Without a
    // template it logs and is done.
    bool Fill(size_t count, size_t most);

    // Puts the object back: under the pool's parent, hidden, idle. Returning an idle object again
    // just hides it again.
    void ReturnObjectToPool(PoolObject* poolObject);
    // Puts the object back into the pool that made it; logs a warning when no pool did.
    static void ReturnObjectToPool(host::Node* object);
    // Puts back every object this pool made, idle or not, in creation order.
    void ReturnAllObjectsToPool();

    // Every live object this pool made, in creation order.
    std::vector<PoolObject*> PoolObjects() const;
    PoolBehaviour Behaviour() const { return poolBehaviour_; }
    host::Node* Parent() const { return parent_.Get(); }

private:
    template <class T>
    static T* ComponentOf(host::Node* node) {
        return node != nullptr ? node->GetComponent<T>() : nullptr;
    }
    PoolObject* CreateObject();
    void Show(PoolObject& poolObject) const;
    void Hide(PoolObject& poolObject) const;
    void AdoptMarkers();
    void ReleaseMarkers();

    host::Template<host::Node> objectTemplate_;
    // Weak, because the scene owns the objects and may tear them down before the pool.
    std::vector<host::Ref<PoolObject>> poolObjects_;
    host::Ref<host::Node> parent_;
    PoolBehaviour poolBehaviour_ = PoolBehaviour::Deactivate;
    // No object before this index is idle.
    size_t firstIdle_ = 0;
};

}  // namespace Larkspur
