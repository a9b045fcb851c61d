#pragma once
// Whole-file access for saves and settings.
#include <optional>
#include <string>

namespace host {

class Files {
public:
    static bool Exists(const std::string& path);
    // The whole file, or nothing when it cannot be read.
    static std::optional<std::string> ReadAll(const std::string& path);
    // Writes the whole file in place; false when it could not be written completely.
    static bool WriteAll(const std::string& path, const std::string& contents);
    static std::string Join(const std::string& folder, const std::string& name);
};

}  // namespace host
