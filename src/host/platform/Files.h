#pragma once
// Whole-file access for saves and settings.
#include <optional>
#include <string>
#include <string_view>

namespace host {

class Files {
public:
    static bool Exists(const std::string& path);
    // The whole file, or nothing when it cannot be read.
    static std::optional<std::string> ReadAll(const std::string& path);
    // Writes the whole file in place; false when it could not be written completely.
    static bool WriteAll(const std::string& path, const std::string& contents);
    // Writes the whole file with every write and the close checked; false with `error` saying why
    // when it could not. A regular file (or a new one) is written as "<path>.tmp" and renamed
    // into place, so it is never seen part-written: after a full disk, an error or a kill it is
    // its old self or absent, and the temporary file is removed on failure. A device or a pipe
    // (/dev/stdout, a FIFO) is written in place; a symbolic link is followed. No sync to disk:
    // this is for output a run can make again, not for saves.
    static bool WriteWhole(const std::string& path, std::string_view contents, std::string& error);
    static std::string Join(const std::string& folder, const std::string& name);
};

}  // namespace host
