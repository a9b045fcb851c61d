#pragma once
// Design-time data shipped with the game under assets/: text resources (level files, the
// catalogue) and named settings assets (assets/settings/<Name>.json).
#include <optional>
#include <string>
#include <string_view>

namespace host {

class Resources {
public:
    // The assets folder: $TANGLEWIRE_ASSETS, else the folder set here, else the source tree's.
    static std::string Root();
    static void SetRoot(std::string folder);

    static std::string PathOf(std::string_view relativePath);
    static std::optional<std::string> LoadText(std::string_view relativePath);
    // The settings asset called `name`, as JSON text; nothing when the game ships none.
    static std::optional<std::string> LoadAsset(std::string_view name);
};

// A reference to a text resource: read only when asked, so holding one costs nothing.
class TextAsset {
public:
    TextAsset() = default;
    // A file under assets/.
    static TextAsset FromResource(std::string relativePath);
    // Text held in memory (tests, a level given on the command line).
    static TextAsset FromText(std::string name, std::string text);
    // An absolute or working-folder path.
    static TextAsset FromFile(std::string path);

    const std::string& Name() const { return name_; }
    bool IsSet() const { return kind_ != Kind::None; }
    // The whole text; empty when it cannot be read.
    std::string Text() const;
    // Whether the text could be read.
    bool CanRead() const;

private:
    enum class Kind { None, Resource, File, Inline };
    Kind kind_ = Kind::None;
    std::string name_;
    std::string location_;
};

}  // namespace host
