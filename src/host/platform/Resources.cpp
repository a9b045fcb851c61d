/*
 * Finds the assets folder, reads text from it, and lets callers hold a text without loading it.
 * Paths are built through Root at each call, so a changed environment variable or override takes
 * effect at the next read. A TextAsset keeps a kind and one string; Text and CanRead use the kind
 * to decide what that string means.
 */
#include "host/platform/Resources.h"

#include <cstdlib>
#include <filesystem>

#include "host/platform/Files.h"

#ifndef TW_DEFAULT_ASSETS_DIR
#define TW_DEFAULT_ASSETS_DIR "assets"
#endif

namespace host {

namespace {
// A local static is built at first use, so SetRoot also works from another file's static
// initialiser.
std::string& RootOverride() {
    static std::string root;
    return root;
}
}  // namespace

std::string Resources::Root() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TANGLEWIRE_ASSETS"); env != nullptr && *env != '\0') return env;
    if (!RootOverride().empty()) return RootOverride();
    return TW_DEFAULT_ASSETS_DIR;
}

void Resources::SetRoot(std::string folder) {
    RootOverride() = std::move(folder);
}

std::string Resources::PathOf(std::string_view relativePath) {
    return (std::filesystem::path(Root()) / std::filesystem::path(relativePath)).string();
}

std::optional<std::string> Resources::LoadText(std::string_view relativePath) {
    return Files::ReadAll(PathOf(relativePath));
}

std::optional<std::string> Resources::LoadAsset(std::string_view name) {
    // The name "Board" becomes "settings/Board.json".
    std::string rel = "settings/" + std::string(name) + ".json";
    return LoadText(rel);
}

TextAsset TextAsset::FromResource(std::string relativePath) {
    TextAsset t;
    t.kind_ = Kind::Resource;
    // The stem of "levels/one.json" is "one". It must be taken before the move below empties the
    // path.
    t.name_ = std::filesystem::path(relativePath).stem().string();
    t.location_ = std::move(relativePath);
    return t;
}

TextAsset TextAsset::FromText(std::string name, std::string text) {
    TextAsset t;
    t.kind_ = Kind::Inline;
    t.name_ = std::move(name);
    // For inline assets the location is the text itself.
    t.location_ = std::move(text);
    return t;
}

TextAsset TextAsset::FromFile(std::string path) {
    TextAsset t;
    t.kind_ = Kind::File;
    t.name_ = std::filesystem::path(path).stem().string();
    t.location_ = std::move(path);
    return t;
}

std::string TextAsset::Text() const {
    switch (kind_) {
        case Kind::None:
            return {};
        case Kind::Inline:
            return location_;
        case Kind::Resource:
            return Resources::LoadText(location_).value_or(std::string{});
        case Kind::File:
            return Files::ReadAll(location_).value_or(std::string{});
    }
    return {};
}

bool TextAsset::CanRead() const {
    switch (kind_) {
        case Kind::None:
            return false;
        case Kind::Inline:
            return true;
        case Kind::Resource:
            return Files::Exists(Resources::PathOf(location_));
        case Kind::File:
            return Files::Exists(location_);
    }
    return false;
}

}  // namespace host
