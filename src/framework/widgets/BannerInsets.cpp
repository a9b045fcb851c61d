/*
 * Keeps the one registered banner provider with a weak watch on its life, so Current can answer
 * nullptr once that life has ended.
 */
#include "framework/widgets/BannerInsets.h"

#include "host/scene/Scene.h"

namespace Larkspur {

namespace {
struct Provider {
    BannerInsets* insets = nullptr;
    std::weak_ptr<char> life;
};

Provider& Registered() {
    static Provider provider;
    static const bool hookAdded = [] {
        // Added once, on the first call from either Current or Register; it empties the slot at
        // teardown.
        host::Scene::AddTeardownHook([] { provider = Provider{}; });
        return true;
    }();
    (void)hookAdded;
    return provider;
}
}  // namespace

BannerInsets* BannerInsets::Current() {
    Provider& p = Registered();
    return p.life.expired() ? nullptr : p.insets;
}

void BannerInsets::Register(BannerInsets* provider, const host::LifeToken& life) {
    Registered() = Provider{provider, life.Watch()};
}

}  // namespace Larkspur
