#pragma once
// SingletonAsset<T>: design-time settings loaded on first use from the settings asset named after
// T's short type name (assets/settings/<Name>.json). T derives from SingletonAsset<T> and reads
// its fields either through `static T FromJson(const host::JsonNode&)` or through a member
// `void Load(const host::JsonNode&)` on a default-made T. When the game ships no such asset, a
// default-valued T is made, kept in memory only, and one information line says so.
//
// The instance lives until the scene is torn down (the game has one scene for the whole run),
// so every test scene starts from the asset again.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "host/platform/Log.h"
#include "host/platform/Resources.h"
#include "host/scene/Component.h"
#include "host/scene/Scene.h"
#include "host/services/Json.h"

namespace Larkspur {

template <class T>
class SingletonAsset {
public:
    virtual ~SingletonAsset() = default;

    static T& Instance() {
        if (!instance_) GetInstance(host::ShortNameOf(typeid(T)));
        return *instance_;
    }

    // Loads the asset called `name` into the instance, or makes a default one when there is none.
    static void GetInstance(std::string_view name) {
        std::optional<std::string> text = host::Resources::LoadAsset(name);
        if (!text) {
            host::Log::Info("[SingletonAsset] No settings asset " + std::string(name) +
                            " found, creating one with default values");
            Store(std::make_unique<T>());
            return;
        }
        host::JsonNode json = host::JsonNode::Parse(*text);
        if (!json.IsObject()) {
            host::Log::Warning("[SingletonAsset] Settings asset " + std::string(name) +
                               " is not a JSON object, using default values");
            Store(std::make_unique<T>());
            return;
        }
        Store(FromAsset(json));
    }

    // Replaces the instance, for a scene that builds its settings in code.
    static void SetInstance(std::unique_ptr<T> instance) {
        if (instance) Store(std::move(instance));
    }

protected:
    SingletonAsset() = default;

private:
    static std::unique_ptr<T> FromAsset(const host::JsonNode& json) {
        if constexpr (requires { {T::FromJson(json)}; }) {
            return std::make_unique<T>(T::FromJson(json));
        } else {
            static_assert(
                requires(T & t) { t.Load(json); },
                "a settings asset type needs static FromJson(const JsonNode&) or Load(const JsonNode&)");
            auto loaded = std::make_unique<T>();
            loaded->Load(json);
            return loaded;
        }
    }

    static void Store(std::unique_ptr<T> instance) {
        static const bool hookAdded = [] {
            host::Scene::AddTeardownHook([] { instance_.reset(); });
            return true;
        }();
        (void)hookAdded;
        instance_ = std::move(instance);
    }

    static inline std::unique_ptr<T> instance_;
};

}  // namespace Larkspur
