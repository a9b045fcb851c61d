#pragma once
// A template ("prefab"): a builder that makes a fresh node tree. The builder receives an inactive
// root to fill in and wire; the root is activated only afterwards, so every component's Awake sees
// its fields set. Instantiate hands back the template's T component (or the root for Node).
#include <functional>
#include <string>
#include <type_traits>

#include "host/scene/Scene.h"

namespace host {

template <class T = Node>
class Template {
public:
    using Builder = std::function<T*(Node& root)>;

    Template() = default;
    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    explicit operator bool() const { return static_cast<bool>(builder_); }
    const std::string& Name() const { return name_; }

    // Builds a new tree; under `parent` (keeping the template's local placement) or as a root.
    T* Instantiate(Node* parent = nullptr) const {
        Scene* scene = Scene::Current();
        if (!builder_ || scene == nullptr) return nullptr;
        Node* root = scene->CreateNode(name_, nullptr, false);
        T* result = builder_(*root);
        if (parent != nullptr) root->SetParent(parent, false);
        root->SetActive(true);
        return result;
    }

    // The root of the tree that Instantiate would build, as a plain node template.
    Template<Node> AsNodeTemplate() const {
        auto builder = builder_;
        return Template<Node>(name_, [builder](Node& root) -> Node* {
            builder(root);
            return &root;
        });
    }

private:
    std::string name_;
    Builder builder_;
};

}  // namespace host
