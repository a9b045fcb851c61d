/*
 * Reads and writes whole files in binary mode, so line endings pass through unchanged.
 */
#include "host/platform/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace host {

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload returns false on a failed lookup instead of throwing.
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> Files::ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets failbit on buffer, not on in, so it gives an empty string.
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

bool Files::WriteAll(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Flushed before the check, so an error in writing buffered bytes still shows in the result.
    out.flush();
    return static_cast<bool>(out);
}

std::string Files::Join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace host
